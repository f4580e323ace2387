#pragma once

#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace Brim {

class InGameModeSetup;

/// The result of the last stadium match, kept from its finish reply until the stadiums screen has played it.
struct StadiumMatchPostGameData {
    void Clear() { *this = {}; }
    void LogDebugInfo() const;

    bool HasPendingPostMatch = false;
    std::string StadiumId;
    bool Won = false;
    int CashWon = 0;
    std::string CrateId;
    int CrateIndex = -1;
    bool HasCrateReward = false;
    int PlayerScore = 0;
    int OpponentScore = 0;
    int TrophyChange = 0;
    Engine::Value RawRewardsData;
    bool HasBeenShown = false;  ///< The newly unlocked stadium has been shown.
    std::string NewlyUnlockedStadiumId;
};

/// Lives from first use to the end of the process, across every change of scene.
class StadiumPostMatchManager final : public Engine::Component {
public:
    static Engine::Handle<StadiumPostMatchManager> Instance();

    /// Fills the record from a finish reply, for a stadium match only; any other only clears it.
    void SetPostMatchData(const Engine::Dictionary& serverResponse, const InGameModeSetup& gameSetup);
    StadiumMatchPostGameData& PostGameData() { return m_postGameData; }
    bool HasPendingPostMatch() const { return m_postGameData.HasPendingPostMatch; }
    void ClearPostMatchData() { m_postGameData.Clear(); }
    /// Names the first stadium that the match's trophies opened.
    void CheckForNewlyUnlockedStadium();

private:
    void Awake() override;
    Engine::Routine DelayedUnlockCheck();

    StadiumMatchPostGameData m_postGameData;
    Engine::RoutineHandle m_delayedUnlockCheckCoroutine;
};

}  // namespace Brim
