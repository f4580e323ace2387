/*
 * Turns a small ledger of scores into the row lists of the results screen and compares them as
 * text. The constructor fills m_ledger with a banked drive, a wiped drive and a score after the
 * last drive; Publish writes the lists into m_dd and joins the wanted keys of each row with bars.
 * Settings such as collate_drives are read from the same dictionary, so a test sets them before it
 * publishes.
 */
#include "game/match/results/ScoreLists.h"

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using namespace Brim;
using Lines = std::vector<std::string>;

class ScoreRows : public FrameworkTest {
protected:
    ScoreRows() {
        KW::Frontend::Localization::Set("en",
                                        "TEXT_Drive_Run = {0} yd\nTEXT_Drive_TD_PlayerX = {0} {1} yd\n"
                                        "TEXT_Drive_Lost = lost\nTEXT_DriveX = D{0}\n",
                                        false);
        const auto scorer = Engine::Make<PlayerStats>();
        // The first letter takes two bytes in UTF-8, so the initial has to be cut by character to
        // come out as É.
        scorer->m_firstName = "Émile";
        scorer->m_lastName = "Oka";

        m_ledger->StartDrive(true);
        // Drive 1 gains 5 yards for 5 points, then 20 yards for 40, and the second event banks the
        // lot: 25 yards and 45 points.
        m_ledger->AddScoreEvent(true, "Run", 5, nullptr, 80, 5);
        m_ledger->AddBankEvent(true, "TD", 40, scorer, 65.2f, 20);
        m_ledger->StartDrive(true);
        m_ledger->AddScoreEvent(true, "Run", 9, nullptr, 50, 9);
        // The 9 points are still unbanked, so the wipe takes them and drive 2 ends at 0.
        m_ledger->AddWipeEvent(true, "Lost", nullptr, 40, 0);
        m_ledger->EndDrive(true);
        // Scored after EndDrive, so these 3 points belong to no drive. Nothing banks them, and the
        // list closes with a -3 row.
        m_ledger->AddScoreEvent(true, "Run", 3, nullptr, 30, 3);
        m_ledger->AddBankEvent(false, "Run", 7, nullptr, 20, 7, 2);
    }

    /// These keys of each row of the list, side by side.
    Lines Publish(const char* list, const std::vector<const char*>& keys) {
        ScoreLists::Publish(*m_ledger, {}, {}, *m_dd);
        Lines lines;
        const Engine::Value rows = m_dd->GetVariable(list);
        for (const Engine::Value& row : rows.AsList()) {
            std::string& line = lines.emplace_back();
            // A key that the row lacks leaves no gap, so a divider comes out as one word.
            for (const char* key : keys)
                if (row.AsDictionary().Has(key))
                    line += (line.empty() ? "" : "|") + row.AsDictionary().At(key).ToString();
        }
        return lines;
    }

    Engine::Ref<PointHistory> m_ledger = Engine::Make<PointHistory>();
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd = Spawn<KW::Frontend::UIDataDictionary>();
};

// The totals count banked points: 5 for Run, without the wiped 9 or the loose 3. Their keys appear
// raw because no text was set for them, and 65.2 seconds round up to 1:06.
TEST_F(ScoreRows, ASidesListHasItsBankedTotalsThenItsDrives) {
    EXPECT_EQ(
        Publish("player_score_events", {"item_type", "drive_text", "score_text", "score_value", "score_time_string"}),
        (Lines{"total|TEXT_Total_TD|40", "total|TEXT_Total_Run|5", "divider", "drive|D1|É. Oka 25 yd|45|1:06",
               "drive|D2|lost|0|0:40", "timeline|3 yd|3|0:30", "timeline|TEXT_TimeUpWipe|-3|0:00"}));

    m_dd->SetVariable("collate_drives", false);
    m_dd->SetVariable("include_totals_in_main_list", false);
    // The opponent's single play gets one empty row, to match the two plays of the player's drive.
    m_dd->SetVariable("pad_drives_to_same_size", true);
    EXPECT_EQ(Publish("opponent_score_events", {"item_type", "is_play_winner"}),
              (Lines{"timeline|True", "empty_row|True", "drive|True"}));
    EXPECT_EQ(m_dd->GetVariable("total_opponent_score_events").AsList().Count(), 1);
}

TEST_F(ScoreRows, EveryPlayIsListedUnderItsDriveAndTheTimeBetweenDrivesUnderNone) {
    m_dd->SetVariable("collate_drives", false);
    m_dd->SetVariable("show_drive_headers", true);
    m_dd->SetVariable("include_totals_in_main_list", false);
    // Uncollated, a wipe shows the points it takes, -9 after the run of 9, while its drive still
    // closes at 0.
    EXPECT_EQ(Publish("player_score_events", {"item_type", "drive_text", "score_text", "score_value"}),
              (Lines{"drive_header|D1", "timeline|5 yd|5", "timeline|É. Oka 20 yd|40", "drive|D1|É. Oka 25 yd|45",
                     "drive_header|D2", "timeline|9 yd|9", "timeline|lost|-9", "drive|D2|lost|0", "timeline|3 yd|3",
                     "timeline|TEXT_TimeUpWipe|-3"}));
}

TEST_F(ScoreRows, TheTableCountsWipedPointsAndTheGraphRunsOn) {
    // Unlike a side's own totals, this table keeps wiped and loose points: 5 + 9 + 3 = 17 for Run.
    EXPECT_EQ(Publish("total_score_events", {"score_text", "player_value", "opponent_value", "higher_player"}),
              (Lines{"TEXT_Total_TD|40|0|Player", "TEXT_Total_Run|17|7|Player"}));
    EXPECT_EQ(m_dd->GetVariable("combined_play_data").AsList().Count(), 2);
    // Entry 0 is the score before the first drive, so drive 2 is at index 2; being lost, it leaves
    // the total at 45.
    const CombinedPlayData& last = *m_dd->GetVariable("graph_data").AsList().At(2).Unbox<CombinedPlayData>();
    EXPECT_EQ(std::tuple(last.player.totalScore, last.opponent.totalScore, last.WinnerIndex()), std::tuple(45, 7, -1));
}

}  // namespace
}  // namespace Tests
