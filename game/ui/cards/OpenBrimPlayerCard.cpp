// A tap on a card widget opens the dialog of the card or blueprint that it shows.

#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/ClientLink.h"
#include "game/ui/carddetail/BlueprintDialogs.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {
namespace {

using namespace Engine;

/// Sits beside a PlayerCardWidget; its button calls OnClicked. A card opened inside the tutorial's match stays
/// read-only from then on, since the lesson's players are not the player's own to change.
class OpenBrimPlayerCard final : public Component {
public:
    static void Describe(Type<OpenBrimPlayerCard>& type) {
        type.Field("m_allowModificationsIfOpened", &OpenBrimPlayerCard::m_allowModificationsIfOpened)
            .Handler("OnClicked", &OpenBrimPlayerCard::OnClicked);
    }

private:
    void Start() override {
        m_layer = GetComponentInParent<KW::Frontend::FEScreen>(true);
        m_cardWidget = GetComponent<PlayerCardWidget>();
    }

    void OnClicked() {
        if (ClientLink::Get().gameState == eGameState::InGame && InGameModeSetup::Current().Mode == eGameMode::TUTORIAL)
            m_allowModificationsIfOpened = false;
        if (!m_cardWidget) return;
        const std::string stack = m_layer ? m_layer->StackName() : std::string();
        const Ref<BrimPlayerItem> card = m_cardWidget->PlayerItem();
        const Ref<BrimBlueprintItem> blueprint = m_cardWidget->BlueprintItem();
        if (card)
            BrimPlayerCardDialog::Show(card, m_allowModificationsIfOpened, stack, eCardDialogTab::Stats);
        else if (blueprint)
            BlueprintCardDialog::Show(blueprint, m_allowModificationsIfOpened, stack);
        else
            return;
        InGameQuickSellTracker::OnCardOpened(card ? static_cast<const BrimItem&>(*card) : *blueprint);
    }

    bool m_allowModificationsIfOpened = true;
    Handle<KW::Frontend::FEScreen> m_layer;
    Handle<PlayerCardWidget> m_cardWidget;
};
ENGINE_REGISTER(OpenBrimPlayerCard);

}  // namespace
}  // namespace Brim
