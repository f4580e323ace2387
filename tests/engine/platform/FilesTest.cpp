/*
 * Exercises whole-file reads and atomic writes, name resolution inside a folder and the check of
 * the data folder, mostly against real files in a temporary folder. Failure comes back as a false
 * or empty result, or as a problem text, not as an exception.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace Engine;
using namespace std::string_literals;

TEST(Files, ReplacesAFileAndLeavesNoDraftBehind) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "new/folder/data";
    // The s suffix keeps the zero byte, which a plain C string would end at.
    const std::string binary = "a\0b"s + std::string(200000, 'x');
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    ASSERT_TRUE(WriteFileAtomically(file, binary));
    EXPECT_EQ(ReadFile(file), binary);

    EXPECT_FALSE(WriteFileAtomically(file.parent_path(), "a folder is in the way"));
    // Exactly three entries may exist: new, new/folder and the data file. A leftover draft would
    // be a fourth.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.Path()), {}), 3);
    EXPECT_FALSE(ReadFile(file.parent_path()));
    EXPECT_FALSE(ReadFile(folder.Path() / "missing"));
}

TEST(Files, ReadsAWholeFileWhetherOrNotItTellsItsSize) {
    const TemporaryFolder folder;
    const fs::path empty = folder.Path() / "empty";
    ASSERT_TRUE(WriteFileAtomically(empty, ""));
    EXPECT_EQ(ReadFile(empty), "");

    // A pipe has no size, and its text comes in pieces that outgrow the first room made for it.
    const fs::path pipe = folder.Path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string text(150000, 'p');
    text.back() = 'q';
    // Opening a pipe blocks until its other end is open as well, so writer and reader need
    // separate threads.
    std::thread writer([&] {
        const int file = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        for (std::size_t written = 0; file >= 0 && written < text.size();) {
            const ssize_t count =
                write(file, text.data() + written, std::min<std::size_t>(10000, text.size() - written));
            if (count <= 0) break;
            written += static_cast<std::size_t>(count);
        }
        if (file >= 0) close(file);
    });
    EXPECT_EQ(ReadFile(pipe), text);
    writer.join();
}

TEST(Files, KeepsOutsideNamesInsideTheirFolder) {
    EXPECT_EQ(ResolveInside("/cache", "cards/a..b.png"), "/cache/cards/a..b.png");
    // The name a/../../up starts inside but climbs out: one step down, then two up.
    for (const std::string& name : {""s, "/etc/passwd"s, ".."s, "../up"s, "a/../../up"s, "a\0b"s}) {
        EXPECT_FALSE(ResolveInside("/cache", name)) << name;
    }
}

TEST(Files, LooksWhetherTheDataFolderTakesFilesAndLeavesNothingThere) {
    // The data folder is shared by the whole process, so the earlier choice is put back at the
    // end.
    const fs::path chosen = DataFolder();
    const TemporaryFolder folder;
    const fs::path data = folder.Path() / "data";
    SetDataFolder(data);
    EXPECT_EQ(DataFolderProblem(), "");
    EXPECT_TRUE(fs::is_empty(data));

    // Removed during a session, it is made again, as a save would make it.
    fs::remove_all(data);
    EXPECT_EQ(DataFolderProblem(), "");
    EXPECT_TRUE(fs::is_empty(data));

    fs::remove_all(data);
    ASSERT_TRUE(WriteFileAtomically(data, "a file in the way"));
    EXPECT_NE(DataFolderProblem(), "");
    SetDataFolder(chosen);
}
