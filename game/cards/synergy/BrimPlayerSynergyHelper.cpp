/*
 * Builds the synergy grid of one card from the player's roster. The helper's constructor sorts the
 * roster by power and makes the rows, each row makes its columns, and each column picks its cards
 * from that shared order, so the roster must be ready before the first row. Marketplace searches
 * are built on first request and then kept, and a column's search takes in the groups of its row.
 * The grid doesn't follow later changes: IsUpdateRequired compares the stored timestamp with that
 * of the synergy data.
 */
#include "game/cards/synergy/BrimPlayerSynergyHelper.h"

#include <unordered_set>

#include "framework/core/ListExtensions.h"
#include "game/cards/filters/LevelBand.h"
#include "game/cards/filters/RosterFilterTests.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/SynergyData.h"

namespace Brim {
namespace {

using Cards = BrimPlayerSynergyHelper::Cards;
using SynergyColumn = BrimPlayerSynergyHelper::SynergyColumn;
using SynergyRow = BrimPlayerSynergyHelper::SynergyRow;

void SortByPower(Cards& cards) {
    KW::ListExtensions::SortDescending(cards, [](const auto& card) { return card->TotalPower; });
}

/// Offers every level, starting on the one that the column needs: a lower card can still be trained up to it.
void WidenLevels(MarketplaceConfig& config) {
    if (LevelBand::AreOpenEnded()) {
        std::vector<std::string> all;
        LevelFilter::GetAllMarketplaceValues(all);
        MarketplaceConfig::GroupConfig& levels = config.FindOrCreateGroup(eFilterType::Level);
        // Applies only when the column names some levels but not all. If it names 3, 4 and 5 out
        // of five, the first of them is preselected and all five are offered.
        if (!levels.Values().empty() && levels.Values().size() != all.size()) {
            levels.AddDefaultSelection(levels.Values().front());
            levels.AddValues(all);
            return;
        }
    }
    // In the other cases the search has no level limit. This also removes a Level group that
    // FindOrCreateGroup may have added above.
    config.RemoveActiveGroup(eFilterType::Level);
    config.RemoveActiveGroup(eFilterType::LevelRange);
}

// With blueprints hidden, NFT is the only category and needs no default. Otherwise both are
// offered and NFT starts selected.
void LimitCategories(MarketplaceConfig& config) {
    MarketplaceConfig::GroupConfig& categories = config.FindOrCreateGroup(eFilterType::Category);
    categories.AddValue("NFT");
    if (!ClientTweakParams::Instance()->m_synergyClientTweaks.m_showBlueprintsInMP) return;
    categories.AddDefaultSelection("NFT");
    categories.AddValue("Blueprints");
}

void LimitEditions(MarketplaceConfig& config) {
    const std::set<int>& excluded = SynergyParams::Instance()->CantApplyEditions();
    if (excluded.empty()) return;
    MarketplaceConfig::GroupConfig& editions = config.FindOrCreateGroup(eFilterType::Edition);
    // An edition group without values names nothing to remove, so it is first filled with all the
    // filterable editions. With editions 1, 2 and 3 and 2 excluded, 1 and 3 remain.
    if (editions.Values().empty())
        for (const auto& edition : CardEditionParams::Instance()->GetRosterFilterableEditions())
            editions.AddValue(std::to_string(edition.m_editionNum));
    for (int edition : excluded) editions.RemoveValue(std::to_string(edition));
}

}  // namespace

SynergyColumn::SynergyColumn(SynergyRow& row, int index, const Cards& powerSortedRoster)
    : Index(index), Player(row.Player), Row(&row), Definition(row.Definition.m_columns.at(index)) {
    // A column beyond the list of unlock levels keeps no level, and IsUnlocked is then false at
    // any card level.
    if (index < std::ssize(row.UnlockLevels)) m_unlockLevel = row.UnlockLevels[index];
    if (!Definition.IsActive || !Definition.m_condition || !row.Condition) return;

    NumContributingPlayers = Player->GetSynergyPlayerCount(row.Index, index);
    FindPlayers(*row.Condition, powerSortedRoster);
    // True only when upgrades make the difference. With a count of 3, one contributing card and
    // two to upgrade give true; three contributing cards give false.
    CompleteWithUpgrades =
        !ContributingPlayersMeetsCount() &&
        std::ssize(m_contributingPlayers) + std::ssize(m_playersRequiringUpgrades) >= Definition.m_count;
}

void SynergyColumn::FindPlayers(const SynergyCondition& rowCondition, const Cards& powerSortedRoster) {
    const auto& matches = PlayerData::GetSynergyData()->GetColumnDefIds(rowCondition.m_id, Definition.m_conditionId);
    // Starting with the card's own definition keeps the card and its copies out of its own
    // columns.
    std::unordered_set<std::string> seen{Player->m_defId};
    int missing = Definition.m_count;
    for (const auto& card : powerSortedRoster) {
        if (missing <= 0) return;
        // The match is tested first, so a definition that fails it is not marked as seen and can
        // still turn up in the second pass.
        if (!matches.contains(card->m_defId) || !seen.insert(card->m_defId).second) continue;
        m_contributingPlayers.push_back(card);
        --missing;
    }

    // The filter belongs to the condition, so the level tests are replaced in a clone. Only places
    // still missing after the first pass are filled from here.
    const Engine::Ref<RosterFilter> onceUpgraded = Definition.m_condition->m_filter->Clone();
    onceUpgraded->ReplaceTestsOfType<LevelFilter, MaxLevelFilter>();
    for (const auto& card : powerSortedRoster) {
        if (missing <= 0) return;
        if (seen.contains(card->m_defId) || !rowCondition.Test(*card) || !onceUpgraded->Test(*card)) continue;
        // Marked before the CanApplySynergy test, so a definition gets one try, with its strongest
        // card that passes both conditions.
        seen.insert(card->m_defId);
        if (!SynergyParams::Instance()->CanApplySynergy(*card)) continue;
        m_playersRequiringUpgrades.push_back(card);
        --missing;
    }
}

bool SynergyColumn::IsUnlocked() const { return m_unlockLevel && Player->m_level >= *m_unlockLevel; }

bool SynergyColumn::ContributingPlayersMeetsCount() const {
    return std::ssize(m_contributingPlayers) >= Definition.m_count;
}

// The returned reference stays good as long as the column does, since the search is set only once.
// The row's groups join after WidenLevels, which therefore sees just the column's own levels.
const MarketplaceConfig& SynergyColumn::GetMarketplaceConfig() {
    if (m_marketplaceConfig) return *m_marketplaceConfig;
    MarketplaceConfig config;
    config.Create("syncol_" + Row->ConditionId() + "_" + Definition.m_conditionId, *Definition.m_condition->m_filter,
                  true);
    WidenLevels(config);
    config.AddActiveGroups(Row->GetMarketplaceConfig().ActiveGroups());
    return m_marketplaceConfig.emplace(std::move(config));
}

// The columns read Condition and UnlockLevels while they are being built, so both must be set
// before the loop. Without a Condition the columns exist but find no cards.
SynergyRow::SynergyRow(const BrimPlayerSynergyHelper& grid, int index)
    : Index(index),
      Player(grid.Player),
      Definition(grid.Definition->m_rows.at(index)),
      Condition(SynergyParams::Instance()->GetRowCondition(Definition.m_conditionId, *Player)),
      UnlockLevels(grid.Definition->m_unlockLevels) {
    for (int c = 0; c < std::ssize(Definition.m_columns); ++c) {
        const auto& column = Columns.emplace_back(Engine::Make<SynergyColumn>(*this, c, grid.PowerSortedRoster));
        HasCompletedColumn |= column->Definition.IsActive && column->ContributingPlayersMeetsCount();
    }
    // Only ever lengthens the list. Two columns and three unlock levels leave one null slot at the
    // end, which loops over Columns have to skip.
    Columns.resize(std::max(Columns.size(), UnlockLevels.size()));
}

// Rows open from the top: at synergy level 2, rows 0 and 1 are unlocked.
bool SynergyRow::IsUnlocked() const { return Index < Player->m_synergyLevel; }

const std::string& SynergyRow::ConditionId() const { return Condition ? Condition->m_id : Definition.m_conditionId; }

Engine::Dictionary SynergyRow::ConditionData() const { return Condition ? Condition->m_data : Engine::Dictionary(); }

Cards SynergyRow::GetContributingPlayers() const { return Gather(&SynergyColumn::GetContributingPlayers); }

Cards SynergyRow::GetPlayersRequiringUpgrades() const { return Gather(&SynergyColumn::GetPlayersRequiringUpgrades); }

// Each column is sorted only within itself, so the merged list needs a sort of its own. A
// definition that fills several columns is listed once.
Cards SynergyRow::Gather(const Cards& (SynergyColumn::*players)() const) const {
    Cards cards;
    std::unordered_set<std::string> seen;
    for (const auto& column : Columns) {
        if (!column) continue;
        for (const auto& card : ((*column).*players)())
            if (seen.insert(card->m_defId).second) cards.push_back(card);
    }
    SortByPower(cards);
    return cards;
}

// Needs a Condition, although ConditionId can do without one.
const MarketplaceConfig& SynergyRow::GetMarketplaceConfig() {
    if (m_marketplaceConfig) return *m_marketplaceConfig;
    MarketplaceConfig config;
    config.Create("synrow_" + ConditionId(), *Condition->m_filter, true);
    LimitCategories(config);
    LimitEditions(config);
    return m_marketplaceConfig.emplace(std::move(config));
}

BrimPlayerSynergyHelper::BrimPlayerSynergyHelper(const Engine::Ref<BrimItem>& card)
    : Player(card),
      Definition(SynergyParams::Instance()->GetSynergyDefinition(*card)),
      PowerSortedRoster(PlayerData::GetRoster()->Items()),
      m_dataTimestamp(PlayerData::GetSynergyData()->UpdateTimestamp()) {
    std::erase_if(PowerSortedRoster,
                  [](const auto& owned) { return owned->ItemType() == BrimItem::eItemType::base_card; });
    SortByPower(PowerSortedRoster);
    for (int r = 0; r < std::ssize(Definition->m_rows); ++r) Rows.push_back(Engine::Make<SynergyRow>(*this, r));
    FlagFirstLockedRow();
}

bool BrimPlayerSynergyHelper::IsUpdateRequired() const {
    return m_dataTimestamp != PlayerData::GetSynergyData()->UpdateTimestamp();
}

// Flags at most one row. Locked rows whose first column is inactive or short of cards are passed
// over, and the search goes on below them.
void BrimPlayerSynergyHelper::FlagFirstLockedRow() {
    for (const auto& row : Rows) {
        if (row->IsUnlocked() || row->Definition.m_columns.empty()) continue;
        const SynergyColumn& first = *row->Columns.front();
        if (!first.Definition.IsActive || !first.ContributingPlayersMeetsCount()) continue;
        row->FirstLockedRowWithCompletedFirstColumn = true;
        return;
    }
}

// The lowest column index wins, and on a tie the upper row. If row 0 lacks cards in column 1 and
// row 2 in column 0, row 2's column is marked.
void BrimPlayerSynergyHelper::FlagFirstIncompleteIngredient() {
    Engine::Ref<SynergyColumn> first;
    for (const auto& row : Rows)
        for (const auto& column : row->Columns)
            if (column && column->NumContributingPlayers < column->Definition.m_count &&
                (!first || column->Index < first->Index))
                first = column;
    if (first) first->IsFirstIncomplete = true;
}

void BrimPlayerSynergyHelper::StoreFirstActiveColumn() {
    // Empty slots only ever follow a row's columns.
    const auto hasColumn = [](const auto& row) { return !row->Definition.m_columns.empty(); };
    // The check for no rows is needed because all_of is true for an empty list.
    FirstActiveColumn = !Rows.empty() && std::ranges::all_of(Rows, hasColumn) ? 0 : -1;
}

}  // namespace Brim
