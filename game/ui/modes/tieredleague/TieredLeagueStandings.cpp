/*
 * Turns the league's scores into the flat list that the standings show, and writes the variables
 * that describe its zones. Build lays out the rows with their separators first, then inserts the
 * promotion and demotion markers, and only then looks up the player's row, because each insertion
 * shifts the entries after it.
 */
#include "game/ui/modes/tieredleague/TieredLeagueStandings.h"

#include <algorithm>

#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"

namespace Brim {

using namespace Engine;
using ePositionState = PlayerTieredLeagueData::Score::ePositionState;

namespace {

// Only score entries have a "row"; its absence is how separators and markers are told apart from
// them.
Dictionary Entry(const Ref<PlayerTieredLeagueData::Score>& row) { return {{"item_type", "score"}, {"row", row}}; }

/// The position of the first row in that zone, or -1.
int FirstInZone(const List& entries, ePositionState zone) {
    for (int index = 0; index < entries.Count(); ++index) {
        const Value row = entries.At(index).AsDictionary().Get("row");
        if (row.IsNull()) continue;
        if (row.To<Ref<PlayerTieredLeagueData::Score>>()->PositionState == zone) return index;
    }
    return -1;
}

// A qualifying score takes precedence over ranks, and a negative rank means that the zone does not
// exist. Promotion rank 3 with demotion rank -1 gives RANK_UP_ONLY.
std::string PromotionType(const PlayerTieredLeagueData& league) {
    if (league.QualifyingScore() >= 1) return "SCORE";
    if (league.PromotionRank() < 0) return "RANK_DOWN_ONLY";
    if (league.DemotionRank() < 0) return "RANK_UP_ONLY";
    return "RANK";
}

}  // namespace

TieredLeagueStandings TieredLeagueStandings::Build(const PlayerTieredLeagueData& league,
                                                   KW::Frontend::UIDataDictionary& dd) {
    dd.SetVariables({{"finish_ts", league.FinishTime()}, {"tier", league.Tier()}});
    const std::string type = PromotionType(league);
    dd.SetVariable("promotion_type", type);
    if (type == "SCORE") {
        dd.SetVariable("promotion_score", league.QualifyingScore());
    } else {
        dd.SetVariables({{"promotion_rank", league.PromotionRank()}, {"demotion_rank", league.DemotionRank()}});
    }

    TieredLeagueStandings standings;
    int previousRank = -1;
    for (const auto& row : league.Scores()) {
        // Expects the scores in ascending rank. Starting from -1, a table that begins at rank 0
        // gets no separator on top; ranks 0, 1, 2, 7 get a single one before 7, as 7 > 2 + 1.
        if (row->m_rank > previousRank + 1) standings.entries.Add(Dictionary{{"item_type", "seperator"}});
        standings.entries.Add(Entry(row));
        previousRank = row->m_rank;
    }

    if (league.PromotionRank() >= 0 || league.QualifyingScore() > 0) {
        // The marker goes in front of the first safe row, just below those being promoted: with
        // promoted rows at 0 to 2 it takes index 3. Without a safe row there is no marker.
        const int at = FirstInZone(standings.entries, ePositionState::Safe);
        if (at >= 0) {
            const bool byScore = league.QualifyingScore() > 0;
            standings.entries.Items().insert(standings.entries.Items().begin() + at,
                                             Dictionary{{"item_type", "threshold"},
                                                        {"type", byScore ? "PromotionScore" : "PromotionRank"},
                                                        {"score", league.QualifyingScore()},
                                                        {"rank", league.PromotionRank()}});
            dd.SetVariable("promotion_index", at);
        }
    }
    if (league.DemotionRank() >= 0) {
        // Searched after the promotion marker went in, so the position already allows for it.
        const int at = FirstInZone(standings.entries, ePositionState::Demotion);
        if (at >= 0)
            standings.entries.Items().insert(
                standings.entries.Items().begin() + at,
                Dictionary{{"item_type", "threshold"}, {"type", "DemotionRank"}, {"rank", league.DemotionRank()}});
    }

    const auto& own = league.PlayerScore();
    const auto& rows = league.Scores();
    const auto found = own ? std::ranges::find(rows, own) : rows.end();
    const int ownRow = found == rows.end() ? 0 : static_cast<int>(found - rows.begin());
    // Counts table rows alone, without separators or markers, unlike playerIndex, which counts
    // entries. It is 0 for an empty table or a player without a row.
    dd.SetVariable("scroll_index", std::clamp(ownRow, 0, std::max(0, static_cast<int>(rows.size()) - 1)));
    for (int index = 0; own && index < standings.entries.Count(); ++index)
        if (standings.entries.At(index).AsDictionary().Get("row") == Value(own)) standings.playerIndex = index;
    return standings;
}

}  // namespace Brim
