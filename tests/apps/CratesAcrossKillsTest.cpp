/*
 * Kills the game around four steps of a crate's life (the start of its unlock, the paid skip, the
 * opening and the free crate) and checks in a second run that the step counted once. Each test
 * gives `KillThenCheck` two scripts with one shared check: in the first the server's answer is
 * held back, in the second the game gets further before the kill. The scripts build on one
 * another, so a later step first plays the earlier ones.
 */
#include "tests/apps/AcrossKillsTest.h"

namespace {

/// A new player with a silver crate in his first slot, which unlocks in three hours or at once for 30 of his 225
/// gems, and holds 300 cash besides its card, to his 5,500. His free crate holds 150 cash.
constexpr const char* kCrateWon =
    R"(server document {"name": "stadiums", "player_id": "100001", "set": {"crates": [{"id": "crate_silver_tier_1", "item_info": [], "open_ts": 3, "state": "locked", "cost_type": "gems", "cost_amount": 30, "open_start_ts": 0, "open_finish_ts": 0, "crate_type": "silver"}]}}
restart
wait-screen GameHUBScreen
wait 1
)";

constexpr const char* kSlots = R"(tap Crates
wait-screen StadiumCratesSlotScreen
wait 1
)";

constexpr const char* kUnlocking = "tap Unlock\nwait 1\nexpect-text Open now for 30\n";
constexpr const char* kUnlocked = "tap SkipForGems\nwait-screen SpendConfirmationDialog\ntap Spend\nwait 1\n";

using CratesAcrossKillsTest = AcrossKillsTest;

TEST_F(CratesAcrossKillsTest, AnUnlockStartsOnceWhereverItIsCutShort) {
    const std::string unlocking = std::string(kSlots) + "expect-text Open now for 30\n";
    const std::string picked = std::string(kCrateWon) + kSlots;
    // The delay has to stand before the tap, or the answer could reach the game before the kill.
    KillThenCheck("starting", picked + Held("startUnlockingCrate") + "tap Unlock\nwait 1\n", unlocking);
    KillThenCheck("started", picked + kUnlocking, unlocking);
}

TEST_F(CratesAcrossKillsTest, ASkippedWaitIsPaidForOnceWhereverItIsCutShort) {
    // 225 gems less 30 leave 195; paying twice would leave 165.
    const std::string unlocked = std::string(kSlots) + "expect-text Ready to open\nexpect-text 195\n";
    const std::string unlocking = std::string(kCrateWon) + kSlots + kUnlocking;
    KillThenCheck("skipping", unlocking + Held("unlockCrate") + kUnlocked, unlocked);
    KillThenCheck("skipped", unlocking + kUnlocked + "expect-text Ready to open\n", unlocked);
}

TEST_F(CratesAcrossKillsTest, ACrateOpensOnceWhereverItsOpeningIsCutShort) {
    // The slot count is read on the hub, before `kSlots` leaves it. 5,500 and the crate's 300 make
    // 5,800; a second payout would show 6,100.
    const std::string emptied = std::string("expect-text Crates 0/4\n") + kSlots + "expect-text 5,800\n";
    const std::string unlocked = std::string(kCrateWon) + kSlots + kUnlocking + kUnlocked;
    KillThenCheck("opening", unlocked + Held("openCrate") + "tap Open\nwait 2\n", emptied);
    KillThenCheck("opened", unlocked + "tap Open\nwait-screen RevealFootballPackScreen\nwait 3\n", emptied);
}

TEST_F(CratesAcrossKillsTest, AFreeCrateIsCollectedOnceWhereverItIsCutShort) {
    // 5,500 and 150 make 5,650; collected twice, it would be 5,800.
    const std::string collected = std::string(kSlots) + "expect-text Next free crate in\nexpect-text 5,650\n";
    const std::string slots = std::string(kCrateWon) + kSlots;
    KillThenCheck("collecting", slots + Held("collectFreeCrate") + "tap CollectFree\nwait 1\n", collected);
    KillThenCheck("collected", slots + "tap CollectFree\nwait-screen RevealFootballPackScreen\nwait 3\n", collected);
}

}  // namespace
