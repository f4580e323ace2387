/*
 * Checks file listing by pattern and the reading of text files, using real files in a temporary
 * folder of the test's own.
 */
#include "framework/core/utils/FileUtils.h"

#include <gmock/gmock.h>

#include "engine/platform/Files.h"

using namespace KW::FileUtils;
using testing::ElementsAre;
using testing::Optional;

TEST(FileUtils, ListsMatchingFilesWithOrWithoutSubFolders) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path& root = folder.Path();
    // The folder deep.png matches *.png by its name, so the first listing also proves that folders
    // are left out. Writing b before a shows that the result is sorted.
    for (const char* name : {"b.png", "a.png", "a.txt", "deep.png/c.png"})
        ASSERT_TRUE(Engine::WriteFileAtomically(root / name, ""));

    EXPECT_THAT(GetFiles(root, "*.png", eSearchOption::TopDirectoryOnly),
                Optional(ElementsAre(root / "a.png", root / "b.png")));
    EXPECT_THAT(GetFiles(root, "c.*", eSearchOption::AllDirectories), Optional(ElementsAre(root / "deep.png/c.png")));
    // A missing folder gives no list at all, which differs from an empty one.
    EXPECT_FALSE(GetFiles(root / "missing", "*", eSearchOption::AllDirectories));
}

TEST(FileUtils, ReadsALocalFileAtOnceAndAMissingOneAsNone) {
    const Engine::TemporaryFolder folder;
    ASSERT_TRUE(Engine::WriteFileAtomically(folder.Path() / "note.txt", "line one\nline two"));
    std::vector<std::optional<std::string>> answers;
    const auto keep = Engine::Callback<std::optional<std::string>>::Unowned(
        [&answers](const std::optional<std::string>& text) { answers.push_back(text); });

    // The callback runs before the call returns, so the answers are compared without waiting.
    ReadAllText((folder.Path() / "note.txt").string(), keep);
    ReadAllText((folder.Path() / "missing.txt").string(), keep);
    EXPECT_THAT(answers, ElementsAre(Optional(std::string("line one\nline two")), std::nullopt));
}
