/*
 * Flattens both sides' event streams into dictionaries that the layout binds to by variable name.
 * A first pass over the two sides gathers points by kind of score and by drive, and later steps
 * read those tables to compare totals, pad lists and tell who won a drive. The pass has to finish
 * for both sides first, since a drive's winner depends on both scores. The per-side lists also
 * read the events directly, and their order decides what was banked and where a drive ends.
 */
#include "game/match/results/ScoreLists.h"

#include "engine/core/Text.h"
#include "framework/core/ListExtensions.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

namespace Localization = KW::Frontend::Localization;
using Engine::Dictionary;
using Engine::List;
using eType = PointHistory::eType;

// An event without a player, or with a shadow player, falls back to the plain text. The named
// version of the text has its own key and takes the name ahead of the yards.
std::string EventText(const PointHistory::Event& event, int yards, bool namesPlayer) {
    const std::string key = "TEXT_Drive_" + event.m_text;
    if (!namesPlayer || !event.m_player || event.m_player->IsShadowPlayer) return Localization::Format(key, yards);
    const std::string name =
        Engine::Format("{0}. {1}", Engine::FirstCharacters(event.m_player->m_firstName, 1), event.m_player->m_lastName);
    return Localization::Format(key + "_PlayerX", name, yards);
}

// Rounds part seconds up before splitting them, so 75.2 becomes 76 and shows as 1:16.
Dictionary TimelineRow(eType type, const std::string& text, int points, float gameTime) {
    const int seconds = Engine::CeilToInt(gameTime);
    return {{"item_type", "timeline"}, {"score_type", type},
            {"score_text", text},      {"score_value", points},
            {"score_time", seconds},   {"score_time_string", Engine::Format("{0}:{1:D2}", seconds / 60, seconds % 60)}};
}

/// What was banked of each kind of score, the largest first.
List BankedTotalRows(const std::vector<PointHistory::Event>& events) {
    tsl::ordered_map<std::string, int> pending;
    tsl::ordered_map<std::string, int> banked;
    // Points wait in pending until a bank event moves them across. If 6 and 3 are scored and
    // banked, and then 6 more are wiped, 9 is banked and the last 6 are dropped.
    for (const PointHistory::Event& event : events) {
        if (event.m_points > 0) pending[event.m_text] += event.m_points;
        if (event.m_type == eType::Bank)
            for (const auto& [kind, points] : pending) banked[kind] += points;
        // Has to follow the bank step, or the points would be gone before they were copied.
        // Clearing after a bank also keeps a second bank from counting them again.
        if (event.m_type != eType::Score) pending.clear();
    }

    std::vector<std::pair<std::string, int>> totals(banked.begin(), banked.end());
    KW::ListExtensions::SortDescending(totals, [](const auto& total) { return total.second; });
    List rows;
    for (const auto& [kind, points] : totals)
        rows.Add(Dictionary{{"item_type", "total"}, {"score_text", "TEXT_Total_" + kind}, {"score_value", points}});
    return rows;
}

int LeftUnbanked(const std::vector<PointHistory::Event>& events) {
    int unbanked = 0;
    for (const PointHistory::Event& event : events)
        unbanked = event.m_type == eType::Score ? unbanked + event.m_points : 0;
    return unbanked;
}

}  // namespace

void ScoreLists::Publish(const PointHistory& ledger, BrimStructure::eTeam playerTeam, BrimStructure::eTeam opponentTeam,
                         KW::Frontend::UIDataDictionary& dd) {
    const Side player{ledger.PlayerEvents(), playerTeam, 1};
    const Side opponent{ledger.OpponentEvents(), opponentTeam, -1};
    ScoreLists lists(dd);
    lists.PreProcessEvents(player);
    lists.PreProcessEvents(opponent);
    lists.PopulateCombinedPlayData(player, opponent);
    lists.PopulateTotals();
    lists.PopulateScoreEventList("player_score_events", player);
    lists.PopulateScoreEventList("opponent_score_events", opponent);
}

void ScoreLists::PreProcessEvents(const Side& side) {
    const bool isPlayer = side.winnerIndex > 0;
    for (const Event& event : side.events) {
        if (event.m_points > 0) {
            TotalScoreData& total = m_totalScoreData[event.m_text];
            (isPlayer ? total.player : total.opponent) += event.m_points;
        }
        if (event.m_driveIndex < 0) continue;

        // Grows the table before EventRow runs, because WonDrive looks the drive up with at(),
        // which throws for a missing one. Drive numbers that were skipped get empty entries.
        if (event.m_driveIndex >= std::ssize(m_combinedPlayData)) m_combinedPlayData.resize(event.m_driveIndex + 1);
        CombinedPlayData& drive = m_combinedPlayData[event.m_driveIndex];
        CombinedPlayData::Side& half = isPlayer ? drive.player : drive.opponent;
        // The winner flag in this row is provisional, as the drive's scores are still being added
        // up. PopulateCombinedPlayData sets it again.
        half.events.Add(EventRow(side, event, eType::Score));
        half.score += event.m_points;
    }
}

void ScoreLists::PopulateCombinedPlayData(const Side& player, const Side& opponent) {
    List drives;
    int playerTotal = 0;
    int opponentTotal = 0;
    for (CombinedPlayData& drive : m_combinedPlayData) {
        drive.driveIndex = drives.Count();
        // Carries the running total from drive to drive: scores of 6, 0 and 3 give totals of 6, 6
        // and 9.
        const auto finish = [&](CombinedPlayData::Side& half, const Side& side, int& total) {
            half.team = side.team;
            half.totalScore = total += half.score;
            for (const Engine::Value& row : half.events)
                row.AsDictionary().Set("is_play_winner", WonDrive(side, drive.driveIndex));
        };
        finish(drive.player, player, playerTotal);
        finish(drive.opponent, opponent, opponentTotal);
        drives.Add(Engine::Value::From(drive));
    }
    m_dd.SetVariable("graph_data", drives);
    // The graph includes drive 0, while this table leaves it out. The check for an empty list
    // keeps begin() + 1 from stepping past the end.
    m_dd.SetVariable("combined_play_data",
                     drives.IsEmpty() ? List() : List(std::vector(drives.begin() + 1, drives.end())));
}

