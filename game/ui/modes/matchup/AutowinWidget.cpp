/*
 * Decides whether the player may skip a match and publishes that decision as a state for the bound
 * view. Init stores the two powers and the callback, and Refresh turns them and the ticket count
 * into a state. A click is answered from the stored state, not from a fresh count, so whatever
 * changes the tickets must be followed by Refresh, as a purchase is. Until Init has run the state
 * is Hidden and clicks are ignored. A separate listener colours a graphic from a power difference.
 */
#include "game/ui/modes/matchup/AutowinWidget.h"

#include "engine/core/Type.h"
#include "engine/ui/Graphic.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "game/app/GameManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/requests/AutowinLogic.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

/// Colours its graphic by how far a team's power is ahead of its opponent's.
class DD_SetWidgetColorByTeamPowerDelta final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetWidgetColorByTeamPowerDelta>& type) { type.Base<UIDataDictionaryListener>(); }

    void OnVariableUpdated(const Value& val) override {
        // A null value leaves the graphic in the colour it already has.
        if (val.IsNull()) return;
        const ColourCodingParams& coding = ClientTweakParams::Instance()->m_colourCodingParams;
        GetComponent<Graphic>()->SetColor(coding.GetCorrespondingColor(val.ToInt()));
    }
};
ENGINE_REGISTER(DD_SetWidgetColorByTeamPowerDelta);

}  // namespace

ENGINE_REGISTER(AutowinWidget);

void AutowinWidget::Describe(Type<AutowinWidget>& type) {
    type.Handler("OnAutowinClicked", &AutowinWidget::OnAutowinClicked);
}

// Takes the power of the default team's lineup at the time of the call; a later change to the
// lineup is not seen until Init runs again.
void AutowinWidget::Init(int opponentPower, Callback<> callback) {
    Init(PlayerData::GetTeamData()->GetLineupPower(PlayerTeamData::DEFAULT_TEAM_ID), opponentPower,
         std::move(callback));
}

void AutowinWidget::Init(int playerPower, int opponentPower, Callback<> callback) {
    m_playerPower = playerPower;
    m_opponentPower = opponentPower;
    m_autowinCallback = std::move(callback);
    Refresh();
}

void AutowinWidget::Refresh() {
    // Tickets are tested before power, so a player with none gets CantAfford even when the team is
    // also too weak.
    if (PlayerData::GetResources()->GetResource(eResourceType::arena_autowin_tickets) < 1)
        SetState(eState::CantAfford);
    else
        SetState(m_opponentPower < m_playerPower ? eState::Available : eState::InsufficientPower);
    // The power needed is one above the opponent's because a tie does not qualify: against 80 the
    // view gets 81, and 80 itself still gives InsufficientPower.
    GetComponent<UIDataDictionary>()->SetVariable("autowin_power", m_opponentPower + 1);
}

// Writes the field and the bound variable together, so that the view and the click handler cannot
// disagree.
void AutowinWidget::SetState(eState state) {
    m_state = state;
    GetComponent<UIDataDictionary>()->SetVariable("autowin_state", state);
}

void AutowinWidget::OnAutowinClicked() {
    switch (m_state) {
        case eState::Hidden: return;
        case eState::InsufficientPower: return MessageDialog::Show("TEXT_PowerNotHighEnoughForAutowin", "TEXT_OK");
        case eState::CantAfford:
            if (CampaignParams::Instance()->m_allowPurchasingAutowinTickets) return PurchaseAutoWinTicket();
            return MessageDialog::Show("TEXT_CantAffordAutowin", "TEXT_Ok");
        case eState::Available: m_autowinCallback();
    }
}

void AutowinWidget::PurchaseAutoWinTicket() {
    const auto params = CampaignParams::Instance();
    // Looks at the setting again, so the method refuses by itself and does not depend on its
    // caller having checked.
    if (!params->m_allowPurchasingAutowinTickets)
        return MessageDialog::Show("TEXT_AutoWinTicketPurchaseUnavailale", "TEXT_Ok");
    GameManager::CanAffordFlow("TEXT_ConfirmBuyAutowinTicket", "TEXT_CannotAffordAutowinTicket",
                               params->m_autowinTicketCost, {this, &AutowinWidget::OnSpendAnswered});
}

void AutowinWidget::OnSpendAnswered(bool confirmed) {
    if (!confirmed) return;
    const auto onBought = [this](const Ref<KW::Server::TransactionLogic>&) {
        // Reads the ticket count afresh, so the widget moves on to Available or InsufficientPower
        // once a ticket is there.
        Refresh();
        BusyDialog::Close();
    };
    Make<BuyAutowinTicketLogic>()->Submit({this, onBought});
    BusyDialog::Show("TEXT_Busy");
}

}  // namespace Brim
