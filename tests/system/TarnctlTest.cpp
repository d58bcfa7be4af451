#include "rig.h"

#include "common/patchstorage/patchstorageplace.h"
#include "support/machine.h"
#include "vxtl/registry.h"

#include <fstream>
#include <map>
#include <windows.h>

#include <setupapi.h>

namespace rig {
namespace {

using testing::HasSubstr;
using testing::Not;

class TarnctlTest : public SystemTest {
protected:
    struct Answer {
        unsigned long code;
        std::string output, errors;
    };
    Answer ask(const std::string& arguments) const
    {
        const ChildProcess process("tarnctl.exe", vx::str::fromUtf8(arguments), folder.path());
        const auto code = process.wait().value_or(~0ul);
        return {code, process.output(), process.errors()};
    }

    /// What is not good, and the beginning of why. Other tests have processes of their own.
    std::string findings() const
    {
        std::string found;
        std::istringstream lines(ask("--json health").output);
        for (std::string line; std::getline(lines, line);) {
            const auto verdict = json::parse(line);
            const std::string check = verdict.at("check"), evidence = verdict.at("evidence");
            if (verdict.at("verdict") != "good" && check != "plug-in" && check != "agent run")
                found += check + ": " + evidence.substr(0, evidence.find_first_of(":,")) + ", ";
        }
        return found;
    }

