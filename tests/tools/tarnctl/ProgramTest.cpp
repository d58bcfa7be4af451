#include "logreading/logreader.h"
#include "stage.h"

#include <fstream>
#include <sstream>
#include <windows.h>

namespace support {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

std::string wide(const std::string& text)
{
    const std::u16string units(text.begin(), text.end());
    return {reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)};
}

std::string record(const std::string& text)
{
    return "2026-11-22 10:00:00.000 [0010.0001]  I: " + text;
}

Texts linesOf(const std::string& text)
{
    Texts lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

/// tarnctl.exe as an administrator runs it, on a machine of the test's own: its log, and its store unless it is down.
class TarnctlProgramTest : public StageTest {
protected:
    struct Answer {
        unsigned long code;
        std::string output, errors;
    };

    TarnctlProgramTest()
    {
        SetEnvironmentVariableW(L"ProgramData", (folder.path() / "ProgramData").c_str());
        log = logreading::logLocation();
        create_directories(log.parent_path());
    }

    ChildProcess start(const std::string& arguments) const
    {
        return {"tarnctl.exe", vx::str::fromUtf8(arguments), folder.path()};
    }
    Answer ask(const std::string& arguments) const
    {
        const auto process = start(arguments);
        const auto code = process.wait().value_or(~0ul);
        return {code, process.output(), process.errors()};
    }
    json checked(const std::string& check) const
    {
        for (const auto& line : linesOf(ask("--json health").output))
            if (const auto verdict = json::parse(line); verdict.at("check") == check)
                return verdict;
        return {};
    }
    std::string inFolder(const char* name) const { return '"' + (folder.path() / name).string() + '"'; }

    std::filesystem::path log;
};

TEST_F(TarnctlProgramTest, givesOutABrokenLogInEveryForm)
{
    writeFile(log, "\xFF\xFE" + wide(record("tarnag.exe start event signaled.")) + wide("\r\n") +
                       "gr\xFC\xDF, gr\xC3\xBC\xC3\x9F\n" + wide(record("cut within a charact")) + 'e' +
                       wide(record("one\r\n")) + std::string(4097, '\0') + wide(record("two\r\n")) + "unfinished" +
                       wide(record("cut behind a char")) + wide(record("three\r\n")) + std::string("x\0h", 3));
    Texts texts;
    for (const auto& line : linesOf(ask("--json log").output)) {
        const auto object = json::parse(line);
        texts.push_back(object.value(object.contains("line") ? "line" : "message", ""));
    }
    EXPECT_THAT(
        texts, ElementsAre("tarnag.exe start event signaled.", "gr\uFFFD\uFFFD, gr\u00FC\u00DF", "cut within a charact",
                   "one", "\uFFFD", "two", "unfinished", "cut behind a char", "three", "x"));
    EXPECT_THAT(ask("why scan").output, StartsWith("2026-11-22 10:00:00.000  running"));
    EXPECT_EQ(checked("log lines").at("evidence"), "4 lines are no records");
    EXPECT_EQ(ask("log --trace " + inFolder("trace.json")).code, 0u);
    EXPECT_FALSE(json::parse(readFile(folder.path() / "trace.json")).at("traceEvents").empty());
    EXPECT_EQ(ask("log --html " + inFolder("page.html")).code, 0u);
    EXPECT_THAT(readFile(folder.path() / "page.html"), HasSubstr("three\nx\n"));
    EXPECT_EQ(ask("log --html " + inFolder("ProgramData")).code, 3u);
    EXPECT_FALSE(exists(folder.path() / "ProgramData.part"));
}

TEST_F(TarnctlProgramTest, tellsAFileThatShrinksAnewFromItsBeginning)
{
    const auto append = [&](const std::string& bytes) {
        std::ofstream(log, std::ios::binary | std::ios::app) << bytes;
    };
    const auto first = wide(record("one\r\n"));
    append(first + wide(record("two\r\n")));
    const auto following = start("log --follow");
    const auto waitForLines = [&](std::size_t count) {
        waitFor(folder.path(), "lines", [&] { return linesOf(following.output()).size() >= count; });
    };
    waitForLines(2);
    resize_file(log, first.size() + 7);
    waitForLines(3);
    append(wide("\r\n" + record("three\r\n")));
    waitForLines(5);
    EXPECT_THAT(linesOf(following.output()),
        ElementsAre(record("one"), record("two"), record("one"), StartsWith("202"), record("three")));
}

TEST_F(TarnctlProgramTest, saysWhichFileItCannotReadAndTellsTheOthers)
{
    const auto rotated = log.parent_path() / "tarnhd.1.log";
    const auto hold = [](const std::filesystem::path& file) {
        return std::make_shared<vx::KernelHandle>(
            CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    };
    const struct {
        const char* trace;
        std::filesystem::path file;
        std::function<std::shared_ptr<void>()> spoil;
        const char* told = "";
    } rows[] = {
        {"held by another program", log, [&] { return hold(log); }},
        {"an older one", rotated,
            [&] {
                writeFile(log, wide(record("one\r\n")));
                return hold(rotated);
            },
            "one\n"},
        {"no rights", log,
            [&] {
                remove_all(log.parent_path());
                create_directories(log);
                return nullptr;
            }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trace);
        auto spoilt = row.spoil();
        const auto trouble = "cannot read " + row.file.string() + ": ";
        for (const auto& command : Texts{"log", "--json log", "log --html " + inFolder("page.html"), "why scan"}) {
            const auto answer = ask(command);
            EXPECT_EQ(answer.code, 3u) << command;
            EXPECT_THAT(answer.errors, StartsWith("tarnctl: " + trouble)) << command;
            EXPECT_EQ(linesOf(answer.errors).size(), 1u) << answer.errors;
        }
        const auto verdict = checked("log lines");
        EXPECT_EQ(verdict.at("verdict"), "unreadable");
        EXPECT_THAT(verdict.at("evidence").get<std::string>(), StartsWith(trouble));
        EXPECT_THAT(ask("log").output, EndsWith(row.told));
        EXPECT_EQ(exists(folder.path() / "page.html"), *row.told != '\0');
        remove(folder.path() / "page.html");
        const auto following = start("log --follow");
        waitFor(folder.path(), "complaint", [&] { return !following.errors().empty(); });
        spoilt.reset();
        if (is_directory(log))
            remove_all(log);
        std::ofstream(log, std::ios::binary | std::ios::app) << wide(record("two\r\n"));
        waitFor(folder.path(), "line", [&] { return following.output().ends_with("two\n"); });
        EXPECT_EQ(linesOf(following.errors()).size(), 1u) << following.errors();
    }
}

TEST_F(TarnctlProgramTest, saysWhatItCannotTellWithoutTheStore)
{
    const struct {
        std::string command;
        const char* output;
        const char* errors;
    } rows[] = {
        {"keys", "can't be read: the store can't be reached  (default 24)  hours",
            "present values can't be read: Server is unreachable"},
        {"why scan", "now: the store can't be read: Server is unreachable\n", ""},
        {"bundle " + inFolder("b.cab"), "why-scan.txt in it says what could not be read\n", ""},
        {"proxy http://server/", "", "tarnctl: the settings can't be read: Server is unreachable\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        const auto answer = ask(row.command);
        EXPECT_EQ(answer.code, 3u);
        EXPECT_THAT(answer.output, HasSubstr(row.output));
        EXPECT_THAT(answer.errors, HasSubstr(row.errors));
    }
    EXPECT_EQ(ask("codes").code, 0u);
}

TEST_F(TarnctlProgramTest, saysWhichWayADownloadWouldGo)
{
    const auto& communication = settings.communication;
    const struct {
        const char* use;
        const char* proxy;
        unsigned long code;
        const char* text;
    } rows[] = {
        {"no", "", 0,
            "http://u:<password>@server/a\n  use_http_proxy no: directly, as the system is configured to go\n"},
        {"user_defined", "u:secret@proxy:3128", 0, "through http://proxy:3128, with a user name, with a password\n"},
        {"user_defined", "u:secret@proxy:no", 1, "names no host"},
        {"user_defined", "u:a@secret:1@proxy:3128", 1, "through <password>, with a user name"},
        {"user_defined", "proxy:99999999999", 1, "tarnctl: a download can't begin: "},
        {"http://u:secret@proxy", "", 1, "tarnctl: a download can't begin: Invalid value"},
    };
    server.start();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.use) + ", " + row.proxy);
        put(communication.useHttpProxy, row.use);
        put(communication.userDefinedProxy, row.proxy);
        const auto answer = ask("proxy http://u:secret@server/a");
        EXPECT_EQ(answer.code, row.code);
        EXPECT_THAT(answer.output + answer.errors, HasSubstr(row.text));
        EXPECT_THAT(answer.output + answer.errors + ask("--json proxy http://u:secret@server/a").output,
            Not(HasSubstr("secret")));
    }
    put(communication.useHttpProxy, "no");
    EXPECT_EQ(json::parse(ask("--json proxy http://server/a").output).at("url"), "http://server/a");
    EXPECT_EQ(ask("proxy").code, 2u);
}

} // namespace
} // namespace support
