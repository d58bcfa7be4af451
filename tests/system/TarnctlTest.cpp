#include "rig.h"

#include "common/patchstorage/patchstorageplace.h"
#include "common/utils/folders.h"
#include "support/machine.h"
#include "vxtl/registry.h"

#include <filesystem>
#include <map>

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

/// Names and contents of a cabinet's files, by the system.
std::map<std::string, std::string> readCabinet(const std::filesystem::path& cabinet)
{
    const auto unpacked = cabinet.parent_path() / "unpacked";
    create_directories(unpacked);
    const ChildProcess process(vx::tarn::common::utils::getSystemFolder() + L"\\extrac32.exe",
        L"/Y /E /L \"" + unpacked.native() + L"\" \"" + cabinet.native() + L'"', cabinet.parent_path());
    EXPECT_EQ(process.wait(), 0u);
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(unpacked))
        files[vx::str::toUtf8(entry.path().filename().native())] = readFile(entry.path());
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
}

} // namespace
} // namespace rig
