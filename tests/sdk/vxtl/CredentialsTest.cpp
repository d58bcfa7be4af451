#include "vxtl/credentials.h"

#include <nlohmann/json.hpp>

using namespace vx;

TEST(Credentials, noPasswordOfAnAddressIsLeft)
{
    const struct {
        const wchar_t* url;
        const wchar_t* shown;
    } rows[] = {
        {L"http://host:80/a@b", L"http://host:80/a@b"},
        {L"http://user@host:80/", L"http://user@host:80/"},
        {L"http://user:pw@host/a@b", L"http://user:<password>@host/a@b"},
        {L"user:pw@host:1", L"user:<password>@host:1"},
        {L"http://user:p@w@host", L"http://user:<password>@host"},
        {L"http://user:p/w@host", L"http://user:<password>@host"},
        {L"http://user:p@w:x/y@host", L"http://user:<password>@host"},
        {L"user:p://w@host", L"user:<password>@host"},
        {L"http://u:p%40w@host", L"http://u:<password>@host"},
        {L"http://hq:8/?uri=http%3A%2F%2Fuser%3apw%40host%2Fa",
            L"http://hq:8/?uri=http%3A%2F%2Fuser%3a<password>%40host%2Fa"},
        {L"http://a:b@c/?u=ftp://d:e@f", L"http://a:<password>@c/?u=ftp://d:<password>@f"},
        {L"http://hq/?uri=user%3Apw%40host", L"http://hq/?uri=user%3A<password>%40host"},
        {L"a=b&c=d", L"a=b&c=d"},
        {L"u:p%40", L"u:<password>%40"},
        {L"%", L"%"},
        {L"", L""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(withoutPasswords(row.url), row.shown);
}

TEST(Credentials, ofAProxyMayHoldAnySeparator)
{
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {
        {L"http://user:1#/?2:@3@host:80", L"http://user:<password>@host:80"},
        {L"user:p://w@host", L"user:<password>@host"},
        {L"a@b:1/2", L"a@b:1/2"},
        {L"http://host:1", L"http://host:1"},
        {L"SEVERITY=1&2", L"SEVERITY=1&2"},
    };
    for (const auto& [text, shown] : rows)
        EXPECT_EQ(withoutProxyPassword(text), shown);
    EXPECT_EQ(withoutProxyPasswords({{"\xC3\xA9:@", {"\xC3\xA9:\xC3\xA9@\xFF", 1}}}),
        nlohmann::json({{"\xC3\xA9:@", {"\xC3\xA9:<password>@\xFF", 1}}}));
}

TEST(Credentials, noHeaderThatLogsInIsShown)
{
    EXPECT_EQ(withoutCredentials(L"Range: 1\r\nAUTHORIZATION: Basic x\r\n y\r\nReferer: http://u:p@h/\r\n\r\n"
                                 L"proxy-authorization:y\nCookie"),
        L"Range: 1\r\nAUTHORIZATION: <hidden>\r\n: <hidden>\r\nReferer: http://u:<password>@h/\r\n\r\n"
        L"proxy-authorization: <hidden>\nCookie: <hidden>");
}
