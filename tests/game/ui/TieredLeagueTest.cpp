/*
 * Drives the tiered league's client code against a test server and checks the standings list, the
 * revenge flag on match requests and the failures of opening a reward crate. League data enters as
 * a client command or through transactions, lands in the player data that League() returns, and is
 * read from there by the standings builder and the row widget. Widgets are judged largely by the
 * requests they send, so Settle() has to run between an action and the look at its requests.
 * Errors that a test provokes are collected and counted with TakeErrors.
 */
#include "engine/core/Json.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/ui/modes/matchup/MatchStart.h"
#include "game/ui/modes/tieredleague/TieredLeagueRewardsScreen.h"
#include "game/ui/modes/tieredleague/TieredLeagueScreen.h"
#include "game/ui/modes/tieredleague/TieredLeagueStandings.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/social/MailboxScreen.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using KW::Frontend::UIDataDictionary;
using KW::Server::GenericServerTransactionLogic;

// Adds no fields: the helpers work on the client's shared player data, so a table or a revenge
// offer brought in by one helper is what the next one sees within the same test.
class TieredLeague : public ClientTest {
protected:
    static Handle<PlayerTieredLeagueData> League() { return PlayerData::GetTieredLeagueData(); }

    /// A table of rows at these ranks, the player's being the last, with these zones.
    void ServeTable(const std::vector<int>& ranks, const Dictionary& tierData) {
        // The containers are declared const and still filled, because Add and Set work on const
        // objects.
        const List scores;
        for (int index = 0; index < std::ssize(ranks); ++index) {
            const bool isPlayer = index + 1 == std::ssize(ranks);
            // Points follow from the rank: rank 0 has 1000, rank 1 has 990, rank 5 has 950. The
            // qualifying score of a case has to be chosen with this in mind.
            scores.Add(Dictionary{{"entrant_id", isPlayer ? Player()->PlayerId() : fmt::format("rival_{}", index)},
                                  {"n", "Rival"},
                                  {"score", 1000 - ranks[index] * 10},
                                  {"rank", ranks[index]}});
        }
        // One hour ahead on the synced clock, so the season has not finished when the table is
        // read.
        const double finish = KW::SyncedTime::GetCurrentTimeInSeconds() + 3600;
        const Dictionary tier{{"tier", 1}, {"num_tiers", 5}};
        // Applied after the defaults, so a case can replace the tier number as well as add its
        // zones.
        for (const auto& [key, value] : tierData) tier.Set(key, value);
        // The entrant's rank is taken from the last element, so ranks must not be empty.
        const Dictionary league{{"season_data", Dictionary{{"season", 7}, {"finish_ts", finish}}},
                                {"tier_data", tier},
                                {"entrant", Dictionary{{"rank", ranks.back()}, {"score", 0}}},
                                {"scores", scores},
                                {"opponents", List()}};
        // Goes in as JSON text through the command dispatcher, so the parsing into player data is
        // covered as well as the list built from it.
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setTieredLeague",
                                                                                  Json::Write(league), nullptr);
    }

    // Reduces the list to one word per entry so that it can be compared at once. The "type" field
    // wins where there is one; otherwise the entry must have "item_type".
    static std::vector<std::string> EntryTypes(const TieredLeagueStandings& standings) {
        std::vector<std::string> types;
        for (const Value& entry : standings.entries) {
            const Dictionary& fields = entry.AsDictionary();
            types.push_back(fields.Has("type") ? fields.At("type").AsText() : fields.At("item_type").AsText());
        }
        return types;
    }

    // Runs one transaction to its end, so calls in a row reach the server in that order. A failed
    // ASSERT_TRUE leaves only this helper: the calling test carries on.
    void Play(const std::string& handlerId, const Dictionary& fields) {
        ASSERT_TRUE(Complete(
            Make<GenericServerTransactionLogic>(handlerId, fields, GenericServerTransactionLogic::ORDER_DEPENDENT)));
    }

    /// Loses a match against the rival through the requests that the match-up and the match send.
    void Lose(const std::string& rival, bool isRevenge) {
        // A request writes its common fields into the dictionary that it is given.
        const auto fields = [&] {
            return Dictionary{{"opponent_id", rival}, {"is_revenge", isRevenge}, {"fuel", 0.0}};
        };
        // The revenge flag travels with the set-up and the start only. The finish names the
        // opponent and the score, and 3 against 17 is what makes it a loss.
        Play("setupTieredLeagueMatch", fields());
        Play("startTieredLeagueMatch", fields());
        Play("finishTieredLeagueMatch",
             {{"opponent_id", rival}, {"player_score", 3}, {"opponent_score", 17}, {"forfeit", false}});
    }

    // Gives null when the table has no row for that id.
    Ref<PlayerTieredLeagueData::Score> Row(const std::string& entrantId) {
        for (const auto& row : League()->Scores())
            if (row->m_entrantId == entrantId) return row;
        return nullptr;
    }

    /// Challenges the row from the table, and gives whether the set-up asked for the revenge.
    bool ChallengeIsRevenge(const std::string& entrantId) {
        // The row widget needs no screen around it here: it gets its row through OnInitItem and
        // the click is called directly.
        const auto item = InstantiateXml("<Object><TieredLeagueScoreItem/><UIDataDictionary/></Object>");
        item->GetComponent<TieredLeagueScoreItem>()->OnInitItem(0, Value(Row(entrantId)));
        item->GetComponent<TieredLeagueScoreItem>()->OnPlayClicked();
        Settle();
        // The latest request is the one read, since the list can also hold set-ups from earlier in
        // the test. With none at all the answer is false.
        const auto setUps = RequestsTo("api/setupTieredLeagueMatch");
        return !setUps.empty() && setUps.back().fields.At("is_revenge").ToBool();
    }
};

