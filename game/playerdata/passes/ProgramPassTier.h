/*
 * Ties the general pass tier to a seasonal program: the tier holds the program's definition and a
 * handle to the player's data, which answers for premium status and collection.
 */
#pragma once

#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/passes/PassTier.h"

namespace Brim {

// A declaration is enough for the handle below; the source file includes the full class to call
// it.
class PlayerSeasonalProgramData;

/// A reward with the picture and tint that its program gives it.
class ProgramPassReward : public PassReward {
public:
    ProgramPassReward(const SeasonalProgramsParams::ProgramDefinition& definition, int index, bool isPremium);
};

class ProgramPassTier : public PassTier {
public:
    using Definition = Engine::Ref<SeasonalProgramsParams::ProgramDefinition>;

    ProgramPassTier(Definition definition, Engine::Handle<const PlayerSeasonalProgramData> programData, int index);

    const Definition& ProgramDefinition() const { return m_definition; }
    const std::string& ProgramId() const { return m_definition->m_id; }

    bool IsPremiumUser() const override;
    bool HasBeenCollected() const override;
    // Each reward is looked up on its own road, so the two at one index can differ in state.
    void SetState(int points) override;

private:
    Definition m_definition;
    Engine::Handle<const PlayerSeasonalProgramData> m_programData;
};

}  // namespace Brim
