#include "fakemeridia.h"
#include "settings-api/exceptions.h"
#include "support/logcapture.h"

#include <nlohmann/json.hpp>

using namespace vx;
using meridia::SettingsApi;
using nlohmann::json;
using support::thrown;
using testing::ElementsAre;

namespace {

using SettingsApiTest = MeridiaTest;

using Run = void (*)(SettingsApi& api);
/// What they do, and what the library is called with.
const std::tuple<std::wstring, std::wstring, Run> operations[] = {
    {L"getBoolValue", L"Get 1 n 0", [](auto& api) { api.getBoolValue(L"n"); }},
    {L"getInt32Value", L"Get 1 n 0", [](auto& api) { api.getInt32Value(L"n"); }},
    {L"getInt64Value", L"Get 1 n 0", [](auto& api) { api.getInt64Value(L"n"); }},
    {L"getDoubleValue", L"GetString 1 n ", [](auto& api) { api.getDoubleValue(L"n"); }},
    {L"getStringValue", L"GetString 1 n ", [](auto& api) { api.getStringValue(L"n"); }},
    {L"getJsonValue", L"GetObject 1 n", [](auto& api) { api.getJsonValue(L"n"); }},
    {L"setBoolValue", L"Set 1 n 1", [](auto& api) { api.setBoolValue(L"n", true); }},
    {L"setInt32Value", L"Set 1 n -2147483648", [](auto& api) { api.setInt32Value(L"n", INT32_MIN); }},
    {L"setInt64Value", L"Set 1 n -9223372036854775808", [](auto& api) { api.setInt64Value(L"n", INT64_MIN); }},
    {L"setDoubleValue", L"SetString 1 n 1.500000", [](auto& api) { api.setDoubleValue(L"n", 1.5); }},
    {L"setStringValue", L"SetString 1 n text", [](auto& api) { api.setStringValue(L"n", L"text"); }},
    {L"setJsonValue", L"SetObject 1 n {\"a\":[1,2]}",
        [](auto& api) {
            api.setJsonValue(L"n", {{"a", {1, 2}}});
        }},
};

/// What a code is reported as, and at which of the repeated calls of a write that is found out.
const std::tuple<int, std::wstring, std::size_t> meanings[] = {
    {11, L"vx::settings::InvalidTypeException, Setting: n, Reason: Setting has an invalid type", 2},
    {2, L"vx::settings::InvalidValueException, Setting: n, Reason: Setting has an invalid value", 3},
    {10, L"vx::settings::NotFoundException, Setting: n, Reason: Setting in not found", 4},
    {5, L"vx::settings::AccessDeniedException, Setting: n, Reason: Access to the setting is denied", 5},
    {3, L"vx::settings::ServerUnreachableException, Setting: n, Reason: Settings server is unreachable", 6},
    {12, L"QrlMeridiaException, Reason: Operation is not allowed, Setting: n", 8},
    {4, L"QrlMeridiaException, Reason: Unknown error code, Setting: n", 8},
};

} // namespace

TEST_F(SettingsApiTest, opensTwoHandlesAndClosesOnlySlotsWithoutOne)
{
    api.reset();
    EXPECT_THAT(calls, ElementsAre());
    lastHandle = UINT32_MAX; // the next handle is 0
    open();
    api.reset();
    EXPECT_THAT(calls, ElementsAre(L"Open 0 safe sid client", L"Open 0 safe sid client", L"Close 0"));
}

TEST_F(SettingsApiTest, failsToOpenWithoutALibraryAndClosesTheFirstHandleWhenTheSecondIsRefused)
{
    const auto loadNothing = [](auto&) { return delayload::LoadStatus::FunctionNotFound; };
    EXPECT_THROW(meridia::SettingsApi({}, {}, {}, loadNothing), BaseException);
    codes = {0, 3};
    EXPECT_EQ(Failure(3, L"Server is unreachable"), failureOf([&] { open(); }));
    EXPECT_EQ(L"Close 3", calls.back());
    EXPECT_EQ(3u, calls.size());
}

TEST_F(SettingsApiTest, readsGiveValuesAsTheyAreAndTextsBack)
{
    number = 0x80; // true to a caller that looks at the whole byte
    EXPECT_TRUE(api->getBoolValue(L"n"));
    number = INT32_MIN;
    EXPECT_EQ(INT32_MIN, api->getInt32Value(L"n"));
    number = INT64_MIN;
    EXPECT_EQ(INT64_MIN, api->getInt64Value(L"n"));
    text = L" -2.5e3 and more";
    EXPECT_EQ(-2500, api->getDoubleValue(L"n"));
    EXPECT_EQ(text, api->getStringValue(L"n"));
    EXPECT_THROW(api->getJsonValue(L"n"), json::parse_error);
    text = L"{\"a\":[1]}";
    EXPECT_EQ(json({{"a", {1}}}), api->getJsonValue(L"n"));
    const auto readDouble = [&] { api->getDoubleValue(L"n"); };
    EXPECT_STREQ("invalid stod argument", thrown<std::invalid_argument>(readDouble).what());
    text = L"-1e999";
    EXPECT_STREQ("stod argument out of range", thrown<std::out_of_range>(readDouble).what());
}

TEST_F(SettingsApiTest, readsCallTheStoreOnceAndWritesAgainForEachComparison)
{
    for (const auto& [name, call, run] : operations)
        for (const auto& [code, report, callsOfWrite] : meanings) {
            codes = {code};
            calls.clear();
            const std::wstring expected = L"Type: " + report + L", Function: vx::meridia::SettingsApi::" + name + L",";
            EXPECT_THAT([&] { run(*api); }, testing::Throws<BaseException>(testing::Property(
                                                &BaseException::wideWhat, testing::StartsWith(expected))));
            EXPECT_EQ(calls, std::vector(name.starts_with(L"get") ? 1u : callsOfWrite, call));
        }
}

TEST_F(SettingsApiTest, eachCallOfAWriteIsMetByItsOwnComparison)
{
    const auto write = [&] { api->setBoolValue(L"n", true); };
    codes = {1, 0};
    write();
    EXPECT_EQ(7u, calls.size());
    codes = {11, 2, 2};
    EXPECT_THROW(write(), settings::InvalidValueException);
    codes = {10, 10, 11, 5, 5};
    EXPECT_THROW(write(), settings::AccessDeniedException);
    codes = {1, 1, 1, 1, 1, 1, 14, 0};
    EXPECT_EQ(Failure(14, L"Operation completed successfully, Setting: n"), failureOf(write));
}

TEST_F(SettingsApiTest, keepsPasswordsOutOfTheLog)
{
    const std::wstring proxy = L"http://user:1#secret@proxy:2";
    const support::LogCapture log;
    api->setStringValue(L"n", proxy);
    EXPECT_EQ(calls.back(), L"SetString 1 n " + proxy);
    api->setJsonValue(L"n", {{"a", {"user:secret@proxy"}}});
    EXPECT_EQ(calls.back(), L"SetObject 1 n {\"a\":[\"user:secret@proxy\"]}");
    api->subscribeForChanges(L"n", [](const std::wstring&) {});
    notification(L"n", 4, proxy.c_str(), userData);
    EXPECT_TRUE(log.has(5, "name: n, value: http://user:<password>@proxy:2"));
    EXPECT_TRUE(log.has(5, "name: n, data.dump(): {\"a\":[\"user:<password>@proxy\"]}"));
    EXPECT_EQ(log.count("secret"), 0u) << log.text();
}
