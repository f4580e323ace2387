/*
 * Records banks, scores and wipes for both sides in one ledger and checks the points and drive
 * number stored with each.
 */
#include "game/match/rules/PointHistory.h"

#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using Ledger = EngineTest;

TEST_F(Ledger, AWipeTakesWhatWasScoredSinceTheLastBankAndEventsKnowTheirDrive) {
    const auto ledger = Engine::Make<Brim::PointHistory>();
    EXPECT_TRUE(ledger->AreAllEventsSeen());
    ledger->StartDrive(true);
    ledger->AddScoreEvent(true, "", 2, nullptr, 0, 0);
    ledger->AddBankEvent(true, "", 6, nullptr, 0, 0);
    ledger->EndDrive(true);
    // Nothing was scored since the bank and no drive is open, so this stores 0 points and drive
    // -1.
    ledger->AddWipeEvent(true, "", nullptr, 0, 0);
    ledger->StartDrive(true);
    ledger->AddScoreEvent(true, "", 3, nullptr, 0, 0);
    ledger->AddScoreEvent(false, "", 50, nullptr, 0, 0);
    ledger->AddScoreEvent(true, "", 7, nullptr, 0, 0);
    // Takes back 3 + 7 = 10; the opponent's 50 does not count.
    ledger->AddWipeEvent(true, "", nullptr, 0, 0);

    std::vector<std::pair<int, int>> pointsAndDrives;
    for (const auto& event : ledger->PlayerEvents()) pointsAndDrives.emplace_back(event.m_points, event.m_driveIndex);
    EXPECT_EQ(pointsAndDrives, (decltype(pointsAndDrives){{2, 1}, {6, 1}, {0, -1}, {3, 2}, {7, 2}, {-10, 2}}));

    // The player's six are seen, the opponent's one is not.
    ledger->PlayerEventsSeen = 6;
    EXPECT_FALSE(ledger->AreAllEventsSeen());
    ledger->OpponentEventsSeen = 1;
    EXPECT_TRUE(ledger->AreAllEventsSeen());
}

}  // namespace
}  // namespace Tests
