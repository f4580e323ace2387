/*
 * Checks how LineFiles appends lines to a file on disk: when a full file is set aside, how a
 * failed write affects the next one, and which permissions new files get. Each test has its own
 * temporary folder and reads the files back right after Append, so a line still held in memory
 * would show up as missing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/Files.h"
#include "localserver/store/LineFiles.h"

namespace Brim::LocalServer {
namespace {

TEST(LineFiles, AddEachLineAtOnceAndSetAFullFileAsideBeforeTheNextLine) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "events.jsonl";
    const std::filesystem::path old = folder.Path() / "events.jsonl.old";
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "kept\n"));

    LineFiles lines;
    // The size before the write decides: 5 bytes are under the limit of 6, so "a" still goes in
    // and makes 7, and the next line finds the file full.
    ASSERT_TRUE(lines.Append(file, "a", 6));
    EXPECT_EQ(Engine::ReadFile(file), "kept\na\n") << "on disk before the next line";
    ASSERT_TRUE(lines.Append(file, "b", 6));
    EXPECT_EQ(Engine::ReadFile(old), "kept\na\n");
    EXPECT_EQ(Engine::ReadFile(file), "b\n");

    // Another server on the same folder finds the file's size on disk.
    LineFiles later;
    ASSERT_TRUE(later.Append(file, "c", 1));
    // The earlier .old file is replaced, not added to.
    EXPECT_EQ(Engine::ReadFile(old), "b\n");
    EXPECT_EQ(Engine::ReadFile(file), "c\n");
}

TEST(LineFiles, AFileThatCannotBeWrittenIsTriedAgainAtTheNextLine) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "later" / "events.jsonl";
    LineFiles lines;
    EXPECT_FALSE(lines.Append(file, "lost", 100));
    std::filesystem::create_directory(file.parent_path());
    // The same object has to recover by itself, and the line that failed is not written late.
    EXPECT_TRUE(lines.Append(file, "kept", 100));
    EXPECT_EQ(Engine::ReadFile(file), "kept\n");
}

TEST(LineFiles, AreMadeReadableByOthersButWritableByTheServerAloneWhateverTheUmask) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "events.jsonl";
    // The umask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    const mode_t before = umask(0);
    LineFiles lines;
    // With a limit of 1 the second line sets the first file aside, so both names exist below.
    const bool added = lines.Append(file, "a", 1) && lines.Append(file, "b", 1);
    umask(before);
    ASSERT_TRUE(added);
    using std::filesystem::perms;
    for (const std::filesystem::path& made : {file, folder.Path() / "events.jsonl.old"})
        EXPECT_EQ(std::filesystem::status(made).permissions(),
                  perms::owner_read | perms::owner_write | perms::group_read | perms::others_read)
            << made;
}

}  // namespace
}  // namespace Brim::LocalServer
