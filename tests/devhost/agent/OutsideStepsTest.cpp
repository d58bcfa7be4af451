#include "common/factory/commonfactory.h"
#include "common/winhttpproxy/winhttpdefaultproxychanger.h"
#include "common/winhttpproxy/winhttpproxychangerimpl.h"
#include "ipc-api/ipcserver.h"
#include "journal/journal.h"
#include "logreading/logreader.h"
#include "machine/system.h"
#include "records/recordfile.h"
#include "stage.h"

#include <windows.h>

namespace {

using namespace support;
using namespace vx::tarn::common;
using testing::ElementsAre;
using testing::HasSubstr;

/// Runs of the agent beside the host's libraries.
struct OutsideStepsTest : StageTest {
    OutsideStepsTest()
    {
        SetEnvironmentVariableW(L"ProgramData", folder.path().c_str());
        installAgent();
        for (const char* library : {"vx_flyer_api_32.dll", "vx_alert_api_32.dll", "QRLIPC.dll"})
            std::filesystem::copy_file(programFolder() / library, agentFolder / library);
    }
    void SetUp() override
    {
        if (devhost::machine::thisSystem() == devhost::machine::System::Windows)
            GTEST_SKIP() << "it would change this computer's proxy and certificate stores";
        machine.emplace(ProxyConfiguration{L"before:1", L""}, std::make_shared<WinHTTPProxyChangerImpl>());
    }

    void run(json steps)
    {
        script({{{"steps", std::move(steps)}}});
        std::filesystem::remove(journal);
        const ChildProcess agent(agentFolder / "tarnag.exe", {}, folder.path());
        code = agent.wait().value_or(999);
        shown += agent.output() + agent.errors() + readFile(journal);
    }
    /// The steps of the last run, downloads with their exit code, and its end.
    Texts noted() const
    {
        Texts texts;
        for (const json& entry : devhost::journal::Journal(journal).read())
            if (entry["event"] == "end")
                texts.push_back("end " + entry["exit_code"].dump());
            else if (entry["event"] == "step")
                texts.push_back(entry["step"].get<std::string>() + ' ' +
                                (entry["step"] == "download" ? entry["result"]["exit_code"] : entry["result"]).dump());
        return texts;
    }
    json recorded(const wchar_t* kind) const
    {
        std::uint64_t position = 0;
        return devhost::records::RecordFile(instance, kind).read(position).at(0);
    }
    static std::wstring machinesProxy()
    {
        ProxyConfiguration present;
        EXPECT_TRUE(WinHTTPProxyChangerImpl().getProxy(present));
        return present.proxy;
    }

    const std::filesystem::path journal = agentFolder / devhost::journal::agentJournal;
    unsigned long code = 0;
    std::string shown; ///< console and journal of all runs
    std::optional<WinHTTPDefaultProxyChanger> machine;
    const json proxyStep = {{"winhttpProxy", {{"proxy", "user:secret@during:2"}, {"bypass", "a;b"}}}};
};

} // namespace

TEST_F(OutsideStepsTest, areTakenWithTheProductsClassesAndNoPasswordIsShown)
{
    const char* const web = std::getenv("TARNHD_SERVER");
    if (!web)
        GTEST_SKIP() << "TARNHD_SERVER names no server: ./run test starts one";
    const json download = {{"download",
        {{"url", std::string("http://user:secret@") + (web + 7) + "/server.der"}, {"target", "server.der"},
            {"headers", {{"Proxy-Authorization", "Basic dGFybnBhdGNoOm9wZW4tc2VzYW1l"}}}, {"attempts", 1}}}};
    const json certificate = {{"certificate", {{"store", "CA"}, {"file", "server.der"}}}};
    server.start();
    put(settings.communication.useHttpProxy, "user_defined");
    put(settings.communication.userDefinedProxy, std::getenv("TARNHD_PASSWORD_PROXY"));
    put(settings.communication.hqProxyUrl, "http://127.0.0.1:1/");
    std::wstring during;
    json told;
    const auto channel = CommonFactory().createIpcServer("c", 0);
    channel->start([&](std::uint32_t type, const json& body) {
        told = {type, body};
        during = machinesProxy();
        return 0;
    });

    run({proxyStep, download, certificate, certificate,
        {{"flyer", {{"type", 1}, {"heading", "H"}, {"message", "M"}, {"details", {"1", "2"}}, {"argument", 5},
                       {"menu", {{{"text", "Now"}, {"selected", true}, {"action", {{"type", 1}, {"first", "f"}}}}}},
                       {"buttons", {{{"text", "Later"}}}}, {"action", {{"type", 4}, {"second", "s"}}}}}},
        {{"alert", {{"type", "A"}, {"data", {{"n", 1}}}}}},
        {{"ipc", {{"channel", "c"}, {"type", 7}, {"body", {1, 2}}}}}, {{"ipc", {{"channel", "nobody"}}}}});
    EXPECT_EQ(code, 0u) << shown;
    EXPECT_THAT(noted(),
        ElementsAre("winhttpProxy true", "download 0", R"(certificate "added")", R"(certificate "already in storage")",
            "flyer true", "alert true", "ipc 0", testing::Not("ipc 0"), "end 0"));
    EXPECT_THAT(shown, HasSubstr("password-proxy"));
    EXPECT_EQ(during, L"user:secret@during:2");
    EXPECT_EQ(told, (json{7, {1, 2}}));
    EXPECT_EQ(recorded(devhost::records::alerts)["data"], (json{{"n", 1}}));
    auto flyer = recorded(devhost::records::flyers);
    flyer.erase("time");
    flyer.erase("pid");
    EXPECT_EQ(flyer, json::parse(R"({"type": 3, "heading": "H", "message": "M", "details": "1<br/>2", "argument": 5,
        "menu": [{"text": "Now", "selected": true, "action": {"type": 1, "first": "f", "second": null}}],
        "buttons": [{"text": "Later", "action": null}], "action": {"type": 3, "first": null, "second": "s"}})"));

    auto elsewhere = download;
    elsewhere["download"]["byManagementServer"] = true;
    run({elsewhere, certificate});
    EXPECT_EQ(code, 5u);
    EXPECT_THAT(noted(), ElementsAre("download 5", "end 5"));
    EXPECT_THAT(shown, HasSubstr("127.0.0.1:1/tarn/update?uri="));
    logreading::LogReader log(logreading::logLocation().parent_path() / "tarnag.log");
    log.rewind();
    std::string logged;
    log.read([&](std::string_view line) { logged += line; });
    EXPECT_THAT(logged, HasSubstr("Using proxy password."));
    for (const std::string secret : {"secret", "sesame", "dGFybnBhdGNo"})
        EXPECT_EQ((shown + logged).find(secret), std::string::npos) << shown << logged;
}
