#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/ui/carddetail/CardDialog.h"

namespace KW::Frontend {
class FEScreen;
}
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

class BrimItemQuickSellWidget;
class BrimPlayerCardDialogStateData;
class BrimPlayerItem;
class PlayerCardWidget;

/// One blueprint: its ratings at the level where it fuses, whether it can fuse now, and the fuse itself, which the
/// server takes a while over and is asked about until it has finished.
class BlueprintCardDialog final : public CardDialog,
                                  public KW::Frontend::IScreenActivatedHandler,
                                  public KW::Frontend::IFocusHandler,
                                  public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<BlueprintCardDialog>& type);

    /// Blueprints skip the pre-card flow of player cards.
    static void Show(const Engine::Ref<BrimBlueprintItem>& item, const std::string& stack) { Show(item, true, stack); }
    static void Show(const Engine::Ref<BrimBlueprintItem>& item, bool allowModifications, const std::string& stack);

    void OnScreenActivated() override;
    void OnFocus(bool isInitialFocus) override;
    void OnScreenDisabled() override;

    void FuseWithBasePlayer();
    /// After a fuse: shows the card that it made.
    void CollectNewPlayer();
    /// Shows the base card, to train it.
    void UpgradeBasePlayer();
    /// Where a missing base card can be had.
    void GoToShop() const;

    const Engine::Ref<BrimBlueprintItem>& Blueprint() const { return m_blueprint; }
    BrimBlueprintItem::eFuseState FuseState() const { return m_fuseState; }

private:
    void Refresh();
    void ShowFusedStats(bool show);
    void FillBrimItemInformation();
    void OnMergeStarted(const Engine::Ref<KW::Server::TransactionLogic>& transaction);
    void StartPolling();
    Engine::Routine PollBlueprintFuseStatus();
    void OnMergeEnded(const Engine::Dictionary& result);
    const KW::Frontend::FEScreen& Screen() const;
    KW::Frontend::UIDataDictionary& Variables() const;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_conversionDd;
    Engine::Handle<BrimItemQuickSellWidget> m_quickSell;
    Engine::Ref<BrimBlueprintItem> m_blueprint;
    Engine::Ref<BrimPlayerItem> m_matchingCard;
    Engine::Ref<BrimPlayerItem> m_rewardedCard;
    BrimBlueprintItem::eFuseState m_fuseState = BrimBlueprintItem::eFuseState::MissingCard;
    bool m_owned = false;
    Engine::Ref<BrimPlayerCardDialogStateData> m_payload;
    Engine::RoutineHandle m_pollRoutine;
};

/// Picks one of several blueprints that fuse with the same card.
class ChooseBlueprintDialog final : public CardDialog, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ChooseBlueprintDialog>& type);

    void OnScreenActivated() override;
    /// A second choice of the same blueprint takes the choice back.
    void SelectItem(const Engine::Ref<BrimBlueprintItem>& blueprint);
    void OnConfirmSelection();

    const Engine::Ref<BrimBlueprintItem>& SelectedItem() const { return m_selectedItem; }

private:
    void Refill() const;

    Engine::Ref<BrimBlueprintItem> m_selectedItem;
    std::vector<Engine::Ref<BrimBlueprintItem>> m_blueprints;
    Engine::Ref<BrimPlayerCardDialogStateData> m_payload;
};

/// One blueprint of the chooser's list, which chooses it when tapped.
class BlueprintChoiceItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<BlueprintChoiceItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnClicked() const;

private:
    Engine::Ref<BrimBlueprintItem> m_blueprint;
};

}  // namespace Brim
