/*
 * Declares the requests that a client sends about one crafting event: starting it, changing its
 * chosen cards, collecting its rewards, and resetting it after completion or failure. Only the
 * start touches the local progress record; the others just send their data. The three that need
 * nothing but the event's id share CraftLogic.
 */
#pragma once

#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/crafting/CraftingProgress.h"
#include "game/playerdata/requests/StatusReplyLogic.h"

namespace Brim {

/// Marks the player's record as in progress at once, and puts it back as it was when the server refuses the start.
class StartCraftingLogic final : public StatusReplyLogic {
public:
    StartCraftingLogic(std::string eventId, std::vector<CraftingProgress::PlayerIngredient> ingredients);

    std::string GetHandlerID() const override { return "startCrafting"; }

private:
    void Apply() override;
    bool HandleResponse(const std::string& json) override;

    std::string m_eventId;
    // Set by Apply and read by HandleResponse. It stays None when the player had no record for the
    // event.
    CraftingProgress::eState m_stateBefore = CraftingProgress::eState::None;
};

// Not a CraftLogic, because it names the event under a different key and carries the chosen cards
// as well.
class UpdateCraftingIngredientsLogic final : public KW::Server::GenericServerTransactionLogic {
public:
    UpdateCraftingIngredientsLogic(const std::string& eventId,
                                   std::vector<CraftingProgress::PlayerIngredient> ingredients);
};

/// A request that only names a crafting event.
class CraftLogic : public KW::Server::GenericServerTransactionLogic {
protected:
    CraftLogic(std::string handlerId, const std::string& eventId)
        : GenericServerTransactionLogic(std::move(handlerId), {{"craft_id", eventId}}, ORDER_DEPENDENT) {}
};

class CollectCraftingRewardsLogic final : public CraftLogic {
public:
    explicit CollectCraftingRewardsLogic(const std::string& eventId) : CraftLogic("collectCraftingRewards", eventId) {}
};

class ResetCompletedCraftingLogic final : public CraftLogic {
public:
    explicit ResetCompletedCraftingLogic(const std::string& eventId) : CraftLogic("resetCompletedCrafting", eventId) {}
};

class ResetFailedCraftingLogic final : public CraftLogic {
public:
    explicit ResetFailedCraftingLogic(const std::string& eventId) : CraftLogic("resetFailedCrafting", eventId) {}
};

}  // namespace Brim
