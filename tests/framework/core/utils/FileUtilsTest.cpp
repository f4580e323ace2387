#include "framework/core/utils/FileUtils.h"

#include <gmock/gmock.h>

#include "engine/platform/Files.h"

using namespace KW::FileUtils;
using testing::ElementsAre;
using testing::Optional;

TEST(FileUtils, ListsMatchingFilesWithOrWithoutSubFolders) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path& root = folder.Path();
    for (const char* name : {"b.png", "a.png", "a.txt", "deep.png/c.png"})
        ASSERT_TRUE(Engine::WriteFileAtomically(root / name, ""));

    EXPECT_THAT(GetFiles(root, "*.png", eSearchOption::TopDirectoryOnly),
                Optional(ElementsAre(root / "a.png", root / "b.png")));
    EXPECT_THAT(GetFiles(root, "c.*", eSearchOption::AllDirectories), Optional(ElementsAre(root / "deep.png/c.png")));
    EXPECT_FALSE(GetFiles(root / "missing", "*", eSearchOption::AllDirectories));
}
