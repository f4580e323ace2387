#pragma once

#include "game/cards/synergy/SynergyDefinition.h"

namespace Brim {

class BrimPlayerItem;

/// One card's synergy grid as the screens show it: who fills each column, who would after upgrades, and how to search
/// for the rest. It is a snapshot of the last synergy update.
class BrimPlayerSynergyHelper : public Engine::Object {
public:
    using Cards = std::vector<Engine::Ref<BrimPlayerItem>>;
    class SynergyRow;

    class SynergyColumn : public Engine::Object {
    public:
        SynergyColumn(SynergyRow& row, int index, const Cards& powerSortedRoster);

        /// Whether the card's level has opened the column.
        bool IsUnlocked() const;
        bool IsFirstColumnCompletedWithUpgrades() const { return Index == 0 && CompleteWithUpgrades; }
        bool ContributingPlayersMeetsCount() const;
        /// Strongest first, and no more than the column asks for.
        const Cards& GetContributingPlayers() const { return m_contributingPlayers; }
        const Cards& GetPlayersRequiringUpgrades() const { return m_playersRequiringUpgrades; }
        /// Not for a placeholder column.
        const MarketplaceConfig& GetMarketplaceConfig();

        int Index;
        Engine::Ref<BrimItem> Player;
        Engine::Handle<SynergyRow> Row;
        SynergyColumnDefinition Definition;
        int NumContributingPlayers = 0;
        bool IsFirstIncomplete = false;
        bool CompleteWithUpgrades = false;

    private:
        void FindPlayers(const SynergyCondition& rowCondition, const Cards& powerSortedRoster);

        std::optional<int> m_unlockLevel;
        Cards m_contributingPlayers;
        Cards m_playersRequiringUpgrades;
        std::optional<MarketplaceConfig> m_marketplaceConfig;
    };

    class SynergyRow : public Engine::Object {
    public:
        SynergyRow(const BrimPlayerSynergyHelper& grid, int index);

        bool IsUnlocked() const;
        const std::string& ConditionId() const;
        Engine::Dictionary ConditionData() const;
        /// Those of all the columns, one of each definition, strongest first.
        Cards GetContributingPlayers() const;
        Cards GetPlayersRequiringUpgrades() const;
        const MarketplaceConfig& GetMarketplaceConfig();

        int Index;
        Engine::Ref<BrimItem> Player;
        SynergyRowDefinition Definition;
        Engine::Ref<SynergyCondition> Condition;
        std::vector<int> UnlockLevels;
        std::vector<Engine::Ref<SynergyColumn>> Columns;  ///< Padded with empty slots, to one for each unlock level.
        bool FirstLockedRowWithCompletedFirstColumn = false;
        bool HasCompletedColumn = false;

    private:
        Cards Gather(const Cards& (SynergyColumn::*players)() const) const;

        std::optional<MarketplaceConfig> m_marketplaceConfig;
    };

    /// The card must have a grid.
    explicit BrimPlayerSynergyHelper(const Engine::Ref<BrimItem>& card);

    bool IsUpdateRequired() const;
    /// Marks the first column that lacks cards, going down each column of the grid in turn.
    void FlagFirstIncompleteIngredient();
    void StoreFirstActiveColumn();

    Engine::Ref<BrimItem> Player;
    Engine::Ref<SynergyDefinition> Definition;
    Cards PowerSortedRoster;  ///< Without base cards.
    int FirstActiveColumn = -1;
    std::vector<Engine::Ref<SynergyRow>> Rows;

private:
    void FlagFirstLockedRow();

    int m_dataTimestamp;
};

}  // namespace Brim
