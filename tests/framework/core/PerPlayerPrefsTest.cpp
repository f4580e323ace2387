/*
 * Checks the layer that stores preferences separately for each player on top of the engine's
 * shared ones. SignIn picks the player and the clock, and later calls work on that player's keys.
 * The tests also write or read the engine's preferences directly, to pin down the key formats and
 * the order in which older ones are tried.
 */
#include "framework/core/PerPlayerPrefs.h"

#include "engine/platform/Culture.h"
#include "engine/platform/Preferences.h"
#include "tests/support/engine/Required.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW::PerPlayerPrefs {
namespace {

namespace Preferences = Engine::Preferences;
using PerPlayerPrefsTest = Tests::FrameworkTest;

// The clock stands still at the given second, so a test moves time on by signing in again.
void SignIn(const std::string& player, double now = 1000) {
    Init(player, [now] { return now; });
}

TEST_F(PerPlayerPrefsTest, KeepsPlayersApartAndFallsBackOnOlderKeys) {
    // Nobody has signed in yet, so the value is dropped instead of landing under a shared key.
    SetInt("k", 9);
    EXPECT_TRUE(Preferences::Keys().empty());

    Preferences::SetInt("k", 1);
    Preferences::SetInt("k:p", 2);
    SignIn("p");
    EXPECT_FALSE(HasKey("k"));
    SetInt("k", 3);
    EXPECT_EQ(Preferences::GetInt("p:k"), 3);
    SignIn("q");
    EXPECT_EQ(GetInt("k"), 1);

    SignIn("p");
    // Each DeleteKey removes just the entry that the last read found, uncovering the next: p:k
    // holds 3, k:p holds 2, the shared k holds 1, and then the default 0 is left.
    for (const int expected : {3, 2, 1, 0}) {
        EXPECT_EQ(GetInt("k"), expected);
        DeleteKey("k");
    }
}

TEST_F(PerPlayerPrefsTest, ValuesExpireAtALaterSignIn) {
    SignIn("p");
    SetString("brief", "v", 60);
    SetString("kept", "v", 60);
    // Writing again without a lifetime cancels the earlier one. The brief value, set at 1000 for
    // 60 seconds, is there at 1059 and gone at 1061.
    SetString("kept", "v");
    Save();

    RestartEngine();
    SignIn("p", 1059);
    EXPECT_TRUE(HasKey("brief"));
    Save();
    SignIn("p", 1061);
    EXPECT_FALSE(HasKey("brief"));
    EXPECT_TRUE(HasKey("kept"));
}

TEST_F(PerPlayerPrefsTest, DoublesSurviveAChangeOfLocale) {
    SignIn("p");
    // German writes a decimal comma, so a conversion that followed the current culture would store
    // different text.
    Engine::Culture::SetCurrent(Tests::Required(Engine::Culture::Find("de-DE"), "the de-DE culture"));
    SetDouble("time", 1700000000.125);
    EXPECT_EQ(GetString("time"), "1700000000.125");
    EXPECT_EQ(GetDouble("time"), 1700000000.125);
    EXPECT_EQ(GetDouble("missing", 4), 4);
    SetString("time", "1,5");
    EXPECT_EQ(GetDouble("time"), 1.5);
    SetString("time", "soon");
    EXPECT_THROW(GetDouble("time"), std::runtime_error);
}

TEST_F(PerPlayerPrefsTest, ListsKeepEmptyItems) {
    SignIn("p");
    const std::vector<std::string> stored{"a", "", "b"};
    SetStringList("list", stored);
    std::vector<std::string> read{"old"};
    EXPECT_TRUE(GetStringList("list", read));
    // A missing key returns false and leaves the output as it was, which the next line relies on.
    EXPECT_FALSE(GetStringList("missing", read));
    EXPECT_EQ(read, stored);
}

}  // namespace
}  // namespace KW::PerPlayerPrefs
