#include "engine/platform/ChildProcess.h"
#include "tests/support/engine/Required.h"

#include <csignal>
#include <thread>

namespace Engine {
namespace {

constexpr double kPatience = 30;

TEST(ChildProcess, GetsItsArgumentsAndEnvironmentAndIsReadLineByLine) {
    ChildProcess child("/bin/sh", {"-c", "echo \"$0\"; echo $GREETING", "a b"}, {"GREETING=hello"});
    EXPECT_EQ(child.ReadLine(kPatience), "a b");
    EXPECT_EQ(child.ReadLine(kPatience), "hello");
    EXPECT_EQ(child.ReadLine(kPatience), std::nullopt);

    EXPECT_EQ(ChildProcess("/no/such/program", {}).ReadLine(kPatience), std::nullopt);
}

TEST(ChildProcess, EndsWithItsObject) {
    int id = 0;
    {
        ChildProcess child("/bin/sh", {"-c", "echo $$; exec sleep 600"});
        id = std::stoi(Tests::Required(child.ReadLine(kPatience), "the child's id"));
        EXPECT_EQ(kill(id, 0), 0);
    }
    EXPECT_NE(kill(id, 0), 0);
}

TEST(ChildProcess, DiesWithAParentThatNeverStopsIt) {
    std::optional<ChildProcess> child;
    ChildProcess* started = nullptr;
    std::thread([&] {
        started = &child.emplace(
            "/bin/bash", std::vector<std::string>{"-c", "echo up; while ((SECONDS < 20)); do :; done; echo survived"});
        EXPECT_EQ(started->ReadLine(kPatience), "up");
    }).join();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->ReadLine(kPatience), std::nullopt);
}

}  // namespace
}  // namespace Engine
