/*
 * Fills the cards of a lineup picture. The widget gathers its child cards by object name in Awake,
 * and SetPlayer then finds a card by that name and has it write the player into its data
 * dictionary.
 */
#include "game/ui/shell/widgets/TeamLineupWidget.h"

#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/items/BrimPlayerItem.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(TeamLineupPlayerWidget);
ENGINE_REGISTER(TeamLineupWidget);

void TeamLineupPlayerWidget::Init(const BrimPlayerItem& card, bool shadow) {
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"name", card.m_secondName}, {"power", card.TotalPower}, {"role", card.m_position}, {"shadow", shadow}});
}

void TeamLineupWidget::Awake() {
    for (const Handle<TeamLineupPlayerWidget>& player : GetComponentsInChildren<TeamLineupPlayerWidget>(true)) {
        // emplace keeps the first card under a name. With two called "qb_0", the second fails the
        // test below and SetPlayer never reaches it.
        const bool isOnlyOne = m_players.emplace(player->GetName(), player).second;
        KW::Assert::Test(isOnlyOne, "Two places of a lineup are called " + player->GetName(), this);
    }
}

void TeamLineupWidget::SetPlayer(const std::string& positionId, const BrimPlayerItem& card, bool shadow) {
    if (const auto found = m_players.find(positionId); found != m_players.end()) found->second->Init(card, shadow);
}

}  // namespace Brim
