#include "commandtest.h"

#include <map>
#include <sstream>

namespace {

using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class TarnhostTest : public CommandTest {
protected:
    /// A host on the test plug-in; up when this returns.
    ChildProcess startHost(const std::string& options = {}) const
    {
        auto host = tarnhost("--json run --plugin \"" + (programFolder() / "host-test-plugin.dll").string() +
                             "\" --store \"" + storeFile.string() + "\" " + options);
        EXPECT_EQ(call("status --wait 60").code, 0) << host.errors();
        return host;
    }
};

} // namespace

TEST_F(TarnhostTest, answersMistakesWithOneLineAndACode)
{
    expectOneLineEach({
        {"", 2, "subcommand is required"},
        {"run --reboots often", 2, "--reboots"},
        {"set some.key 1", 2, "unknown key some.key: give its type with --type"},
        {"set windows.tarnpatch.enabled maybe", 2, "maybe"},
        {"get windows.tarnpatch.enabled", 3, "unreachable"},
        {"proxy http://server/", 3, "unreachable"},
        {"stop", 3, "no host of the instance"},
        {"run --no-store --plugin C:\\missing.dll", 1, "cannot load C:\\missing.dll"},
    });
}

TEST_F(TarnhostTest, worksOnARunningHostAndItsStoreAndPassesOnWhatTheyRefuse)
{
    const auto host = startHost("--size 28 --no-profile");
    EXPECT_EQ(call("set windows.tarnpatch.installation.reboot.force_in_seconds -1").code, 0);
    EXPECT_EQ(call("get windows.tarnpatch.installation.reboot.force_in_seconds").output, "-1\n");
    EXPECT_EQ(call("set --type string other.key", "a b").code, 0);
    EXPECT_EQ(callJson("keys other."), json({{"key", "other.key"}, {"type", "string"}, {"value", "a b"}}));
    expectOneLineEach({
        {"run", 5, "already running"},
        {"store", 1, "another server is running; stop it or choose another instance"},
        {"resume-event", 1, "tarnhost: this size of plug-in record has no callback for a resume\n"},
        {"set other.key 5 --type int32", 1, "other.key: Invalid setting type"},
        {"scan --wait 1", 4, "no acknowledgement within 1 seconds"},
    });
    EXPECT_EQ(get(settings.remoteOperations.scanForUpdates.start), 1);
    EXPECT_EQ(callJson("status").at("store").at("profile"), nullptr);
    EXPECT_EQ(call("delete other.key").code, 0);
    EXPECT_EQ(client.get("other.key"), std::nullopt);
    call("stop");
}

TEST_F(TarnhostTest, runsThePluginUntilItIsStoppedAndScansUntilTheAcknowledgement)
{
    const auto host = startHost();
    for (const auto* command : {"resume-event", "session-event 5 2", "restart"})
        EXPECT_EQ(call(command).code, 0) << command;
    EXPECT_EQ(callJson("status").at("store").at("profile"), 1);
    devhost::store::Client plugin(instance);
    const auto& scan = settings.remoteOperations.scanForUpdates;
    plugin.subscribe(keyOf(scan.start), [&](const devhost::store::Change&) { put(scan.ack, get(scan.start)); });
    EXPECT_THAT(call("--json scan --wait 60").output, HasSubstr("\"event\":\"acknowledged\""));

    // The plug-in's own result is not 0, so the host reports a failure.
    EXPECT_EQ(call("stop").code, 1);
    EXPECT_EQ(host.wait(), 1u);
    std::map<std::string, int> life;
    std::istringstream output(host.output());
    for (std::string line; std::getline(output, line);) {
        const json event = json::parse(line);
        EXPECT_NE(event.value("warning", ""), "plug-in still loaded");
        ++life[event.at("event").get<std::string>() + event.value("state", event.value("code", json(""))).dump()];
    }
    for (const char* name : {"loaded\"\"", "state1", "stop0", "state0", "main7", "unloaded\"\""})
        EXPECT_EQ(life[name], 2) << name;
}

TEST_F(TarnhostTest, worksOnTheQueueInItsOrder)
{
    server.start();
    for (const auto* descriptor : {"ALL", "PRODUCT=Sample Reader", "all"})
        EXPECT_EQ(call("queue --push", descriptor).code, 0);
    EXPECT_EQ(call("queue --pop").output, "took ALL\n");
    EXPECT_EQ(call("queue --remove all").code, 0);
    EXPECT_THAT(queue(), ElementsAre("PRODUCT=Sample Reader"));
}

// Each a process, as one has but one store for its life.
TEST_F(TarnhostTest, saysWhichWayADownloadWouldGo)
{
    const auto& communication = settings.communication;
    const auto say = [&](const char* command, unsigned long code = 0) {
        const auto program = tarnhost(command);
        EXPECT_EQ(program.wait(), code);
        return program.output() + program.errors();
    };
    server.start();
    EXPECT_THAT(say("proxy http://server/a"),
        HasSubstr("  use_http_proxy from_product_configuration: directly, as the system is configured to go"));
    put(communication.useHttpProxy, "user_defined");
    put(communication.ignoreRevocationServerOfflineError, true);
    put(communication.userDefinedProxy, "user:secret@more@proxy:3128");
    const auto answer = say("proxy http://user:secret@server/a");
    EXPECT_THAT(answer, HasSubstr("http://user:<password>@server/a"));
    EXPECT_THAT(answer, HasSubstr("  use_http_proxy user_defined: through http://proxy:3128, with a user name, with a "
                                  "password; certificate errors are ignored"));
    put(communication.userDefinedProxy, "user:a@secret:1@proxy:3128");
    for (const auto* command : {"proxy http://server/a", "keys windows.tarnpatch.communication."})
        EXPECT_THAT(say(command), Not(HasSubstr("secret")));
    put(communication.userDefinedProxy, "proxy:99999999999");
    EXPECT_THAT(say("proxy http://server/a", 1), HasSubstr("a download can't begin: stoi argument out of range"));
}
