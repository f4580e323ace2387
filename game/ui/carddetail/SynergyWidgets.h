#pragma once

#include "engine/core/Routine.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/synergy/BrimPlayerSynergyHelper.h"
#include "game/config/ResourceType.h"

namespace Brim {

class BrimPlayerCardDialogStateData;
class PlayerCardWidget;

/// The popup that says what a synergy row asks for.
class SynergyDescriptionWidget final : public Engine::Component {
public:
    void Open(const BrimPlayerSynergyHelper::SynergyRow& row) const;
    void Close() const;
};

/// One row of a card's synergy grid: its columns, its powers, and what it costs to buy.
class SynergyRow final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eRowState, Unlocked, Next, Locked);

    static void Describe(Engine::Type<SynergyRow>& type);

    /// `data` is the card dialog's SynergyRowData.
    void OnInitItem(int index, const Engine::Value& data) override;
    void OnPurchaseRow();
    void OpenSynergyModal() const;
    void OnOpenSynergyDescriptionWidget();
    void CloseDescription();

private:
    void OnDisable() override;
    void SetPowers() const;
    bool IsPurchasable() const;
    void OnPurchaseConfirmed(bool confirmed);
    void Purchase();
    void OnPurchased(bool isBought);
    Engine::Routine CloseDescriptionOnNextTap();
    KW::Frontend::UIDataDictionary& Variables() const;

    Engine::Handle<SynergyDescriptionWidget> m_descriptionPopup;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_columnGrid;
    Engine::Ref<BrimPlayerSynergyHelper::SynergyRow> m_row;
    int m_index = 0;
    eRowState m_state = eRowState::Locked;
    ResourceCollection m_cost;
    Engine::RoutineHandle m_closeRoutine;
};

/// One column of a synergy row: the cards it asks for, how many the player has, and what it gives.
class SynergyItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<SynergyItem>& type);

    /// `data` is the column, or null for a column that is still to come.
    void OnInitItem(int index, const Engine::Value& data) override;
    void OpenSynergyModal() const;

private:
    Engine::Ref<BrimPlayerSynergyHelper::SynergyColumn> m_column;
};

/// The head of one column of the grid, which shows the card level that opens it.
class SynergyLevelHeaderWidget final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<SynergyLevelHeaderWidget>& type);

    /// Reads the dialog's "item_level".
    void OnVariableUpdated(const Engine::Value& value) override;

private:
    int m_columnIndex = 0;
};

/// Closes the description popup of every row of the grid.
class CloseSynergyDescriptionPopups final : public Engine::Component {
public:
    static void Describe(Engine::Type<CloseSynergyDescriptionPopups>& type);

    void OnCloseAllPopups() const;

private:
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
};

/// The cards that fill one row or one column of a synergy grid, and those that would after training.
class SynergyPlayerListScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    ENGINE_ENUM(eUpgradeState, NoPlayers, SynergyFulfilled, PlayerCountSatisfied, RowIsLocked, SynergyUnfulfilled);

    static void Describe(Engine::Type<SynergyPlayerListScreen>& type);

    void OnScreenActivated() override;
    /// Opens the marketplace on a search for the cards that the row or column asks for.
    void OnSynergyInventoryPressed() const;
    /// Opens the card in the card dialog, as a child of the card whose grid this is.
    void OnSynergyPlayerPressed(const Engine::Ref<BrimPlayerItem>& player) const;

private:
    Engine::Ref<BrimPlayerCardDialogStateData> m_payload;
    Engine::Ref<BrimPlayerSynergyHelper::SynergyRow> m_row;
    Engine::Ref<BrimPlayerSynergyHelper::SynergyColumn> m_column;  ///< Empty for a whole row.
};

/// One card of the synergy list, which opens its dialog when tapped.
class SynergyPlayerItemWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<SynergyPlayerItemWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnClicked() const;

    Engine::Ref<BrimPlayerItem> Player;
};

}  // namespace Brim
