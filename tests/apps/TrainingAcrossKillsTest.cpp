#include "tests/apps/AcrossKillsTest.h"

namespace {

/// At level 3 the best card of a new player can train: the maximum takes him three levels up on 240 of the player's
/// training points, for 300 of his 5,500 cash, in ten seconds.
constexpr const char* kPickedTraining = R"(server document {"name": "level", "player_id": "100001", "set": {"level": 3}}
restart
wait-screen GameHUBScreen
wait 1
tap Best
wait-screen BrimPlayerCardDialog
wait 1
tap Train
wait-screen TrainPlayerScreen
wait 1
tap Max
wait 0.5
expect-text 300
)";

constexpr const char* kStartedTraining = R"(tap Start
wait-screen BrimPlayerCardDialog
tap CloseButton
wait-screen GameHUBScreen
)";

constexpr const char* kSlots = R"(tap Training
wait-screen TrainPlayerSlotScreen
wait 1
)";

/// A Prime Time card and ten rare mint tokens bought in the exchange store, then the card's mint set up: it takes the
/// ten tokens and 2,000 of the player's 5,500 cash, in ten seconds.
constexpr const char* kPickedMint = R"(tap MenuButton
wait 0.5
drag 1080 300 1080 440 0.5
wait 0.5
tap QuickNavLayer/Exchange
wait-screen ExchangeStoreScreen
wait 1
tap 468 86
wait-screen SpendConfirmationDialog
tap Spend
wait-screen RewardsScreen
wait 4
tap Finish
wait-screen ExchangeStoreScreen
wait 1
tap "Resources"
wait 0.5
tap 468 344
wait-screen SpendConfirmationDialog
tap Spend
wait-screen RewardsScreen
wait 4
tap Finish
wait-screen ExchangeStoreScreen
tap BackButton
wait-screen GameHUBScreen
tap Collection
wait-screen InventoryMarketplaceScreen
wait 1
tap Search
type Wickmont
wait 1
tap 640 400
wait-screen BrimPlayerCardDialog
wait 1
tap Mint
wait-screen TrainPlayerScreen
wait 1
expect-text 20 of 20 mint points
)";

constexpr const char* kStartedMint = R"(tap Start
wait-screen BrimPlayerCardDialog
tap CloseButton
wait-screen InventoryMarketplaceScreen
tap BackButton
wait-screen GameHUBScreen
)";

/// The card that went in is gone and its limited edition is there once.
constexpr const char* kOneWickmont = R"(tap BackButton
wait-screen GameHUBScreen
tap Collection
wait-screen InventoryMarketplaceScreen
wait 1
tap Search
type Wickmont
wait 1
expect-text 1 of 32 cards
)";

using TrainingAcrossKillsTest = AcrossKillsTest;

TEST_F(TrainingAcrossKillsTest, ATrainingIsPaidForOnceWhereverItsStartIsCutShort) {
    const std::string training = std::string(kSlots) + "expect-text 5,200\nexpect-text Levelling up\n";
    KillThenCheck("sent", std::string(kPickedTraining) + Held("startTraining") + "tap Start\nwait 1\n", training);
    KillThenCheck("answered", std::string(kPickedTraining) + kStartedTraining, training);
}

TEST_F(TrainingAcrossKillsTest, ATrainingIsCollectedOnceWhereverTheCollectIsCutShort) {
    const std::string ready = std::string(kPickedTraining) + kStartedTraining + "wait 12\n" + kSlots;
    const std::string collected = std::string(kSlots) +
                                  "expect-text He has his new level.\nexpect-text 5,200\n"
                                  "tap TrainAgain\nwait-screen TrainPlayerScreen\nwait 1\nexpect-text Level 4, up to\n";
    KillThenCheck("collecting", ready + Held("collectTrainingRewards") + "tap CollectNow\nwait 1\n", collected);
    KillThenCheck("collected", ready + "tap CollectNow\nwait 2\nexpect-text He has his new level.\n", collected);
}

TEST_F(TrainingAcrossKillsTest, AMintIsPaidForAndGrantedOnceWhereverItIsCutShort) {
    const std::string minting = std::string(kSlots) + "expect-text 3,500\nexpect-text Minting\n";
    KillThenCheck("mint-sent", std::string(kPickedMint) + Held("startTraining") + "tap Start\nwait 1\n", minting);
    KillThenCheck("mint-answered", std::string(kPickedMint) + kStartedMint, minting);

    const std::string ready = std::string(kPickedMint) + kStartedMint + "wait 12\n" + kSlots;
    const std::string minted =
        std::string(kSlots) + "expect-text Free for a card to train.\nexpect-text 3,500\n" + kOneWickmont;
    KillThenCheck("mint-collecting", ready + Held("collectTrainingRewards") + "tap CollectNow\nwait 1\n", minted);
    KillThenCheck("mint-collected", ready + "tap CollectNow\nwait-screen MintPlayerCardScreen\nwait 1\n", minted);
}

}  // namespace