    const Machine machine;
};

TEST_F(TarnctlTest, findsAWorkingMachineHealthyAndNothingElse)
{
    startHost(Wait::ForProcessing);
    waitForAgentEnds(1);
    EXPECT_EQ(findings(), "");

    put(settings.communication.userDefinedProxy, "u:secret@host:no");
    put(settings.communication.useHttpProxy, "user_defined");
    put(settings.installation.automatic.mode, "install_all");
    waitForLog("The task has been created successfully.");
    Machine::change([](auto& state) { state.tasks.clear(); });
    put(settings.installation.deploymentQueue, json::parse(R"([{"update_id": "A"}, {"update_id": 7}])"));
    EXPECT_EQ(
        findings(), "deployment queue: element 1, scheduled task: wanted, proxy: the proxy's text names no host, ");
    EXPECT_THAT(ask("health").output + ask("keys").output, Not(HasSubstr("secret")));
}

TEST_F(TarnctlTest, looksWithoutATrace)
{
    startHost(Wait::ForProcessing);
    waitForAgentEnds(1);
    EXPECT_EQ(stopHost(), 0u);
    startStoreAlone();
    const auto registry = vx::registry::createWin32Registry();
    registry->deleteTree(vx::tarn::common::patchStorageKey);
    const auto before = logCount("");
    const auto values = client.list();
    for (const char* command :
        {"health", "keys", "codes", "why scan", "why install", "why reboot", "log --level error", "proxy http://s/"})
        EXPECT_LT(ask(command).code, 2u) << command;
    EXPECT_EQ(logCount(""), before);
    EXPECT_EQ(client.list(), values);
    EXPECT_FALSE(registry->doesKeyExist(vx::tarn::common::patchStorageKey));
    EXPECT_TRUE(machine.state().tasks.empty());
}

TEST_F(TarnctlTest, saysWhatItCouldNotRead)
{
    const auto away = ask("--json health");
    EXPECT_NE(away.code, 0u);
    EXPECT_THAT(away.output, HasSubstr(R"("check":"store","verdict":"unreadable","evidence":"Server is unreachable")"));
    for (const char* command : {"keys", "log", "why scan"})
        EXPECT_EQ(ask(command).code, 3u) << command;
    for (const char* command : {"", "nothing", "log --since yesterday", "log --grep [", "log --thread xyz", "why"})
        EXPECT_EQ(ask(command).code, 2u) << command;
}

TEST_F(TarnctlTest, findsTheHostsLibraryBesideTheAgent)
{
    startStoreAlone();
    const auto alone = folder.path() / "alone" / "tarnctl.exe";
    create_directories(alone.parent_path());
    copy_file(programFolder() / "tarnctl.exe", alone);
    const auto ask = [&] {
        const ChildProcess process(alone, L"keys", folder.path());
        const auto code = process.wait();
        return std::pair(code, process.errors());
    };
    EXPECT_EQ(ask().first, 0u);
    remove(agentFolder / "vx_qrl_meridia_32.dll");
    const auto [code, errors] = ask();
    EXPECT_EQ(code, 3u);
    EXPECT_THAT(errors, HasSubstr("vx_qrl_meridia_32.dll is nowhere: put tarnctl beside the host's program"));
}

/// Where a cabinet is unpacked to, and what is in it.
struct Unpacked {
    std::filesystem::path folder;
    std::vector<std::wstring> names;
};

UINT WINAPI takeFile(void* context, UINT notification, UINT_PTR parameter, UINT_PTR)
{
    if (notification != SPFILENOTIFY_FILEINCABINET)
        return NO_ERROR;
    auto& unpacked = *static_cast<Unpacked*>(context);
    auto& file = *reinterpret_cast<FILE_IN_CABINET_INFO_W*>(parameter);
    unpacked.names.push_back(file.NameInCabinet);
    const auto path = (unpacked.folder / file.NameInCabinet).native();
    path.copy(file.FullTargetName, MAX_PATH - 1);
    file.FullTargetName[path.size()] = L'\0';
    return FILEOP_DOIT;
}

/// Names and contents of a cabinet's files, by the system.
std::map<std::string, std::string> readCabinet(const std::filesystem::path& cabinet)
{
    Unpacked unpacked{cabinet.parent_path() / "unpacked", {}};
    create_directories(unpacked.folder);
    EXPECT_TRUE(SetupIterateCabinetW(cabinet.c_str(), 0, takeFile, &unpacked));
    std::map<std::string, std::string> files;
    for (const auto& name : unpacked.names) {
        std::ifstream stream(unpacked.folder / name, std::ios::binary);
        files[vx::str::toUtf8(name)].assign(std::istreambuf_iterator<char>(stream), {});
    }
    return files;
}

TEST_F(TarnctlTest, bundlesEverythingButPasswords)
{
    startHost(Wait::ForProcessing);
    put(settings.communication.userDefinedProxy, "http://u:sesame@host:1");
    put(settings.communication.hqProxyUrl, "https://u:sesame@hq/");
    put(settings.installation.deploymentQueue, json::array({{{"update_id", "http://u:sesame@x"}}}));
    put(settings.remoteOperations.installUpdates.updatesToInstall, "ID=http://u:sesame@x");
    put(settings.remoteOperations.installUpdates.start, 1);
    waitForLog("Deployment task was put to the queue.");
    const auto registry = vx::registry::createWin32Registry();
    registry->createKey(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantorix\\tarn")->setStringValue(L"Test", L"ftp://u:sesame@x");
    const auto cabinet = folder.path() / L"b\u00FCndel.cab";
    EXPECT_EQ(ask("bundle \"" + vx::str::toUtf8(cabinet.native()) + "\"").code, 0u);
    const auto files = readCabinet(cabinet);
    EXPECT_EQ(files.size(), 11u);
    for (const auto& [name, content] : files) {
        EXPECT_THAT(content, Not(HasSubstr("sesame"))) << name;
        EXPECT_FALSE(content.empty()) << name;
    }
    EXPECT_THAT(files.at("tarnhd.log"), HasSubstr("'ID=http://u:<hidden>@x'."));
    EXPECT_THAT(files.at("registry.txt"), HasSubstr("Test = ftp://u:<hidden>@x"));
}

TEST_F(TarnctlTest, explainsWhyAnAgentWasStarted)
{
    startHost(Wait::ForProcessing);
    scan(1);
    const auto why = ask("why scan --last 1");
    EXPECT_EQ(why.code, 0u) << why.errors;
    for (const char* line : {"answers        remote scan request, acknowledged 1",
             "exit code      0  Normal exit; Success.", "now: without a request the next scan is due in "})
        EXPECT_THAT(why.output, HasSubstr(line));
    EXPECT_EQ(ask("log --html page.html --trace t.json").code, 2u);
    const auto page = folder.path() / "page.html";
    EXPECT_EQ(ask("log --html \"" + vx::str::toUtf8(page.native()) + "\"").code, 0u);
    EXPECT_GT(file_size(page), 10'000u);
}

} // namespace
} // namespace rig
