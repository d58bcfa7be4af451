#include "tarnctl/bundle/redact.h"

#include <gtest/gtest.h>

namespace tarnctl::bundle {
namespace {

TEST(Redact, hidesPasswordsAndNothingElse)
{
    const struct {
        const char* line;
        const char* redacted;
    } rows[] = {
        {"Proxy: http://u:secret@host:1 is used", "Proxy: http://u:<hidden>@host:1 is used"},
        {"{\"value\":\"u:secret@host:1\",\"x\":1}", "{\"value\":\"u:<hidden>@host:1\",\"x\":1}"},
        {"(UA: a, url: https://u:se:cr@et@host/p, host: h)", "(UA: a, url: https://u:<hidden>@host/p, host: h)"},
        {"x?uri=http%3A%2F%2Fu%3Asecret%40host", "x?uri=http%3A<hidden>%40host"},
        {"Proxy-Authorization: Basic secret", "Proxy-Authorization: <hidden>"},
        {"password=secret", "password= <hidden>"},
        {"Using proxy password. PASSWORD = secret", "Using proxy password. PASSWORD = <hidden>"},
        {"{\"proxy_password\": \"secret\"}", "{\"proxy_password\": <hidden>"},
        {"ProxyPwdPlain = secret", "ProxyPwdPlain = <hidden>"},
        {"C:\\r.exe /quiet /password secret", "C:\\r.exe /quiet /password <hidden>"},
        {"r.exe --proxy-passwd \"se cret\"", "r.exe --proxy-passwd <hidden>"},
        {"x?uri=http%3a%2f%2fu%3asecret%40host", "x?uri=http%3a<hidden>%40host"},
        {"http://u:se,cr(et@host:1, next", "http://u:<hidden>@host:1, next"},
        {"http://u:se cret@host:1 next", "http://u:<hidden>@host:1 next"},
        {"http://host:80 and http://host:80/x for a@b", "http://host:80 and http://host:80/x for a@b"},
        {"2026-11-22 06:15:27.334 [0384.0388]  I: Using proxy password.",
            "2026-11-22 06:15:27.334 [0384.0388]  I: Using proxy password."},
        {"http://user@host:80/path and C:\\a@b and 10:00 x@y",
            "http://user@host:80/path and C:<hidden>@b and 10:00 x@y"},
        {"", ""},
    };
    for (const auto& [line, redacted] : rows)
        EXPECT_EQ(redact(line), redacted);
}

} // namespace
} // namespace tarnctl::bundle
