/*
 * Calls functions out of shared libraries found by name at run time, and checks the error when a
 * library or function is absent. Each LoadedFunction pairs a library with a symbol name and takes
 * its signature from the template argument.
 */
#include "engine/platform/LoadedLibrary.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <cstdio>

namespace Engine {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// constinit demands compile-time construction, so these globals cannot open a library at start-up.
constinit LoadedLibrary g_zlib("libz.so.1");
constinit LoadedLibrary g_c("libc.so.6");
constinit LoadedLibrary g_missing("libbrim-missing.so.1");

TEST(LoadedLibrary, CallsItsFunctionsAsTheyAreDeclared) {
    const LoadedFunction<decltype(::zlibVersion)> version(g_zlib, "zlibVersion");
    EXPECT_STREQ(version(), ZLIB_VERSION);

    // The arguments after the named ones reach the function as they would in a direct call.
    const LoadedFunction<decltype(::snprintf)> print(g_c, "snprintf");
    char text[32];
    // snprintf returns the length without the closing zero: "7 yards 2.5" has 11 characters.
    EXPECT_EQ(print(text, sizeof text, "%d %s %.1f", 7, "yards", 2.5), 11);
    EXPECT_STREQ(text, "7 yards 2.5");
}

TEST(LoadedLibrary, NamesWhatIsMissingAtTheFirstCall) {
    const LoadedFunction<void()> inMissing(g_missing, "anything");
    const LoadedFunction<void()> missing(g_zlib, "brimNoSuchFunction");
    // The second round shows that a failed lookup is reported again, not just once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            inMissing();
            ADD_FAILURE() << "a missing library was called";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr("libbrim-missing.so.1"), HasSubstr("cannot be loaded")));
        }
        try {
            missing();
            ADD_FAILURE() << "a missing function was called";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr("libz.so.1"), HasSubstr("brimNoSuchFunction")));
        }
    }
}

}  // namespace
}  // namespace Engine
