/*
 * Checks how lineup edits, card notices and saved teams behave on the client and after a round
 * trip to the server. The first fixture works on cards added by hand through AddCard, and the
 * second uses the team that a new account receives. Edits live in a working lineup until they are
 * committed, and the second fixture logs in again to see what was really stored.
 */
#include "game/playerdata/team/PlayerTeamData.h"

#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

auto Teams() { return PlayerData::GetTeamData(); }

using TeamData = Tests::RosterTest;

TEST_F(TeamData, EditsSurviveASwitchButNotNewDataForTheirLineup) {
    AddCard("a", "QB", 70);
    // Working edits are kept by lineup id, so creating one for "default" must not lose the edit
    // made to "program_saga".
    Teams()->CreateWorkingLineup("program_saga");
    Teams()->WorkingLineup->SetPosition(eRole::qb, 0, "a");
    Teams()->CreateWorkingLineup("default");
    Teams()->WorkingLineup->SetPosition(eRole::qb, 0, "a");

    // New data for "default" replaces the pending edit of that lineup only; the edit of
    // "program_saga" is still there when the test switches back. Until it is committed,
    // PlayerInLineups does not count its card.
    Command("setTeamLineup", R"({"team_id": "default", "qb_0": "b"})");
    EXPECT_TRUE(Teams()->WorkingLineup->HasPlayer("b"));
    Teams()->CreateWorkingLineup("program_saga");
    EXPECT_TRUE(Teams()->WorkingLineup->HasPlayer("a"));
    EXPECT_FALSE(Teams()->PlayerInLineups().contains("a"));

    Teams()->CommitWorkingLineup();
    // The one filled place gives 70 and each of the other twenty counts as 50, so the total is
    // 1070.
    EXPECT_EQ(Teams()->GetLineupPower("program_saga"), 70 + 20 * 50);
    EXPECT_TRUE(Teams()->PlayerInLineups().contains("a"));

    // With no working lineup left, a commit logs one error.
    Teams()->ClearWorkingLineup();
    Teams()->CommitWorkingLineup();
    EXPECT_EQ(TakeLogged("working_lineup_error").size(), 1u);
}

TEST_F(TeamData, NotesWhenAnUnseenCardArrives) {
    const auto card = AddCard("a", "QB", 70);
    EXPECT_TRUE(Teams()->CheckForNewPlayer(*card));
    Teams()->RecordAllSeenPlayers();
    EXPECT_FALSE(Teams()->CheckForNewPlayer(*card));

    // The key is removed first so that its return can be put down to the next card. A changed
    // power under the known id "a" does not bring it back; the new id "b" does.
    KW::PerPlayerPrefs::DeleteKey("roster::inventory_updated");
    AddCard("a", "QB", 71);
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey("roster::inventory_updated"));
    AddCard("b", "QB", 60);
    EXPECT_TRUE(KW::PerPlayerPrefs::HasKey("roster::inventory_updated"));
}

class StoredTeam : public Tests::ModelTest {
protected:
    // Returns whether the server accepted the lineup, so a refusal comes back as false and does
    // not throw.
    bool Save(TeamLineup& lineup) {
        KW::DictWriter writer;
        writer.Serialise("lineup", lineup);
        return Complete(Engine::Make<KW::Server::GenericServerTransactionLogic>(
            "setTeamLineup", writer.GetHashtable(), KW::Server::TransactionLogic::ORDER_DEPENDENT));
    }
};

TEST_F(StoredTeam, ANewAccountFieldsItsBestCardsAndHasSpares) {
    const auto lineup = Teams()->FindLineup("default");
    EXPECT_EQ(lineup->GetAllPlayerItems().size(), 21u);
    EXPECT_GT(Teams()->Roster()->Items().size(), 25u);
    EXPECT_FALSE(Teams()->CanLineupBeImproved("default"));
    EXPECT_THAT(lineup->m_teamPower, testing::AllOf(testing::Gt(1200), testing::Lt(1400)));
    EXPECT_TRUE(RequestsTo("api/synergyUpdated").empty()) << "The client and the server disagree about a power";
}

TEST_F(StoredTeam, ASavedLineupComesBackWithTheServersPower) {
    const auto lineup = Teams()->FindLineup("default")->Clone();
    // An empty place counts as 50. With a total of 1300 and a kicker of 60, the expected power
    // would be 1300 - 60 + 50 = 1290.
    const int power = lineup->m_teamPower - lineup->GetPower(lineup->FindPositionByID("k_0")) + 50;
    lineup->SetPosition(eRole::k, 0, std::nullopt);
    // A false power goes out with the save. The server's own figure must come back, and IsSameAs
    // must still hold although the clone keeps 9999.
    lineup->m_teamPower = 9999;
    ASSERT_TRUE(Save(*lineup));

    LogInAgain();
    EXPECT_TRUE(Teams()->FindLineup("default")->IsSameAs(*lineup));
    EXPECT_EQ(Teams()->GetLineupPower("default"), power);
}

TEST_F(StoredTeam, ALockOutlastsTheSession) {
    // Looks the card up on each call, so the checks after a log-in read the reloaded roster and
    // not an object from the old session.
    const auto firstCard = [] { return Teams()->Roster()->Items().front(); };
    firstCard()->LockItem();
    LogInAgain();
    EXPECT_TRUE(firstCard()->LockedByPlayer());
    // The lock must not cost the stored card its other fields.
    EXPECT_TRUE(firstCard()->Data.Has("body_type"));

    firstCard()->UnlockItem();
    Settle();
    EXPECT_FALSE(firstCard()->LockedByPlayer());
}

TEST_F(StoredTeam, ACardOutOfPositionIsRefused) {
    // Taken before the attempt, to prove that a refused save leaves the stored lineups untouched.
    const Engine::Value before = ServerDocument("lineups");
    const auto lineup = Teams()->FindLineup("default")->Clone();
    lineup->SetPosition(eRole::k, 0, lineup->FindPositionByID("qb_0")->PlayerId);
    EXPECT_FALSE(Save(*lineup));
    EXPECT_EQ(TakeFailedTransactions().size(), 1u);
    EXPECT_EQ(before, ServerDocument("lineups"));
}

}  // namespace
}  // namespace Brim
