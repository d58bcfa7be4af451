#include "common/downloader/downloader.h"
#include "common/downloader/downloaddriver.h"
#include "common/downloader/downloadtofile.h"
#include "common/internetproxy/internetproxy.h"
#include "common/wininet/iwininetdriver.h"
#include "support/logcapture.h"
#include "vxtl/registry.h"

#include <algorithm>

using namespace vx::registry;
using namespace vx::tarn::common;

namespace {

/// The session, the internet and the file of a download in one. Keeps what was called and fails as planned: a call's
/// next error, 0 for none.
struct Fake final : InternetProxy, IWinInetDriver, IDownloadDriver {
    Fake() : InternetProxy(nullptr, false) {}
    bool fails(const std::string& call)
    {
        auto& planned = failures[call];
        error = planned.empty() ? 0 : planned.front();
        if (!planned.empty())
            planned.erase(planned.begin());
        return error != 0;
    }
    bool passes(const std::string& call)
    {
        calls += call + ' ';
        return !fails(call);
    }
    void* handle(const std::string& call) { return passes(call) ? new std::string(call) : nullptr; }
    void close(void* closed)
    {
        const std::unique_ptr<std::string> call(static_cast<std::string*>(closed));
        passes("-" + *call);
        error = 6; // what comes later tells nothing of the failure before it
    }
    /// As the system gives text: an error for too small a buffer. `unit`: of `size`, in bytes.
    bool give(const std::wstring& text, void* buffer, unsigned long* size, std::size_t unit)
    {
        const bool fits = (text.size() + 1) * sizeof(wchar_t) <= *size * unit;
        error = fits ? 0 : 122;
        if (fits)
            std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(buffer));
        *size = static_cast<unsigned long>((text.size() + (fits ? 0 : 1)) * sizeof(wchar_t) / unit);
        return fits;
    }

    void* openInternetConnection(const std::wstring&, const std::wstring&) override
    {
        return fails("settings") ? throw std::runtime_error("settings") : handle("session");
    }
    std::wstring proxyText() override { return {}; }
    bool internetCloseHandle(void* closed) override { return close(closed), true; }
    void* internetOpenUrl(void*, const wchar_t* url, const wchar_t* headers, unsigned long size, unsigned long) override
    {
        requested = url;
        requestHeaders = headers ? std::wstring(headers, size) : L"none";
        return handle("open");
    }
    bool internetCanonicalizeUrl(const wchar_t* url, wchar_t* buffer, unsigned long* size, unsigned long) override
    {
        return !fails("canonicalize") && give(std::wstring(url) + L"!", buffer, size, sizeof(wchar_t));
    }
    bool internetReadFile(void*, void* buffer, unsigned long, unsigned long* read) override
    {
        *read = calls.ends_with("file ") ? 4 : 0;
        std::copy_n("body", *read, static_cast<char*>(buffer));
        return passes("read");
    }
    bool httpQueryInfo(void*, unsigned long what, void* buffer, unsigned long* size) override
    {
        if (what == 22)
            return passes("headers") && give(headerBlock, buffer, size, 1);
        if (!passes("status"))
            return false;
        const int status = statuses.front();
        if (statuses.size() > 1)
            statuses.erase(statuses.begin());
        return give(std::to_wstring(status), buffer, size, 1);
    }
    bool httpQueryInfo(void* h, unsigned long what, void* buffer, unsigned long* size, unsigned long*) override
    {
        return httpQueryInfo(h, what, buffer, size);
    }
    void* createFile(const std::wstring&) override
    {
        void* const made = handle("file");
        return made ? (file.clear(), made) : nullptr;
    }
    bool writeFile(void*, const void* data, unsigned long size) override
    {
        return passes("write") && (file.append(static_cast<const char*>(data), size), true);
    }
    void closeFile(void* closed) noexcept override { close(closed); }
    unsigned long lastError() override { return error; }
    void pause(std::chrono::seconds length) override { calls += std::to_string(length.count()) + "s "; }

    std::map<std::string, std::vector<unsigned long>> failures;
    std::vector<int> statuses{200};
    std::wstring headerBlock, requested, requestHeaders;
    std::string calls, file = "old";
    unsigned long error = 0;
};

