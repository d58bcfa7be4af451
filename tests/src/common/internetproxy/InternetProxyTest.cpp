#include "common/internetproxy/autoproxydriver.h"
#include "common/internetproxy/createproxy.h"
#include "common/internetproxy/downloadurl.h"
#include "common/internetproxy/productinternetproxy.h"
#include "common/internetproxy/sessiondriver.h"
#include "common/settings/hostsettings.h"
#include "common/settings/tarnpatchsettings.h"
#include "support/fakesettings.h"
#include "support/logcapture.h"

using namespace vx::tarn;
using namespace vx::tarn::common;
using Detected = std::variant<DetectedProxy, DetectionFailure>;

namespace {

const CommunicationSettings communication(nullptr);
const HostSettings host(nullptr);
const char product[] = "from_product_configuration";

struct FakeSessions : ISessionDriver {
    void* open(const std::wstring& userAgent, const std::optional<std::wstring>& proxy) override
    {
        calls = userAgent + L": " + proxy.value_or(L"directly");
        return handle;
    }
    bool setProxyUser(void*, const std::wstring& user) override { return note(L", user " + user); }
    bool setProxyPassword(void*, const std::wstring& password) override { return note(L", password " + password); }
    std::optional<unsigned long> securityFlags(void*) override { return flags; }
    bool setSecurityFlags(void*, unsigned long value) override
    {
        return takesFlags && note(L", flags " + std::to_wstring(value));
    }
    unsigned long lastError() override { return 5; }
    bool note(const std::wstring& call) { return !(calls += call).empty(); }

    void* handle = this;
    std::optional<unsigned long> flags = 1;
    bool takesFlags = true;
    std::wstring calls; ///< since the last session was opened
};

struct FakeNetwork : IAutoProxyDriver {
    Detected detect(const std::wstring& url) override { return asked = url, answer; }
    Detected answer = DetectionFailure{DetectionFailure::Step::GetProxy, 12180};
    std::wstring asked;
};

class InternetProxyTest : public testing::Test {
protected:
    std::shared_ptr<InternetProxy> create()
    {
        return createProxy(support::FakeSettings::handle(store), sessions, network);
    }
    void* open() { return create()->openInternetConnection(L"UA", L"http://user:secret@server/"); }

    const support::LogCapture log;
    const std::shared_ptr<support::FakeSettings> store = std::make_shared<support::FakeSettings>();
    const std::shared_ptr<FakeSessions> sessions = std::make_shared<FakeSessions>();
    const std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
};

} // namespace

TEST_F(InternetProxyTest, goesTheWayThatTheSettingsAskFor)
{
    const struct {
        const char *strategy, *userDefined, *product, *network, *hq;
        const wchar_t* way;
        const char* logged;
    } rows[] = {
        {"no", "a:1", "b:2", "c:3", "", L"directly", "Create stub internet proxy object (without proxy)"},
        {"user_defined", "a:secret@a:1", "b:2", "c:3", "", L"http://a:1, user a, password secret",
            "Proxy: http://a:<password>@a:1"},
        {"user_defined", "a@a", "", "", "", L"http://a:8080, user a", "Using proxy username."},
        {"user_defined", "a@a:1", "", "", "http://user:secret@serv", L"directly, user a",
            "Direct connection to HQ URL: http://user:<password>@server/"},
        {"user_defined", "a:1", "", "", "http://user:secret@SERV", L"http://a:1", "Proxy: http://a:1"},
        {"user_defined", "a:1", "", "", "server", L"http://a:1", "Proxy: http://a:1"},
        {product, "a:1", ":secret@b:2", "c:3", "", L"http://b:2, password secret", "Using proxy password."},
        {product, "a:1", "", "c:3", "", L"http://c:3", "gorse2.current_proxy is empty. Will be user autoproxy."},
        {product, "a:1", "", "", "", L"directly", "Failed to get proxy value. Will be used NoProxy configuration."},
    };
    store->set(communication.ignoreRevocationServerOfflineError, true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.logged);
        const support::LogCapture captured;
        store->set(communication.useHttpProxy, row.strategy);
        store->set(communication.userDefinedProxy, row.userDefined);
        store->set(communication.hqProxyUrl, row.hq);
        store->set(host.currentProxy, row.product);
        network->answer = DetectedProxy{vx::str::fromUtf8(row.network), L""};
        EXPECT_EQ(open(), sessions->handle);
        EXPECT_EQ(sessions->calls, L"UA: " + std::wstring(row.way) + L", flags " + std::to_wstring(0x13381));
        EXPECT_EQ(captured.count(row.logged), 1u) << captured.text();
        EXPECT_EQ(captured.count("secret"), 0u) << captured.text();
    }
}

