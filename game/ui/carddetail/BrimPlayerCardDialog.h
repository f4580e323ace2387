#pragma once

#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Routine.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/synergy/BrimPlayerSynergyHelper.h"
#include "game/config/cards/TrainingParams.h"
#include "game/ui/carddetail/CardDialog.h"
#include "game/ui/shell/payloads/BrimPlayerCardDialogStateData.h"

namespace KW::Frontend {
class FEScreen;
}

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;
class PlayerCardTierNotches;
class BrimItemQuickSellWidget;
class PlayerCardWidget;
class TrainPlayerUpgradeCache;

/// One player card in full, on the screen of the same name: its ratings, its synergy grid and its story, and what its
/// owner can do with it. Open it with Show, from wherever a card is tapped.
class BrimPlayerCardDialog final : public CardDialog,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IFocusHandler,
                                   public KW::Frontend::IScreenDisabledHandler {
public:
    using eTab = eCardDialogTab;
    ENGINE_ENUM(eState, Tabs, DraftPick);
    /// The hint shown while no synergy is active.
    ENGINE_ENUM(ePrompt, UpgradeColumn, UpgradeRow, UpgradePlayers, CollectPlayers);
    ENGINE_ENUM(eUpgradeState, Full, Available, InProgress, Complete, MaxLevel, Locked);
    /// Receives the opening of the dialog, and runs it now, later or never.
    using PreCardFlow = Engine::Callback<Engine::Callback<>>;

    /// One row of the Synergy tab's list.
    struct SynergyRowData : Engine::Object {
        SynergyRowData(Engine::Ref<BrimPlayerSynergyHelper::SynergyRow> row, bool playNewlyUnlockedAnimation)
            : Row(std::move(row)), PlayNewlyUnlockedAnimation(playNewlyUnlockedAnimation) {}

        Engine::Ref<BrimPlayerSynergyHelper::SynergyRow> Row;
        bool PlayNewlyUnlockedAnimation;
    };

    static void Describe(Engine::Type<BrimPlayerCardDialog>& type);

    /// Opens the card on `stack` through the pre-card flow, with changes allowed.
    static void Show(const Engine::Ref<BrimPlayerItem>& item, const std::string& stack, eTab targetTab = eTab::Stats);
    static void Show(const Engine::Ref<BrimPlayerItem>& item, bool allowModifications, const std::string& stack,
                     eTab targetTab);
    /// Opens the dialog of a card or blueprint that was tapped, on the stack of the screen that shows it.
    static void ShowTapped(const Engine::Component& tapped, const Engine::Ref<BrimItem>& card);
    /// A flow owned by an object is dropped once that object has gone. Empty restores DefaultEvent.
    static void SetPreCardFlow(PreCardFlow flow);
    static void DefaultEvent(const Engine::Callback<>& continuation) { continuation(); }
    /// Opens the card at once: with the stack's own event when its flow has one, else in a flow of its own.
    static void ShowWithPreFlow(const Engine::Ref<BrimPlayerItem>& item, bool allowModifications,
                                const std::string& stack, eTab targetTab);

    void OnScreenActivated() override;
    void OnFocus(bool isInitialFocus) override;
    void OnScreenDisabled() override;

    Engine::List GetUpgradeStats() const override;

    eState State() const { return m_state; }
    eTab Tab() const { return m_tab; }
    /// The card shown: the payload's synergy child when one is open, else its root.
    const Engine::Ref<BrimPlayerItem>& PlayerItem() const { return m_player; }
    /// The row whose unlocking plays at the next Synergy refresh; -1 for none.
    int RowIndexForAnimation = -1;

    void OnStatTab();
    void OnSynergyTab();
    void OnSynergyHelp();
    void OnLoreTab();
    void ScrollToFirstSynergyItem() const;

private:
    void Awake() override;
    /// Says the training is done as soon as its time is up, before the server's next word.
    void Update() override;
    void SetTab(eTab tab);
    void RefreshStats();
    void RefreshLore() const;
    void RefreshSynergy();
    void SetTrainingVariables() const;
    void OnTrain();
    void OnTrainPlayerSlots();
    void OnMintPlayer();
    bool MayTrain() const;
    void Train(eTrainingType type);
    eUpgradeState GetTrainingState(eTrainingType& type) const;
    void SetSynergyPip();
    bool HasCompletedUnlockableSynergy(int& requiredLevel, bool& canAfford) const;
    bool HasActiveSynergy() const;
    ePrompt GetSynergyPrompt() const;
    Engine::Routine HideSynergyPromptOnTap();
    Engine::Routine CloseOnNextFrame();
    void OnSynergyUpdated();
    void OnLockPlayer();
    void OnUnlockPlayer();
    void OnLockChanged() const;
    void OnOpenBlueprintCard();
    bool CanChange() const;
    const KW::Frontend::FEScreen& Screen() const;
    KW::Frontend::UIDataDictionary& Variables() const;

    Engine::Ref<BrimPlayerCardDialogStateData> m_payload;
    Engine::Ref<BrimPlayerItem> m_player;
    Engine::Handle<PlayerCardWidget> m_cardWidget;
    Engine::Handle<PlayerCardTierNotches> m_tierNotches;
    Engine::Handle<BrimItemQuickSellWidget> m_quickSell;
    eState m_state = eState::Tabs;
    eTab m_tab = eTab::Stats;
    bool m_owned = false;
    std::vector<Engine::Ref<BrimBlueprintItem>> m_availableBlueprints;
    Engine::Ref<BrimPlayerSynergyHelper> m_synergyHelper;
    Engine::Ref<TrainPlayerUpgradeCache> m_upgradeCache;
    Engine::RoutineHandle m_promptRoutine;
};

}  // namespace Brim