struct NoRegistry : details::RegistryImpl {
    using Key = std::shared_ptr<details::RegistryKeyImpl>;
    using Name = const std::wstring&;
    Key openKey(Name, unsigned long, View) const override { throw std::runtime_error("no key"); }
    Key createKey(Name, unsigned long, unsigned long, View) override { return {}; }
    void deleteKey(Name, View) override {}
    void deleteTree(Name) override {}
    bool doesKeyExist(Name, View) const override { return false; }
    Key classesRoot() const override { return {}; }
    Key currentConfig() const override { return {}; }
    Key currentUser() const override { return {}; }
    Key localMachine() const override { return {}; }
    Key users() const override { return {}; }
};

struct DownloaderTest : testing::Test {
    std::shared_ptr<Fake> fake = std::make_shared<Fake>();
    std::shared_ptr<Downloader> downloader =
        std::make_shared<Downloader>(fake, fake, std::make_shared<Registry>(std::make_shared<NoRegistry>()), fake);
};

const std::string taken = "open headers status file read write read write -file -open ";
const std::string refused = "open headers status -open ";
const std::string unread = "open headers status file read write read -file -open ";
const std::string unwritten = "open headers status file read write -file -open ";

} // namespace

TEST_F(DownloaderTest, triesUntilTheServerHasAnswered)
{
    const struct {
        const char* label;
        std::vector<int> statuses;
        std::map<std::string, std::vector<unsigned long>> failures;
        ExitStatus result;
        unsigned long lastError;
        std::string file, calls;
    } cases[] = {
        {"a body", {200}, {}, exitstatus::success, 0, "body", taken},
        {"last of its kind", {299}, {}, exitstatus::success, 0, "body", taken},
        {"unchanged", {304}, {}, exitstatus::success, 0, "old", refused},
        {"not ready", {202}, {}, exitstatus::resourceNotReady, 0, "old", refused},
        {"broken", {500}, {}, exitstatus::failedToDownload, 0, "old", refused + "30s " + refused + "30s " + refused},
        {"odd, then ready", {199, 300, 201}, {}, exitstatus::success, 0, "body",
            refused + "30s " + refused + "30s " + taken},
        {"no connection, then one", {200}, {{"open", {12029}}}, exitstatus::success, 12029, "body",
            "open 30s " + taken},
        {"foreign authority", {200}, {{"open", {12045, 12045, 12045}}}, exitstatus::failedToDownload, 12045, "old",
            "open 30s open 30s open "},
        {"no headers", {200}, {{"headers", {12150}}}, exitstatus::success, 0, "body", taken},
        {"headers refused", {200}, {{"headers", {122, 87}}}, exitstatus::success, 87, "body",
            "open headers headers -open 30s " + taken},
        {"no status", {200}, {{"status", {12019}}}, exitstatus::success, 12019, "body",
            "open headers status -open 30s " + taken},
        {"file in use", {200}, {{"file", {32, 32, 32}}}, exitstatus::failedToDownload, 32, "old",
            "open headers status file -open 30s open headers status file -open 30s open headers status file -open "},
        {"connection lost", {200}, {{"read", {0, 12030, 0, 12030, 0, 12031}}}, exitstatus::failedToDownload, 12031,
            "body", unread + "30s " + unread + "30s " + unread},
        {"disk full", {200}, {{"write", {112}}}, exitstatus::success, 112, "body", unwritten + "30s " + taken},
        {"no session", {200}, {{"session", {12}}}, exitstatus::failedToDownload, 0, "old", ""},
        {"no URL", {200}, {{"canonicalize", {12005}}}, exitstatus::failedToDownload, 0, "old", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        fake->statuses = row.statuses;
        fake->failures = row.failures;
        fake->file = "old";
        downloader->setLastError(77);
        EXPECT_EQ(downloader->download(L"http://server/file", L"C:\\file", {}), row.result);
        EXPECT_EQ(downloader->getLastError(), row.lastError);
        EXPECT_EQ(fake->file, row.file);
        EXPECT_TRUE(fake->calls.ends_with("session " + row.calls)) << fake->calls;
        fake->calls.clear();
    }
    EXPECT_EQ(downloader->getHttpStatus(), 200);
}

TEST_F(DownloaderTest, opensASessionForEachDownloadAndClosesItAtTheNextOrTheEnd)
{
    downloader->setAttempts(0);
    downloader->setWaitSeconds(5);
    EXPECT_EQ(downloader->download(L"http://server/file", L"file", {}), exitstatus::failedToDownload);
    EXPECT_EQ(downloader->download(L"http://server/file", L"file", {}), exitstatus::failedToDownload);
    EXPECT_EQ(fake->calls, "session -session session ");
    downloader->setAttempts(2);
    fake->statuses = {404};
    downloader->download(L"http://server/file", L"file", {});
    EXPECT_EQ(downloader->getHttpStatus(), 404);
    fake->failures["settings"] = {1};
    EXPECT_THROW(downloader->download(L"http://server/file", L"file", {}), std::runtime_error);
    downloader.reset();
    EXPECT_TRUE(fake->calls.ends_with(refused + "5s " + refused + "-session ")) << fake->calls;
}

TEST_F(DownloaderTest, carriesHeadersOfAnyLengthBothWays)
{
    const std::wstring url = L"http://server/" + std::wstring(10000, L'x'), pad(64 * 1024, L'v');
    fake->headerBlock =
        L"HTTP/1.1 200 OK\r\nX-Thing: a: b\r\nx-tHING: second\r\nno header:x\r\nPad: " + pad + L"\r\n\r\n";
    EXPECT_EQ(downloader->download(url, L"file", {{L"B", L"2"}, {L"A", L"1"}}), exitstatus::success);
    EXPECT_EQ(fake->requested, url + L"!");
    EXPECT_EQ(fake->requestHeaders, L"A: 1\r\nB: 2\r\n");
    EXPECT_EQ(downloader->getHeaders(), (HttpHeaders{{L"x-thing", L"a: b"}, {L"pad", pad}}));
    fake->failures = {{"open", {12029, 12029, 12029}}};
    downloader->download(url, L"file", {});
    EXPECT_EQ(fake->requestHeaders, L"none");
    EXPECT_TRUE(downloader->getHeaders().empty()) << "no answer";
    fake->statuses = {500};
    fake->headerBlock = L"A: 1";
    fake->failures["headers"] = {0, 122, 87, 122, 87};
    downloader->download(url, L"file", {});
    EXPECT_TRUE(downloader->getHeaders().empty()) << "of the last answer";
}

TEST_F(DownloaderTest, keepsPasswordsOutOfTheLog)
{
    const support::LogCapture log;
    fake->statuses = {304, 202, 500};
    fake->failures = {{"open", {0, 0, 12045, 12029}}, {"file", {5}}, {"canonicalize", {0, 0, 0, 87}}};
    const std::wstring url = L"http://user:secret@server";
    for (const wchar_t* file : {L"C:\\folder/patch.exe", L"", L"C:\\other", L""})
        downloader->download(url, file, {{L"Authorization", L"secret"}});
    EXPECT_EQ(fake->requested, url + L"!");
    EXPECT_TRUE(log.has(4, "Downloading started from http://user:<password>@server to a local file patch.exe"));
    EXPECT_TRUE(log.has(4, "to a local file user:<password>@server"));
    EXPECT_TRUE(log.has(4, "The file http://user:<password>@server isn't ready for downloading"));
    EXPECT_TRUE(log.has(4, "to a local file other")) << log.text();
    EXPECT_EQ(log.count("Failed to download because of ERROR_INTERNET_INVALID_CA."), 1u);
    EXPECT_EQ(log.count("secret"), 0u) << log.text();
}

TEST_F(DownloaderTest, copiesBetweenHandlesOnly)
{
    int handle = 0;
    EXPECT_EQ(downloadToFile(*fake, *fake, nullptr, &handle), exitstatus::badArgument);
    EXPECT_EQ(downloadToFile(*fake, *fake, &handle, nullptr), exitstatus::badArgument);
    EXPECT_EQ(downloadToFile(*fake, *fake, &handle, reinterpret_cast<void*>(-1)), exitstatus::badArgument);
}
