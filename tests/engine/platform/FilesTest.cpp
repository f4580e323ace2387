#include "engine/platform/Files.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace Engine;
using namespace std::string_literals;

TEST(Files, ReplacesAFileAndLeavesNoDraftBehind) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "new/folder/data";
    const std::string binary = "a\0b"s + std::string(200000, 'x');
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    ASSERT_TRUE(WriteFileAtomically(file, binary));
    EXPECT_EQ(ReadFile(file), binary);

    EXPECT_FALSE(WriteFileAtomically(file.parent_path(), "a folder is in the way"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.Path()), {}), 3);
    EXPECT_FALSE(ReadFile(file.parent_path()));
    EXPECT_FALSE(ReadFile(folder.Path() / "missing"));
}

TEST(Files, KeepsOutsideNamesInsideTheirFolder) {
    EXPECT_EQ(ResolveInside("/cache", "cards/a..b.png"), "/cache/cards/a..b.png");
    for (const std::string& name : {""s, "/etc/passwd"s, ".."s, "../up"s, "a/../../up"s, "a\0b"s}) {
        EXPECT_FALSE(ResolveInside("/cache", name)) << name;
    }
}
