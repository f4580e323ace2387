/*
 * Gathers the outcome of a stadium match from the server's reply into one record, m_postGameData.
 * SetPostMatchData clears, fills and logs it; after a trophy gain, a routine waits half a second
 * and then looks for a newly unlocked stadium. NewlyUnlockedStadiumId is therefore filled later
 * than the rest, and a reader must allow for that. The manager is a single component on an object
 * in the persistent scene, made on first use.
 */
#include "game/ui/modes/stadiums/StadiumPostMatchManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr double kUnlockCheckDelay = 0.5;  ///< Seconds, for the stadium data that the reply brought to arrive.

Handle<StadiumPostMatchManager>& TheInstance() {
    static Handle<StadiumPostMatchManager> instance;
    return instance;
}

/// The first crate among the reward items, if any.
const Dictionary* FirstCrate(const Dictionary& rewards) {
    // The answer points into `rewards` and must not be used after that dictionary is gone. A
    // missing list gives null.
    const Value& items = rewards.Get("items");
    if (!items.IsList()) return nullptr;
    for (const Value& item : items.AsList())
        if (item.IsDictionary() && item.AsDictionary().Get("type") == Value("crate")) return &item.AsDictionary();
    return nullptr;
}

}  // namespace

ENGINE_REGISTER(StadiumPostMatchManager);

void StadiumMatchPostGameData::LogDebugInfo() const {
    Log::Info(
        Format("[StadiumPostMatch] HasPending: {0}, Stadium: {1}, Won: {2}", HasPendingPostMatch, StadiumId, Won));
    Log::Info(Format("[StadiumPostMatch] Cash Won: {0}, Trophy Change: {1}", CashWon, TrophyChange));
    Log::Info(Format("[StadiumPostMatch] Score: {0} - {1}", PlayerScore, OpponentScore));
    Log::Info(HasCrateReward ? Format("[StadiumPostMatch] Crate Reward: {0} (Index: {1})", CrateId, CrateIndex)
                             : std::string("[StadiumPostMatch] No crate reward"));
    if (!NewlyUnlockedStadiumId.empty())
        Log::Info("[StadiumPostMatch] Newly Unlocked Stadium: " + NewlyUnlockedStadiumId);
}

Handle<StadiumPostMatchManager> StadiumPostMatchManager::Instance() {
    if (TheInstance()) return TheInstance();
    const Handle<SceneObject> object = SceneObject::Create("StadiumPostMatchManager");
    Scenes::Persistent()->Adopt(object);
    // Awake stores the new component in TheInstance, where later calls find it.
    return object->AddComponent<StadiumPostMatchManager>();
}

void StadiumPostMatchManager::Awake() {
    // A second copy destroys its own object and leaves the first in charge.
    if (TheInstance() && TheInstance() != Handle<StadiumPostMatchManager>(this)) return GetSceneObject()->Destroy();
    TheInstance() = this;
}

void StadiumPostMatchManager::SetPostMatchData(const Dictionary& serverResponse, const InGameModeSetup& gameSetup) {
    StadiumMatchPostGameData& data = m_postGameData;
    // Comes before the mode check, so that a match of another mode leaves no older result pending.
    data.Clear();
    if (gameSetup.Mode != eGameMode::STADIUMS_MODE) return;
    data.HasPendingPostMatch = true;
    data.StadiumId = gameSetup.StadiumId;

    const auto readInt = [&](const char* key, int& into) {
        // An absent key leaves the cleared value.
        if (serverResponse.Has(key)) into = serverResponse.Get(key).ToInt();
    };
    if (serverResponse.Has("won")) data.Won = serverResponse.Get("won").ToBool();
    readInt("player_score", data.PlayerScore);
    readInt("opponent_score", data.OpponentScore);
    readInt("trophy_change", data.TrophyChange);
    if (serverResponse.Has("rewards")) {
        data.RawRewardsData = serverResponse.Get("rewards");
        if (data.RawRewardsData.IsDictionary()) {
            const Dictionary& rewards = data.RawRewardsData.AsDictionary();
            const Value& resources = rewards.Get("resources");
            if (resources.IsDictionary() && resources.AsDictionary().Has("cash"))
                data.CashWon = resources.AsDictionary().Get("cash").ToInt();
            if (const Dictionary* crate = FirstCrate(rewards)) {
                data.HasCrateReward = true;
                data.CrateId = crate->Get("id").ToString();
                data.CrateIndex = crate->Get("index").ToInt();
            }
        }
    }
    // A win whose reply names no cash is recorded as twice the wager: 1000 for a wager of 500. A
    // stadium without a definition leaves 0.
    if (data.Won && data.CashWon == 0) {
        if (const auto* stadium = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(data.StadiumId))
            data.CashWon = 2 * stadium->m_match_wager;
    }
    // Only a gain can carry the total over a threshold. An older check still waiting is stopped,
    // so that one check runs for this match.
    if (data.TrophyChange > 0) {
        m_delayedUnlockCheckCoroutine.Stop();
        m_delayedUnlockCheckCoroutine = StartRoutine(DelayedUnlockCheck());
    }
    data.LogDebugInfo();
}

Routine StadiumPostMatchManager::DelayedUnlockCheck() {
    co_await WaitSeconds(kUnlockCheckDelay);
    CheckForNewlyUnlockedStadium();
    m_delayedUnlockCheckCoroutine = {};
}

void StadiumPostMatchManager::CheckForNewlyUnlockedStadium() {
    if (!PlayerData::Instance()) return;
    const auto stadiums = PlayerData::GetStadiumsModeData();
    if (!stadiums) return;
    // What the stadium data reports as unlocked comes first; of several, the first is kept. The
    // thresholds below are searched only when it reports none.
    const std::vector<std::string> unlocked = stadiums->ConsumeNewlyUnlockedStadiums();
    if (!unlocked.empty()) {
        m_postGameData.NewlyUnlockedStadiumId = unlocked.front();
        return;
    }
    const int total = stadiums->TotalTrophies();
    const int change = m_postGameData.TrophyChange;
    for (const auto& definition : StadiumsModeParams::Instance()->m_stadiums) {
        const int threshold = definition.m_trophiesToUnlock;
        // Looks for a threshold that this match crossed. With 105 trophies after a gain of 10, a
        // threshold of 100 counts, as the 95 before fell short of it; one of 95 had been reached
        // already. A threshold of 0 has nothing to cross.
        if (threshold <= 0 || total < threshold || total - change >= threshold) continue;
        const auto record = stadiums->GetStadiumData(definition.m_id);
        // Trophies alone are not enough: the player's record of the stadium must exist and be
        // unlocked.
        if (!record || record->IsLocked) continue;
        m_postGameData.NewlyUnlockedStadiumId = definition.m_id;
        return;
    }
}

}  // namespace Brim
