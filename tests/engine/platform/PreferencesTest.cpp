/*
 * Checks that preferences and protected values survive a restart, and what happens to their files
 * when they are damaged, unreadable or cannot be written. The fixture imitates a restart by
 * resetting the engine's globals and pointing them at the same temporary folder, so only what
 * reached the disk is seen again. A shared counter gathers the errors logged along the way.
 */
#include "engine/platform/Preferences.h"

#include <gmock/gmock.h>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/ProtectedStore.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

class PreferencesTest : public testing::Test {
protected:
    PreferencesTest() { Restart(); }

    // The reset comes first because the data folder and the log listener are set anew after it.
    // Errors are counted across restarts, not from zero.
    void Restart() {
        ResetGlobals();
        SetDataFolder(m_folder.Path());
        Log::OnMessage().Add(Callback<LogMessage>::Unowned(
            [errors = m_errors](const LogMessage& message) { *errors += message.level == eLogLevel::Error; }));
    }

    fs::path PathOf(const char* name) const { return m_folder.Path() / name; }

    TemporaryFolder m_folder;
    std::shared_ptr<int> m_errors = std::make_shared<int>();
};

}  // namespace

TEST_F(PreferencesTest, KeepsEachKindOfValueOverARestart) {
    Preferences::SetInt("whole", -7);
    // A whole-numbered float has to come back as a float; read as an int it yields the fallback 9
    // below.
    Preferences::SetFloat("real", 2.0f);
    Preferences::SetFloat("small", 1e-5f);
    Preferences::SetString("text", "Zoë \"1\"\n");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    ASSERT_TRUE(Preferences::Save());

    Restart();
    EXPECT_THAT(Preferences::Keys(), testing::ElementsAre("real", "small", "text", "whole"));
    EXPECT_EQ(Preferences::GetInt("whole"), -7);
    EXPECT_EQ(Preferences::GetFloat("real"), 2.0f);
    EXPECT_EQ(Preferences::GetFloat("small"), 1e-5f);
    EXPECT_EQ(Preferences::GetString("text"), "Zoë \"1\"\n");
    EXPECT_EQ(Preferences::GetInt("real", 9), 9) << "another kind gives the fallback";
    EXPECT_EQ(*m_errors, 0);
}

TEST_F(PreferencesTest, ReplacesTheFileRatherThanWritingIntoIt) {
    Preferences::SetInt("run", 1);
    Preferences::Save();
    // A hard link is a second name for the same file. Writing in place would change both names;
    // replacing leaves this one with run 1.
    fs::create_hard_link(PathOf("preferences.json"), PathOf("earlier"));
    Preferences::SetInt("run", 2);
    Preferences::Save();
    EXPECT_EQ(ReadFile(PathOf("earlier")), R"({"run":1})");
    EXPECT_EQ(ReadFile(PathOf("preferences.json")), R"({"run":2})");
}

TEST_F(PreferencesTest, SetsEveryCorruptFileAside) {
    // The first text is cut off inside a string; the second is valid JSON, but a list is no kind
    // of value kept here.
    for (const char* damaged : {R"({"cut":"of)", R"({"list":[]})"}) {
        ASSERT_TRUE(WriteFileAtomically(PathOf("preferences.json"), damaged));
        Restart();
        EXPECT_TRUE(Preferences::Keys().empty());
        Preferences::SetInt("fresh", 1);
        EXPECT_TRUE(Preferences::Save());
    }
    EXPECT_EQ(*m_errors, 2);
    EXPECT_EQ(ReadFile(PathOf("preferences.json.corrupt")), R"({"cut":"of)");
    // The number keeps the second damaged file from overwriting the first.
    EXPECT_EQ(ReadFile(PathOf("preferences.json.2.corrupt")), R"({"list":[]})");
}

TEST_F(PreferencesTest, NeverSetsAsideNorReplacesAFileThatCannotBeRead) {
    // A folder where the file should be cannot be read, whoever runs the test.
    fs::create_directories(PathOf("credentials.json") / "account");
    Restart();
    EXPECT_FALSE(ProtectedStore::Get("key"));
    EXPECT_FALSE(ProtectedStore::Set("key", "another account"));
    EXPECT_EQ(*m_errors, 2);
    EXPECT_TRUE(fs::exists(PathOf("credentials.json") / "account"));
    EXPECT_FALSE(fs::exists(PathOf("credentials.json.corrupt")));
}

TEST_F(PreferencesTest, ReportsAFailedSaveOnceAndTriesAgain) {
    Preferences::SetInt("kept", 1);
    // A folder under the file's name makes the save fail until it is removed.
    fs::create_directory(PathOf("preferences.json"));
    EXPECT_FALSE(Preferences::Save());
    Preferences::SetInt("kept", 2);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(*m_errors, 1);

    fs::remove(PathOf("preferences.json"));
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetInt("kept", 3);
    fs::remove(PathOf("preferences.json"));
    fs::create_directory(PathOf("preferences.json"));
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(*m_errors, 2) << "again, once it has saved since";
    fs::remove(PathOf("preferences.json"));
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetInt("kept"), 3);
}

TEST_F(PreferencesTest, WritesSecretsAtOnceForTheirOwnerOnly) {
    // No Save follows: Set has to write the file itself, before the restart.
    ASSERT_TRUE(ProtectedStore::Set("key", "secret"));
    EXPECT_EQ(fs::status(PathOf("credentials.json")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    Restart();
    EXPECT_EQ(ProtectedStore::Get("key"), "secret");

    ProtectedStore::Delete("key");
    Restart();
    EXPECT_FALSE(ProtectedStore::Get("key"));
}
