#pragma once

#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {
class UIDataDictionary;
class UIBasePopulator;
}  // namespace KW::Frontend

namespace Brim {

class TieredLeagueParams;

/// What the season's program pays for the tiered league's season, tier by tier: for each tier its best reward for a
/// score, then its rewards for a rank, the best rank first. The player's own tier is the one scrolled to.
class ProgramScreenLeague final : public Engine::Component {
public:
    static void Describe(Engine::Type<ProgramScreenLeague>& type);

    /// The entries, each a dictionary of "is_current", "tier_rewards", "tier_index", "tier_total", "is_ranked",
    /// "rank" and "score".
    static Engine::List BuildTiers(const TieredLeagueParams& params, int playerTier);

    void Refresh();

private:
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
};

}  // namespace Brim
