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

    watch.SetEnabled(false);
    EXPECT_EQ(ReadFile(folder.Path() / "hang.txt"), "Application not responding\n");
}

}  // namespace
}  // namespace Engine