// The player is last in each table, which makes the expected indexes easy to derive: in the first
// case he is row 4 of the five rows, but entry 7 of the eight entries once markers are counted.
TEST_F(TieredLeague, TheStandingsMarkGapsInTheRanksAndTheZones) {
    struct Case {
        std::vector<int> ranks;
        Dictionary tierData;
        std::string promotionType;
        std::vector<std::string> entries;
    };
    // In the first case the promotion marker follows rank 1, the jump from 2 to 5 gives a
    // separator, and the demotion marker comes before rank 5. In the second the table begins at
    // rank 3, so a separator leads, and a promotion rank of -1 gives no marker. The spelling
    // "seperator" is the value compared, so it has to match the builder's.
    const Case cases[] = {
        {{0, 1, 2, 5, 6},
         {{"promotion_rank", 1}, {"demotion_rank", 5}, {"qualifying_score", 0}},
         "RANK",
         {"score", "score", "PromotionRank", "score", "seperator", "DemotionRank", "score", "score"}},
        {{3, 4},
         {{"promotion_rank", -1}, {"demotion_rank", 4}, {"qualifying_score", 0}},
         "RANK_DOWN_ONLY",
         {"seperator", "score", "DemotionRank", "score"}},
        // Rows of 1000 and 990 points reach a qualifying score of 995 or not; nobody is relegated then.
        {{0, 1},
         {{"promotion_rank", 3}, {"demotion_rank", -1}, {"qualifying_score", 995}},
         "SCORE",
         {"score", "PromotionScore", "score"}},
    };
    for (const Case& c : cases) {
        // Each case serves a new table over the previous one, and the dictionary is new too, so no
        // value from an earlier case can satisfy the checks.
        ServeTable(c.ranks, c.tierData);
        const auto dd = InstantiateXml("<Object><UIDataDictionary/></Object>")->GetComponent<UIDataDictionary>();
        const TieredLeagueStandings standings = TieredLeagueStandings::Build(*League(), *dd);
        EXPECT_EQ(EntryTypes(standings), c.entries) << c.promotionType;
        EXPECT_EQ(dd->GetString("promotion_type"), c.promotionType);
        EXPECT_EQ(dd->GetInt("scroll_index"), std::ssize(c.ranks) - 1) << "the player's row among the rows only";
        EXPECT_EQ(standings.playerIndex, std::ssize(c.entries) - 1);
    }
}

// The set-up decides whether a match is the revenge, and the start keeps that: a rival whose revenge is over is an
// ordinary opponent again, even though he is still the rival of the offer.
TEST_F(TieredLeague, ARivalIsChallengedAsTheRevengeOnlyUntilTheRevengeIsPlayed) {
    // An ordinary loss is what creates the offer: the winner becomes the opponent of the revenge.
    Lose("rival_4", false);
    ASSERT_EQ(League()->Revenge().m_opponentId, "rival_4");
    EXPECT_TRUE(ChallengeIsRevenge("rival_4"));

    // The revenge is lost as well, yet it counts as played, so m_matchPlayed depends on the match
    // being over and not on winning it.
    Lose("rival_4", true);
    ASSERT_TRUE(League()->Revenge().m_matchPlayed);
    EXPECT_FALSE(ChallengeIsRevenge("rival_4"));
    // Relies on the click made by the challenge just above, which chose the opponent. The last
    // start request is then the ordinary one, while the one sent by Lose before it carried true.
    EXPECT_TRUE(AnnounceMatchStart(eGameMode::TIERED_LEAGUE));
    Settle();
    EXPECT_FALSE(RequestsTo("api/startTieredLeagueMatch").back().fields.At("is_revenge").ToBool());
    EXPECT_TRUE(TakeFailedTransactions().empty()) << "the server took the ordinary match";
}

