#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Event.h"
#include "game/config/cards/TrainingParams.h"

namespace Brim {

class BrimPlayerItem;

ENGINE_ENUM(eTrainingSlotState, Locked, None, InProgress, RewardsReady, Succeeded, Failed);

/// What a training consumes.
struct TrainingIngredients {
    void Serialise(KW::DictSerialiser& s);

    std::vector<std::string> m_playerItems;
    tsl::ordered_map<eResourceType, int> m_resources;
};

/// One of the player's training slots, and the card in it.
class TrainingSlotData : public Engine::Object {
public:
    void Serialise(KW::DictSerialiser& s);

    /// Whether the slot can take the next training.
    bool IsFree() const;
    bool CanQuickTrain() const;
    bool HasPlayerItem() const;
    /// The roster's card; or, for one that is yet to be made, its definition at the target level.
    Engine::Ref<BrimPlayerItem> GetPlayerItem() const;

    // These run ahead of the server, whose next command overwrites them.
    void SetStateToInProgress() { m_state = eTrainingSlotState::InProgress; }
    void SetStateToSucceeded() { m_state = eTrainingSlotState::Succeeded; }
    void ClearStateToNone();

    int m_slotId = 0;
    double m_finishTs = 0;
    eTrainingSlotState m_state = eTrainingSlotState::None;
    eTrainingType m_trainingType = eTrainingType::None;
    bool m_canQuickTrain = false;
    ResourceCollection m_quickTrainCost;
    TrainingIngredients m_ingredients;
    int m_targetLevel = 0;
    std::string m_itemId;  ///< For a mint, a definition id.
    int m_levelIncrease = 0;
    Engine::Event<> m_onSerialised;
};

}  // namespace Brim
