/*
 * Reads synergy grids from game data and tells how far one card has got with its grid. A
 * definition reads its rows, each row its columns, and each active column its effect; conditions
 * are read on their own, and columns and rows name them by id. The queries go from rows to columns
 * to unlock levels, and take the card's level, its synergy level and its player count for each
 * cell from the card passed in. They change nothing but their output arguments.
 */
#include "game/cards/synergy/SynergyDefinition.h"

#include "game/cards/filters/RosterFilter.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {

void SynergyCondition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("is_template", m_isTemplate);
    s.Serialise("sql", m_sql);
    // Built from the text read just above, so this has to stay after "sql". Test uses the filter
    // without a null check, so a condition must be read before it is tested.
    m_filter = Engine::Make<RosterFilter>(m_sql);
    m_config.reset();
    s.Serialise("mp_config", m_config);
    m_data = s.GetHashtable();
}

bool SynergyCondition::Test(const BrimItem& card) const { return m_filter->Test(card); }

void SynergyEffect::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", m_type);
    s.Serialise("index", m_index);
    s.Serialise("value", m_value);
}

std::optional<int> SynergyEffect::GetRating(const BrimItem& card) const {
    if (!IsStat()) return std::nullopt;
    const std::vector<int> ratings = UpgradePlayerParams::Instance()->GetAllStatIndices(card);
    // The index comes from data and the list depends on the card: with 4 ratings, 0 to 3 are good,
    // while 4 or -1 gives no rating.
    if (m_index < 0 || m_index >= std::ssize(ratings)) return std::nullopt;
    return ratings[m_index];
}

float SynergyEffect::GetDelta(const BrimItem& card) const {
    // A "power" effect raises ratings by its value as it stands; only a "stat" effect needs
    // converting, by role and rating, from power to rating points.
    if (!IsStat()) return m_value;
    const std::optional<int> rating = GetRating(card);
    if (!rating) return 0;
    return UpgradePlayerParams::Instance()->GetStatDeltaForPower(card.Role, BrimItem::eRating{*rating}, m_value);
}

std::string SynergyEffect::GetValueIncreased(const BrimItem& card) const {
    const std::optional<int> rating = GetRating(card);
    return rating ? Engine::EnumName(BrimItem::eRating{*rating}) : m_type;
}

void SynergyColumnDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("condition", [this](KW::DictSerialiser& condition) {
        condition.Serialise("id", m_conditionId);
        condition.Serialise("count", m_count);
    });
    // The two reserved ids mark placeholders. Their effect is not read, so check IsActive before
    // using m_effect.
    IsActive = m_conditionId != "empty" && m_conditionId != "coming_soon";
    if (IsActive) s.Serialise("effect", m_effect.emplace());
}

void SynergyRowDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("condition_id", m_conditionId);
    s.Serialise("columns", m_columns);
    s.Serialise("cost", m_cost);
}

void SynergyDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("def_id", m_id);
    s.Serialise("rows", m_rows);
    s.Serialise("unlock_levels", m_unlockLevels);
}

bool SynergyDefinition::IsColumnUnlocked(const BrimItem& card, int columnIndex) const {
    // With unlock levels 10, 20 and 30, a card of level 20 has columns 0 and 1 open. A column past
    // the end of the list stays locked at any level.
    return columnIndex < std::ssize(m_unlockLevels) && card.m_level >= m_unlockLevels.at(columnIndex);
}

bool SynergyDefinition::HasCompletedColumn(const BrimItem& card, int rowIndex, eColumnLockCriteria columnLockCriteria,
                                           int& requiredLevel) const {
    requiredLevel = -1;
    if (rowIndex < 0 || rowIndex >= std::ssize(m_rows)) return false;

    const std::vector<SynergyColumnDefinition>& columns = m_rows[rowIndex].m_columns;
    // Stops at the shorter of the two lists, which keeps both columns[c] and m_unlockLevels[c] in
    // range.
    for (int c = 0; c < std::min(std::ssize(columns), std::ssize(m_unlockLevels)); ++c) {
        // Holds the one criterion that rules this column out: Locked for an open column, Unlocked
        // for a closed one. Any equals neither, so it lets both through.
        const auto excluded = IsColumnUnlocked(card, c) ? eColumnLockCriteria::Locked : eColumnLockCriteria::Unlocked;
        if (!columns[c].IsActive || columnLockCriteria == excluded) continue;
        if (card.GetSynergyPlayerCount(rowIndex, c) < columns[c].m_count) continue;
        requiredLevel = m_unlockLevels[c];
        return true;
    }
    return false;
}

bool SynergyDefinition::HasCompletedColumnInRows(const BrimItem& card, eRowLockCriteria rowLockCriteria,
                                                 eColumnLockCriteria columnLockCriteria, int& requiredLevel,
                                                 bool& canAffordRow) const {
    requiredLevel = -1;
    canAffordRow = false;
    ResourceCollection cost;
    for (int r = 0; r < std::ssize(m_rows); ++r) {
        // Rows below the card's synergy level are already bought: at level 2, rows 0 and 1 are,
        // and row 2 is the next to buy.
        const bool isLocked = r >= card.m_synergyLevel;
        if (rowLockCriteria == (isLocked ? eRowLockCriteria::Unlocked : eRowLockCriteria::Locked)) continue;
        // Added before the row is tested, since a row without a completed column must still be
        // bought to reach a later one. At synergy level 1, with rows costing 100, 200 and 300 and
        // the match in row 2, the price checked is 500.
        if (isLocked) cost.AddResources(m_rows[r].m_cost);
        // Each failed call sets requiredLevel back to -1, so that is what the caller gets when no
        // row matches.
        if (!HasCompletedColumn(card, r, columnLockCriteria, requiredLevel)) continue;
        canAffordRow = PlayerData::GetResources()->CanAfford(cost);
        return true;
    }
    return false;
}

}  // namespace Brim
