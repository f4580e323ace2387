/*
 * Passes URLs through OpenUrl with a handler that records them, so the list shows which were let
 * through and that their text was unchanged.
 */
#include "engine/platform/OpenUrl.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(OpenUrl, OpensWebAndAppUrlsUnchangedAndNothingElse) {
    std::vector<std::string> opened;
    SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });

    const std::vector<std::string> allowed = {"https://example.test/a?b=$(c);d", "market://details?id=x",
                                              "mailto:help@example.test", "my-app.v2://shop", "files://x"};
    for (const std::string& url : allowed) EXPECT_TRUE(OpenUrl(url)) << url;
    // The scheme is matched whole and in either case: FiLe: is refused, while files: above is
    // allowed.
    for (const char* url : {"", "file:///etc/passwd", "FiLe:notes", " file:///x", "/bin/sh", "example.test/a:b",
                            "--help:me", "c:\\game.exe", "https://a\nb", "https://a\n"}) {
        EXPECT_FALSE(OpenUrl(url)) << url;
    }
    EXPECT_EQ(opened, allowed);
}