TEST_F(InternetProxyTest, isDecidedAtDifferentTimes)
{
    store->set(communication.useHttpProxy, "user_defined");
    store->set(communication.userDefinedProxy, "a:1");
    const auto usersProxy = create();
    store->set(communication.useHttpProxy, product);
    store->set(host.currentProxy, "a:1");
    const auto productsProxy = create();
    store->set(communication.userDefinedProxy, "b:2");
    store->set(host.currentProxy, "b:2");
    for (const auto& [proxy, way] : {std::pair(usersProxy, L"UA: http://a:1"), {productsProxy, L"UA: http://b:2"}}) {
        proxy->openInternetConnection(L"UA", L"http://server/");
        EXPECT_EQ(sessions->calls, way);
        EXPECT_EQ(proxy->proxyText(), L"b:2");
    }
}

TEST_F(InternetProxyTest, refusesSettingsThatCannotBeUsed)
{
    store->set(communication.useHttpProxy, "No");
    EXPECT_THAT([&] { create(); }, testing::ThrowsMessage<std::invalid_argument>("Invalid value for UseHttpProxyItem"));
    store->set(communication.useHttpProxy, product);
    store->set(host.currentProxy, "user:secret@host:99999999999");
    EXPECT_THAT([&] { open(); }, testing::ThrowsMessage<std::out_of_range>("stoi argument out of range"));
}

TEST_F(InternetProxyTest, saysWhyThereIsNoSession)
{
    sessions->handle = nullptr;
    store->set(communication.useHttpProxy, "no");
    EXPECT_EQ(open(), nullptr);
    store->set(communication.useHttpProxy, "user_defined");
    store->set(communication.userDefinedProxy, "a:b@se@host:1");
    EXPECT_EQ(open(), nullptr);
    const std::string line = "Failed to open the internet connection (UA: UA, url: http://user:<password>@server/";
    EXPECT_TRUE(log.has(2, line + "). Last error code: 5")) << log.text();
    EXPECT_TRUE(log.has(2, line + ", host: host). Last error code: 5")) << log.text();
}

TEST_F(InternetProxyTest, goesOnWithCertificatesCheckedWhenThatCannotBeHelped)
{
    store->set(communication.useHttpProxy, "no");
    store->set(communication.ignoreRevocationServerOfflineError, true);
    sessions->takesFlags = false;
    EXPECT_NE(open(), nullptr);
    EXPECT_TRUE(log.has(2, "Failed to set internet option. Last error: 5")) << log.text();
    sessions->flags.reset();
    EXPECT_NE(open(), nullptr);
    EXPECT_TRUE(log.has(2, "Failed to request internet query option. Last error: 5")) << log.text();
    EXPECT_EQ(log.count("Failed to ignore certificate errors. Downloading will be continued"), 2u) << log.text();
    EXPECT_FALSE(create()->ignoreCertificateErrors(nullptr));
    EXPECT_FALSE(create()->ignoreCertificateErrors(reinterpret_cast<void*>(-1)));
    EXPECT_EQ(log.count("Failed to set ingoring certificate errors. Invalid internet handle."), 2u) << log.text();
}

TEST_F(InternetProxyTest, takesWhatTheNetworkSaysUnlessTheServerIsPassedBy)
{
    using Step = DetectionFailure::Step;
    const struct {
        const wchar_t *url, *asked;
        Detected answer;
        const wchar_t* proxy;
        const char* logged;
    } rows[] = {
        {L"a.b/c", L"http://a.b/c", DetectedProxy{L"p", L"x;y"}, L"p", "Got WINHTTP_PROXY_INFO::lpszProxyBypass: x;y"},
        {L"ftp://A.b/c", L"ftp://A.b/c", DetectedProxy{L"p", L"xa.By"}, L"",
            "Bypass proxy for this server. Return empty proxy."},
        {L"a.b", L"http://a.b", DetectedProxy{L"p", L"*.b;<local>"}, L"p", "lpszProxyBypass: *.b;<local>"},
        {L"a:1/x.y", L"http://a:1/x.y", DetectedProxy{L"p", L"a;<LOCAL>"}, L"",
            "Bypass proxy for local servers. Return empty proxy."},
        {L"u:secret@a", L"http://u:secret@a", DetectedProxy{L"p", L"a"}, L"p", "url: u:<password>@a"},
        {L"a", L"http://a", DetectionFailure{Step::Open, 7}, L"", "WinHttpOpen failed. Last error code: 7"},
        {L"a", L"http://a", DetectionFailure{Step::GetProxy, 8}, L"", "WinHttpGetProxyForUrl failed. Last error: 8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.logged);
        network->answer = row.answer;
        const support::LogCapture captured;
        ProductInternetProxy proxy(support::FakeSettings::handle(store), sessions, network, false);
        EXPECT_EQ(proxy.getAutoProxy(row.url), row.proxy);
        EXPECT_EQ(network->asked, row.asked);
        EXPECT_EQ(captured.count(row.logged), 1u) << captured.text();
        EXPECT_EQ(captured.count("secret"), 0u) << captured.text();
    }
}

TEST(DownloadUrl, goesByWayOfTheManagementServer)
{
    EXPECT_EQ(buildDownloadUrl(L"http://a/ b", L"hq"), L"http://hq/tarn/update?uri=http%3A%2F%2Fa%2F%20b");
    EXPECT_EQ(buildDownloadUrl(L"a", L"https://hq/x/"), L"https://hq/x/tarn/update?uri=a");
}
