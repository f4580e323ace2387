/*
 * Builds the tiers of a seasonal program from its free and premium roads, and takes premium status
 * and collection from the player's program data. Those answers are asked for at each call, whereas
 * the state kept in a reward changes only when it is set again.
 */
#include "game/playerdata/passes/ProgramPassTier.h"

#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {

ProgramPassReward::ProgramPassReward(const SeasonalProgramsParams::ProgramDefinition& definition, int index,
                                     bool isPremium)
    : PassReward(definition.GetRoad(isPremium), index, isPremium) {
    BackgroundImage = definition.GetBackgroundImage(index, isPremium);
    GradientOverlayColor = definition.GetGradientOverlayColor(index, isPremium);
}

// The base is initialised before the members, so `definition` is still whole when its tiers are
// counted. After that it has been moved from, and the body must use m_definition.
ProgramPassTier::ProgramPassTier(Definition definition, Engine::Handle<const PlayerSeasonalProgramData> programData,
                                 int index)
    : PassTier(index, definition->GetTierCount()),
      m_definition(std::move(definition)),
      m_programData(std::move(programData)) {
    // The roads may differ in length. With 10 free and 12 premium tiers, index 10 gets a premium
    // reward only.
    if (index < m_definition->m_rewardRoad.Count())
        m_freeReward = Engine::Make<ProgramPassReward>(*m_definition, index, false);
    if (index < m_definition->m_premiumRewardRoad.Count())
        m_premiumReward = Engine::Make<ProgramPassReward>(*m_definition, index, true);
}

bool ProgramPassTier::IsPremiumUser() const { return m_programData->IsPremiumUser(); }

// Asks about the free road alone; a collected premium reward doesn't count here.
bool ProgramPassTier::HasBeenCollected() const { return m_programData->IsCollectedReward(Index(), false); }

void ProgramPassTier::SetState(int points) {
    for (const auto& reward : {m_freeReward, m_premiumReward})
        if (reward) reward->SetState(m_programData->IsCollectedReward(Index(), reward->IsPremiumReward()), points);
}

}  // namespace Brim