TEST_F(TieredLeague, AMatchWithNoChosenOpponentIsNotStarted) {
    // Both fields are cleared by hand so that the refusal comes from the missing opponent and not
    // from state left by the set-up of the fixture.
    League()->SelectedOpponent = nullptr;
    League()->IsPlayingRevengeMatch = false;
    EXPECT_FALSE(AnnounceMatchStart(eGameMode::TIERED_LEAGUE));
    EXPECT_EQ(TakeErrors("No tiered league opponent is selected"), 1);
    // Pending work is run before looking, since a request still waiting would otherwise go
    // unnoticed.
    Settle();
    EXPECT_TRUE(RequestsTo("api/startTieredLeagueMatch").empty());
}

// Every way in which the crate's road can fail ends with the spinner gone and a sentence, and opens nothing.
TEST_F(TieredLeague, ACrateThatCannotBeOpenedSaysSoAndLeavesNoSpinner) {
    const Dictionary mail{
        {"tag", "tiered_league_rewards:7"},
        {"screen_id", "TieredLeagueRewardsScreen"},
        {"locations", List{"inbox"}},
        {"data", Dictionary{{"type", "promoted"}}},
        {"rewards", Dictionary{{"items", List{Dictionary{{"type", "crate"}, {"id", "league_crate_gold"}}}}}}};
    // Puts the mail into the client's mailbox directly, which is how the client can hold one that
    // the server lacks.
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "SetMail", Json::Write(Dictionary{{"mail", List{mail}}}), nullptr);
    const auto page = InstantiateXml("<Object><TieredLeagueRewardsScreen/><UIDataDictionary/></Object>");
    // The page receives its mail through the mailbox interface, and the two values checked next
    // come from the mail's data type and its first reward item.
    page->GetComponent<KW::Frontend::IMailboxDataHandler>()->InitMailData(
        PlayerData::GetMailbox()->GetMailWithTag("tiered_league_rewards:7", false));
    EXPECT_EQ(page->GetComponent<UIDataDictionary>()->GetString("reward_type"), "promoted");
    EXPECT_EQ(page->GetComponent<UIDataDictionary>()->GetString("top_reward_id"), "league_crate_gold");

    struct Case {
        const char* handler;
        Dictionary reply;
        const char* error;
    };
    // The server does not know this mail; then it says there is none to open; then the crate's record is missing or
    // malformed. Each scripted answer stays for the cases after it.
    const Case cases[] = {{"", {}, "League reward mail not found"},
                          {"updateMail", {{"status", "NO_MAIL"}}, "League reward mail was not opened"},
                          {"getPackData", {}, "No pack data returned from server"},
                          {"getPackData", {{"pack", List{}}}, "Failed to parse pack data from server"}};
    // The order of the cases matters. When the pack cases run, updateMail still answers NO_MAIL,
    // and yet the pack's error is the one expected.
    for (const Case& c : cases) {
        // An empty handler name scripts nothing, so the first case meets the server's own answer.
        if (*c.handler) m_server.Control("handler", {{"id", c.handler}, {"reply", c.reply}});
        page->GetComponent<TieredLeagueRewardsScreen>()->OnOpenCrate();
        Settle();
        SettleScreens();
        EXPECT_EQ(TakeErrors(c.error), 1) << c.error;
        EXPECT_FALSE(BusyDialog::IsVisible()) << c.error;
        EXPECT_EQ(TopScreen(), "MessageDialog") << c.error;
        // Closes the message before the next case; left open, it would satisfy that case's check
        // of the top screen.
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK", "overlay");
        SettleScreens();
    }
    // Looked at once after the loop, so it covers the four failures together.
    EXPECT_TRUE(RequestsTo("api/openCrate").empty());
}

}  // namespace
}  // namespace Tests
