#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/items/BrimBlueprintItem.h"

namespace Brim {

class BrimPlayerItem;

/// The prompt that a blueprint can become a limited edition: after a pack that brought the blueprint or a card that
/// it fuses with, and now and then as a reminder. It leads to the blueprint, to the card that it fuses with, or to the
/// shop, each once the prompt and what showed it have gone.
class BlueprintCardConversionDialog final : public Engine::Component,
                                            public KW::Frontend::IScreenActivatedHandler,
                                            public KW::Frontend::IScreenUpdateHandler {
public:
    /// Received: the blueprint has just come, and nothing it fuses with is owned. Fuse: a card that it fuses with is.
    ENGINE_ENUM(ePageState, Received, Fuse);

    static void Describe(Engine::Type<BlueprintCardConversionDialog>& type);
    /// Before the event that shows the dialog.
    static void Init(const Engine::Ref<BrimBlueprintItem>& blueprint, ePageState pageState);
    /// The page for a blueprint: Fuse whenever a card that it fuses with is owned.
    static ePageState PageFor(const BrimBlueprintItem& blueprint);

    void OnScreenActivated() override;
    void OnScreenUpdate() override;

    void OpenBlueprintCard();
    void OpenPlayerCard();
    void GoToShop();
    bool IsOnShopStack() const;

private:
    enum class eNext { Blueprint, Card, Shop };
    void HandOver(eNext next);

    Engine::Ref<BrimPlayerItem> m_matchingCard;
    bool m_exit = false;
};

}  // namespace Brim
