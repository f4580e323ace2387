/*
 * Writes small records into temporary folders and reads them back, to pin down when a record
 * reaches its file, what happens when it can't, and which permissions new files and folders get.
 * Write replaces a file and Append adds to its end, and both make the folders they need. An
 * Appender does the same as the free functions but may be used for many records and several paths,
 * so the tests mix the calls on one object.
 */
#include "framework/core/JsonLines.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using Engine::Dictionary;

std::vector<std::string> Messages(const std::filesystem::path& file) {
    std::vector<std::string> messages;
    for (const Dictionary& record : JsonLines::Read(file)) messages.push_back(record.At("message").ToString());
    return messages;
}

TEST(JsonLinesAppender, EachRecordIsInTheFileAsItIsAddedAndOutlivesACrash) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "crashes" / "notes.jsonl";
    JsonLines::Appender appender;
    appender.Write(file, {{{"message", "start"}}});
    appender.Append(file, {{"message", "first"}});
    EXPECT_EQ(Messages(file), (std::vector<std::string>{"start", "first"}));

    // A child that dies at once writes nothing of its own: what it added before is in the file all the same.
    if (const pid_t child = fork(); child == 0) {
        appender.Append(file, {{"message", "last"}});
        // _exit runs no destructors and flushes no buffers, much like a crash. A record still held
        // in memory would be lost here.
        _exit(1);
    } else {
        // Without this wait the parent might read the file before the child has added its record.
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(Messages(file), (std::vector<std::string>{"start", "first", "last"}));

    appender.Write(file, {{{"message", "kept"}}});
    // Write has just replaced the contents. The Appender must carry on in the new file; if it kept
    // adding to the old one, "after" would be missing.
    appender.Append(file, {{"message", "after"}});
    EXPECT_EQ(Messages(file), (std::vector<std::string>{"kept", "after"}));
}

/// Engine clocks, which a test moves on by hand.
class JsonLinesTrouble : public Tests::FrameworkTest {};

TEST_F(JsonLinesTrouble, AFileThatCannotBeWrittenIsWarnedOfOnceUntilItIsWrittenAgainAndAWhileHasPassed) {
    const Engine::TemporaryFolder folder;
    // A file where its folder should be stops every write, whoever runs the test.
    const std::filesystem::path blocked = folder.Path() / "crashes";
    const std::filesystem::path file = blocked / "reports.jsonl";
    // Puts a plain file where the folder belongs. The ASSERT inside leaves only this lambda, not
    // the test.
    const auto block = [&] {
        std::filesystem::remove_all(blocked);
        ASSERT_TRUE(Engine::WriteFileAtomically(blocked, "not a folder"));
    };
    // Clears the way and proves that a write succeeds again, since a new warning needs a
    // successful write as well as enough time.
    const auto unblock = [&] {
        std::filesystem::remove(blocked);
        JsonLines::Append(file, {{"message", "kept"}});
        EXPECT_EQ(Messages(file).back(), "kept");
    };
    block();
    int warnings = 0;
    const Engine::Object hearer;
    Engine::Log::OnMessage().Add(
        &hearer, [&](const Engine::LogMessage& message) { warnings += message.level == Engine::eLogLevel::Warning; });

    JsonLines::Appender appender;
    // Ten writes fail, half through the free function and half through the Appender, and share a
    // single warning.
    for (int record = 0; record < 5; ++record) {
        JsonLines::Append(file, {{"message", "lost"}});
        appender.Append(file, {{"message", "lost"}});
    }
    EXPECT_EQ(warnings, 1);
    // A full disk lets the file be written now and then, in the room that cutting it short freed.
    for (int flap = 0; flap < 5; ++flap) {
        unblock();
        block();
        JsonLines::Append(file, {{"message", "lost"}});
        // The five rounds add up to 300 seconds, and the last failure among them comes 240 seconds
        // after the warning. That is still too soon, although each round had a write that worked.
        Engine::Time::Skip(60);
    }
    EXPECT_EQ(warnings, 1);
    // Brings the time since the first warning to 600 seconds. With one more good write in between,
    // the next failure is warned of again.
    Engine::Time::Skip(5 * 60);
    unblock();
    block();
    JsonLines::Append(file, {{"message", "lost"}});
    EXPECT_EQ(warnings, 2) << "written again, long after the last warning";
    // The listener refers to local variables of this test, so it has to go before they do.
    Engine::Log::OnMessage().Remove(&hearer);
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status{};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // The mask drops the bits for the kind of file and keeps the permissions.
    return status.st_mode & 0777;
}

TEST(JsonLines, AFolderOrFileThatItMakesIsWritableByItsOwnerAloneWhateverTheUmask) {
    const Engine::TemporaryFolder folder;
    // With a umask of 0 the system takes no permission away, so the modes below are those the code
    // itself asks for. The umask belongs to the whole process and is put back before the checks.
    const mode_t before = umask(0);
    JsonLines::Write(folder.Path() / "crashes/reports.jsonl", {{{"message", "a"}}});
    JsonLines::Append(folder.Path() / "push/inbox.jsonl", {{"message", "b"}});
    JsonLines::Appender appender;
    appender.Append(folder.Path() / "crashes/notes/breadcrumbs.jsonl", {{"message", "c"}});
    EXPECT_TRUE(Engine::WriteFileAtomically(folder.Path() / "settings/prefs", "d"));
    umask(before);

    for (const char* made : {"crashes", "push", "crashes/notes", "settings"})
        EXPECT_EQ(ModeOf(folder.Path() / made), 0755u) << made;
    for (const char* made :
         {"crashes/reports.jsonl", "push/inbox.jsonl", "crashes/notes/breadcrumbs.jsonl", "settings/prefs"})
        EXPECT_EQ(ModeOf(folder.Path() / made), 0644u) << made;
    EXPECT_EQ(Messages(folder.Path() / "crashes/reports.jsonl"), std::vector<std::string>{"a"});
}

TEST(JsonLinesAppender, ANewPathIsANewFileAndTheOldOneStaysAsItWas) {
    const Engine::TemporaryFolder folder;
    JsonLines::Appender appender;
    appender.Append(folder.Path() / "a.jsonl", {{"message", "one"}});
    appender.Append(folder.Path() / "b.jsonl", {{"message", "two"}});
    // Returning to the first path must add after "one" and not start that file afresh.
    appender.Append(folder.Path() / "a.jsonl", {{"message", "three"}});
    EXPECT_EQ(Messages(folder.Path() / "a.jsonl"), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(Messages(folder.Path() / "b.jsonl"), (std::vector<std::string>{"two"}));
}

}  // namespace
}  // namespace KW
