#pragma once

#include <tsl/ordered_map.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "game/cards/league/BrimStructure.h"
#include "game/match/rules/PointHistory.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Both sides' drives of one number. Number 0 is whatever came before the first.
struct CombinedPlayData {
    struct Side {
        BrimStructure::eTeam team{};
        int score = 0;
        int totalScore = 0;  ///< Up to the end of this drive.
        Engine::List events;
    };

    /// 1 when the player scored more, -1 when the opponent did, and otherwise 0.
    int WinnerIndex() const { return (player.score > opponent.score) - (player.score < opponent.score); }
    int LargestEventCount() const { return std::max(player.events.Count(), opponent.events.Count()); }

    int driveIndex = 0;
    Side player;
    Side opponent;
};

/// Turns a match's ledger into the rows of the results screen's lists, tables and graph. The layout's own variables
/// choose how the rows are grouped.
class ScoreLists {
public:
    static void Publish(const PointHistory& ledger, BrimStructure::eTeam playerTeam, BrimStructure::eTeam opponentTeam,
                        KW::Frontend::UIDataDictionary& dd);

private:
    using Event = PointHistory::Event;

    struct Side {
        const std::vector<Event>& events;
        BrimStructure::eTeam team;
        int winnerIndex;  ///< That of a drive which this side won.
    };

    struct TotalScoreData {
        int player = 0;
        int opponent = 0;
    };

    explicit ScoreLists(KW::Frontend::UIDataDictionary& dd) : m_dd(dd) {}

    void PreProcessEvents(const Side& side);
    void PopulateCombinedPlayData(const Side& player, const Side& opponent);
    void PopulateTotals() const;
    void PopulateScoreEventList(const std::string& variableName, const Side& side) const;
    /// The events are those of one drive, or of the time between two.
    void AddDrive(const Engine::List& rows, const Side& side, std::span<const Event> events) const;
    Engine::Dictionary DriveSummary(const Side& side, std::span<const Event> events) const;
    /// Names the drive of the event, for a list that shows each play of it beneath.
    static void AddDriveHeader(const Engine::List& rows, const Event& lastEvent, const std::string& driveFormat);
    Engine::Dictionary EventRow(const Side& side, const Event& event, PointHistory::eType shownType) const;
    bool WonDrive(const Side& side, int driveIndex) const;

    KW::Frontend::UIDataDictionary& m_dd;
    std::vector<CombinedPlayData> m_combinedPlayData;
    tsl::ordered_map<std::string, TotalScoreData> m_totalScoreData;  ///< By kind of score.
};

}  // namespace Brim
