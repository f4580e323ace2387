/*
 * Decides whether a cost can be paid, and leads the player to a confirmation, to the shop or to a
 * message. CanAffordFlow first asks the player's resources about the whole cost. If they fall
 * short, it checks each item against the shop's rewards to see whether a purchase could help.
 * Whichever way it goes, the caller learns through the callback alone, and nothing is spent here.
 */
#include "framework/presentation/localisation/Localization.h"
#include "game/app/GameManager.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"

namespace Brim {

using namespace Engine;

namespace {

/// The message, with the name of the first resource that the player is short of in place of its {0}.
std::string ShortageText(const std::string& message, const ResourceCollection& cost) {
    const auto shortfall = std::ranges::find_if(cost.m_items, [](const ResourceCollection::Item& item) {
        return !PlayerData::GetResources()->CanAfford(item);
    });
    // Without a single item that falls short, the message goes out unformatted.
    if (shortfall == cost.m_items.end()) return message;
    // The type's name serves twice: it picks the message's variant and, for a type called Coins,
    // the text TEXT_ResourceType_Coins.
    const std::string name = EnumName(shortfall->m_resourceType);
    namespace Localization = KW::Frontend::Localization;
    return Localization::Format(Localization::VariantKey(message, name),
                                Localization::Get("TEXT_ResourceType_" + name));
}

}  // namespace

bool GameManager::CanBuyInShop(const ResourceCollection::Item& item) {
    return std::ranges::any_of(ShopParams::Instance()->m_items, [&](const auto& offer) {
        return offer->m_rewards.ContainsResourceType(item.m_resourceType);
    });
}

// An item passes if the player has enough of it or the shop sells its type; how much an offer
// grants is not weighed. An empty cost passes.
bool GameManager::CanBeSolvedInShop(const ResourceCollection& cost) {
    return std::ranges::all_of(cost.m_items, [](const ResourceCollection::Item& item) {
        return PlayerData::GetResources()->CanAfford(item) || CanBuyInShop(item);
    });
}

void GameManager::CanAffordFlow(const std::string& confirmSpendMessage, const std::string& cantAffordMessage,
                                const ResourceCollection& cost, const Callback<bool>& callback) {
    if (PlayerData::GetResources()->CanAfford(cost)) {
        if (confirmSpendMessage.empty())
            callback(true);
        else
            SpendConfirmationDialog::Show(confirmSpendMessage, cost, callback);
    } else if (CanBeSolvedInShop(cost) && ShopParams::Instance()->m_enableIAPs) {
        CantAffordGotoShopDialog::Show(cantAffordMessage, cost);
        // Called as soon as the dialog is up, without waiting for the player's choice, whereas the
        // plain message below answers when its button is pressed.
        callback(false);
    } else {
        MessageDialog::Show(ShortageText(cantAffordMessage, cost), "TEXT_Ok",
                            {Instance(), [callback] { callback(false); }});
    }
}

}  // namespace Brim
