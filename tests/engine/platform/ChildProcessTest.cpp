/*
 * Starts real shells and checks what the parent sees of them: their output line by line, their end
 * and the processor time they used. Reads and waits are bounded by kPatience, in seconds, so a
 * child that hangs fails a test instead of blocking it.
 */
#include "engine/platform/ChildProcess.h"
#include "tests/support/engine/Required.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace Engine {
namespace {

constexpr double kPatience = 30;

TEST(ChildProcess, GetsItsArgumentsAndEnvironmentAndIsReadLineByLine) {
    // With -c, the shell takes the next argument as $0, so "a b" must arrive as one argument with
    // its space.
    ChildProcess child("/bin/sh", {"-c", "echo \"$0\"; echo $GREETING", "a b"}, {"GREETING=hello"});
    EXPECT_EQ(child.ReadLine(kPatience), "a b");
    EXPECT_EQ(child.ReadLine(kPatience), "hello");
    EXPECT_EQ(child.ReadLine(kPatience), std::nullopt);

    EXPECT_EQ(ChildProcess("/no/such/program", {}).ReadLine(kPatience), std::nullopt);
}

TEST(ChildProcess, EndsWithItsObject) {
    int id = 0;
    {
        // exec keeps the process id, so the number printed by the shell is also that of the sleep.
        ChildProcess child("/bin/sh", {"-c", "echo $$; exec sleep 600"});
        id = std::stoi(Tests::Required(child.ReadLine(kPatience), "the child's id"));
        // Signal 0 is not delivered; it only tells whether the process exists. An ended child that
        // nobody has waited for would still count as existing.
        EXPECT_EQ(kill(id, 0), 0);
    }
    EXPECT_NE(kill(id, 0), 0);
}

TEST(ChildProcess, DiesWithAParentThatNeverStopsIt) {
    std::optional<ChildProcess> child;
    ChildProcess* started = nullptr;
    // The starting thread ends while the child object lives on, so the destructor cannot be what
    // stops the child.
    std::thread([&] {
        started = &child.emplace(
            "/bin/bash", std::vector<std::string>{"-c", "echo up; while ((SECONDS < 20)); do :; done; echo survived"});
        EXPECT_EQ(started->ReadLine(kPatience), "up");
    }).join();
    ASSERT_NE(started, nullptr);
    // A surviving child would print its line after about 20 s, within the patience of 30, so no
    // line means that it ended.
    EXPECT_EQ(started->ReadLine(kPatience), std::nullopt);
}

bool EndsInTime(ChildProcess& child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
    while (!child.HasEnded())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

TEST(ChildProcess, CountsTheProcessorTimeOfItselfAndOfTheProgramsThatItWaitedFor) {
    // About 0.15 s of work, done by the child, or by a program of its own that it waits for; a sleep is wall time only.
    const std::string work = "i=0; while ((i < 200000)); do ((i++)); done";
    struct Case {
        std::string script;
        double least;
        double most;
    };
    // The trailing "true" keeps bash from replacing itself with the inner program, which therefore
    // stays a child that it waits for.
    for (const auto& [script, least, most] :
         {Case{work, 0.05, 30}, Case{"bash -c '" + work + "'; true", 0.05, 30}, Case{"sleep 0.3", 0, 0.05}}) {
        ChildProcess child("/bin/bash", {"-c", script});
        EXPECT_EQ(child.ProcessorSeconds(), 0) << script;
        EXPECT_EQ(child.ReadLine(kPatience), std::nullopt);
        // The output can close shortly before the process ends, so the status and time are read
        // only after this.
        ASSERT_TRUE(EndsInTime(child)) << script;
        EXPECT_EQ(child.ExitStatus(), 0) << script;
        EXPECT_GE(child.ProcessorSeconds(), least) << script;
        EXPECT_LE(child.ProcessorSeconds(), most) << script;
    }
}

}  // namespace
}  // namespace Engine
