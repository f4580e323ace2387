/*
 * Checks the notes that the two watches leave on disk: one written when beats stop coming, and
 * those of earlier runs, which each new CrashWatch collects and Reports returns until they are
 * cleared.
 */
#include <gtest/gtest.h>

#include "engine/platform/CrashWatch.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

TEST(HangWatch, LeavesANoteWhenTheBeatsStop) {
    const TemporaryFolder folder;
    HangWatch watch(folder.Path() / "hang.txt", 0.01);
    watch.SetEnabled(true);
    while (!exists(folder.Path() / "hang.txt")) std::this_thread::yield();
    while (!watch.Beat()) std::this_thread::yield();

    // Switched off before reading, since 0.01 s without a beat is enough to count as a hang.
    watch.SetEnabled(false);
    EXPECT_EQ(ReadFile(folder.Path() / "hang.txt"), "Application not responding\n");
}

TEST(CrashWatch, KeepsTheNotesOfEarlierRunsUntilTheyAreCleared) {
    using namespace std::chrono;
    const std::filesystem::path note = DataFolder() / "crash.txt";
    // The later time is collected first, so finding 10 before 20 below shows that reports are
    // sorted by the note's file time.
    for (const int second : {20, 10}) {
        ASSERT_TRUE(WriteFileAtomically(note, "Crash " + std::to_string(second)));
        std::filesystem::last_write_time(note, file_clock::from_sys(sys_seconds(seconds(second))));
        const CrashWatch watch(note);
        EXPECT_FALSE(exists(note));
    }
    // With no note at the path, this must add no report, so two remain.
    const CrashWatch nothingLeft(note);

    const std::vector<CrashReport> reports = CrashWatch::Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].time, 10);
    EXPECT_EQ(reports[0].text, "Crash 10");
    EXPECT_EQ(reports[1].text, "Crash 20");
    CrashWatch::ClearReports();
    EXPECT_TRUE(CrashWatch::Reports().empty());
}

}  // namespace
}  // namespace Engine