void ScoreLists::PopulateTotals() const {
    std::vector<std::pair<std::string, TotalScoreData>> totals(m_totalScoreData.begin(), m_totalScoreData.end());
    // Ranks a kind by the better side's points, so 3 against 10 comes before 7 against 7. Points
    // count here whether or not they were banked, unlike the totals in the per-side lists.
    KW::ListExtensions::SortDescending(
        totals, [](const auto& total) { return std::max(total.second.player, total.second.opponent); });
    List rows;
    for (const auto& [kind, total] : totals) {
        const char* higher = total.player > total.opponent ? "Player" : "Opponent";
        rows.Add(Dictionary{{"item_type", "total_score_event"},
                            {"score_text", "TEXT_Total_" + kind},
                            {"player_value", total.player},
                            {"opponent_value", total.opponent},
                            {"higher_player", total.player == total.opponent ? "None" : higher}});
    }
    m_dd.SetVariable("total_score_events", rows);
}

void ScoreLists::PopulateScoreEventList(const std::string& variableName, const Side& side) const {
    List rows = BankedTotalRows(side.events);
    if (m_dd.GetBool("include_totals_in_main_list", true)) {
        rows.Add(Dictionary{{"item_type", "divider"}});
    } else {
        m_dd.SetVariable("total_" + variableName, std::exchange(rows, List()));
    }

    for (auto first = side.events.begin(); first != side.events.end();) {
        // Cuts the events into runs of equal drive index. Each run holds at least its first event,
        // which AddDrive and DriveSummary rely on when they call front() and back().
        const auto end = std::find_if(first, side.events.end(),
                                      [&](const Event& event) { return event.m_driveIndex != first->m_driveIndex; });
        AddDrive(rows, side, {first, end});
        first = end;
    }
    if (const int unbanked = LeftUnbanked(side.events); unbanked > 0)
        rows.Add(TimelineRow(eType::Wipe, "TEXT_TimeUpWipe", -unbanked, 0));
    m_dd.SetVariable(variableName, rows);
}

void ScoreLists::AddDrive(const List& rows, const Side& side, std::span<const Event> events) const {
    const int index = events.front().m_driveIndex;
    const bool collate = m_dd.GetBool("collate_drives", true);
    if (index >= 0 && m_dd.GetBool("show_drive_headers"))
        AddDriveHeader(rows, events.front(), m_dd.GetString("drive_text", "TEXT_DriveX"));
    // Events between drives are listed one by one even when drives are collated, as they get no
    // summary row. With collation off, the rows are typed as scores, and the drive's real outcome
    // shows in the summary, which takes the last event's type.
    if (index < 0 || !collate)
        for (const Event& event : events) rows.Add(EventRow(side, event, collate ? event.m_type : eType::Score));
    if (index < 0) return;

    if (m_dd.GetBool("pad_drives_to_same_size")) {
        // Makes up the difference from the side with more plays in this drive, so 2 plays against
        // 4 add two blank rows.
        for (auto count = std::ssize(events); count < m_combinedPlayData.at(index).LargestEventCount(); ++count)
            rows.Add(
                Dictionary{{"item_type", "empty_row"}, {"team", side.team}, {"is_play_winner", WonDrive(side, index)}});
    }
    rows.Add(DriveSummary(side, events));
}

Dictionary ScoreLists::DriveSummary(const Side& side, std::span<const Event> events) const {
    int points = 0;
    int yards = 0;
    for (const Event& event : events) {
        points += event.m_points;
        yards += event.m_yards;
    }
    // The last event supplies the drive's type, time and player, while points and yards are sums:
    // plays of 10 and 20 yards show as 30. The sums overwrite what EventRow filled in for the
    // single event, so they are set after it.
    const Event& last = events.back();
    const Dictionary row = EventRow(side, last, last.m_type);
    row.Set("item_type", "drive");
    row.Set("drive_text", Localization::Format(m_dd.GetString("drive_text", "TEXT_DriveX"), last.m_driveIndex));
    row.Set("drive_index", last.m_driveIndex);
    row.Set("score_text", EventText(last, yards, true));
    row.Set("score_value", points);
    return row;
}

void ScoreLists::AddDriveHeader(const List& rows, const Event& lastEvent, const std::string& driveFormat) {
    rows.Add(Dictionary{{"item_type", "drive_header"},
                        {"drive_text", Localization::Format(driveFormat, lastEvent.m_driveIndex)},
                        {"drive_index", lastEvent.m_driveIndex}});
}

Dictionary ScoreLists::EventRow(const Side& side, const Event& event, eType shownType) const {
    const std::string text = EventText(event, event.m_yards, m_dd.GetBool("show_players_in_events", true));
    const Dictionary row = TimelineRow(shownType, text, event.m_points, event.m_gameTime);
    row.Set("team", side.team);
    row.Set("is_play_winner", WonDrive(side, event.m_driveIndex));
    return row;
}

// A drawn drive belongs to neither side, since its index of 0 matches neither 1 nor -1. A drive of
// 6 to 3 gives 1, which is the player's.
bool ScoreLists::WonDrive(const Side& side, int driveIndex) const {
    return driveIndex >= 0 && m_combinedPlayData.at(driveIndex).WinnerIndex() == side.winnerIndex;
}

}  // namespace Brim
