#pragma once

#include <array>

#include "framework/server/player/PlayerResourcesBase.h"
#include "game/config/ResourceType.h"

namespace Brim {

/// The player's balances.
class PlayerResources : public KW::Server::PlayerResourcesBase<eResourceType> {
    using enum eResourceType;

public:
    /// Rewards stop here.
    static constexpr int kMaxCash = 2'000'000'000;

    // The groups that screens show together.
    static constexpr std::array TRAINING_POINTS{training_de, training_dt, training_lb, training_cb,
                                                training_fs, training_ss, training_qb, training_rb,
                                                training_te, training_wr, training_ol, training_k};
    static constexpr std::array CONDITIONING_POINTS{tt_1, tt_2, tt_3};
    static constexpr std::array RANK_UP_TOKENS{rank_up_token};
    static constexpr std::array MINTING_TOKENS{mint_token_common, mint_token_rare, mint_token_epic,
                                               mint_token_legendary, mint_token_orvane};

    PlayerResources();

    using PlayerResourcesBase::RewardResource;
    void RewardResource(eResourceType type, int amount, bool sendUpdateSignal) override;

    /// The type's name, except that the current program chooses the look of its own currencies.
    static std::string GetResourceIconString(eResourceType type);
};

}  // namespace Brim
