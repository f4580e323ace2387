// Ways for an asset to show a card without code.

#include "engine/assets/Shorthands.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

/// Gives the widget on its object the card, or the match player, that the variable holds.
class DD_SetPlayerCardWidget final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetPlayerCardWidget>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_showBlueprintAnimation",
                                                    &DD_SetPlayerCardWidget::m_showBlueprintAnimation);
    }

    void OnVariableUpdated(const Value& val) override {
        PlayerCardWidget& widget = *GetComponent<PlayerCardWidget>();
        if (const Ref<BrimItem> card = val.AsRef<BrimItem>()) widget.Init(card, false, m_showBlueprintAnimation);
        if (const Ref<PlayerStats> stats = val.AsRef<PlayerStats>()) widget.Init(stats);
    }

private:
    bool m_showBlueprintAnimation = false;
};

/// A list item that shows only a card's kind and stars, through the variables "type" and "num_stars", and opens the
/// card's dialog when tapped.
class PlayerCardIconWidget final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<PlayerCardIconWidget>& type) {
        type.Handler("OpenCard", &PlayerCardIconWidget::OpenCard);
    }

    /// A player card or a blueprint.
    void Init(const Ref<BrimItem>& card) {
        m_card = card;
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariable("type", card->ItemType());
        dd.SetVariable("num_stars", static_cast<int>(card->m_rarity) + 1);
    }

    void OpenCard() const {
        if (m_card) BrimPlayerCardDialog::ShowTapped(*this, m_card);
    }

private:
    void OnInitItem(int, const Value& data) override {
        m_card = nullptr;
        if (const Ref<BrimItem> card = PlayerCardWidget::ResolveCard(data)) Init(card);
    }

    Ref<BrimItem> m_card;
};

ENGINE_REGISTER(DD_SetPlayerCardWidget);
ENGINE_REGISTER(PlayerCardIconWidget);

const AttributeShorthand g_card("card", [](const XmlAttribute& card, ObjectDraft& object) {
    if (!card.value.starts_with('{')) return false;
    object.Add(XmlNode{"DD_SetPlayerCardWidget", card.location}.Set("m_variableName", Trim(card.value, "{}")));
    return true;
});

}  // namespace Brim
