#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "game/config/ResourceType.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Brim {

class BrimItem;
class RosterFilter;

/// The cards that a row or a column of a synergy grid asks for.
class SynergyCondition : public Engine::Object {
public:
    void Serialise(KW::DictSerialiser& s);
    bool Test(const BrimItem& card) const;

    std::string m_id;
    /// A template's "$" values are those of the card whose grid it is in, and so are the "{0}"... of its id.
    bool m_isTemplate = false;
    std::string m_sql;  ///< The filter, as text.
    Engine::Ref<RosterFilter> m_filter;
    std::optional<MarketplaceConfig> m_config;
    Engine::Dictionary m_data;  ///< For the screens: "title", "subtitle", "image".
};

/// What a completed column gives: "power" on every rating, or as much power in one "stat".
struct SynergyEffect {
    void Serialise(KW::DictSerialiser& s);

    bool IsPower() const { return m_type == "power"; }
    bool IsStat() const { return m_type == "stat"; }
    float GetPower() const { return IsPower() || IsStat() ? m_value : 0; }
    /// The rating that a "stat" effect raises on this card; none when its role has too few.
    std::optional<int> GetRating(const BrimItem& card) const;
    /// In rating points.
    float GetDelta(const BrimItem& card) const;
    /// The name of the rating, or else the effect's type.
    std::string GetValueIncreased(const BrimItem& card) const;

    std::string m_type;
    int m_index = 0;  ///< Among the ratings of the card's role, primary ones first.
    float m_value = 0;
};

struct SynergyColumnDefinition {
    void Serialise(KW::DictSerialiser& s);

    bool IsActive = false;  ///< False for a placeholder, which has no condition and no effect.
    std::string m_conditionId;
    int m_count = 0;  ///< Of other cards, each of a different definition.
    Engine::Ref<SynergyCondition> m_condition;
    std::optional<SynergyEffect> m_effect;
};

struct SynergyRowDefinition {
    void Serialise(KW::DictSerialiser& s);

    std::string m_conditionId;
    std::vector<SynergyColumnDefinition> m_columns;
    ResourceCollection m_cost;
};

/// A card's synergy grid. Rows are bought one by one; columns open as the card gains levels.
class SynergyDefinition : public Engine::Object {
public:
    ENGINE_ENUM(eRowLockCriteria, Locked, Unlocked, Any);
    ENGINE_ENUM(eColumnLockCriteria, Locked, Unlocked, Any);

    void Serialise(KW::DictSerialiser& s);

    bool IsColumnUnlocked(const BrimItem& card, int columnIndex) const;
    /// `requiredLevel` is the unlock level of the first such column, or -1.
    bool HasCompletedColumn(const BrimItem& card, int rowIndex, eColumnLockCriteria columnLockCriteria,
                            int& requiredLevel) const;
    /// `canAffordRow` is whether the player can buy every locked row up to the one that has the column.
    bool HasCompletedColumnInRows(const BrimItem& card, eRowLockCriteria rowLockCriteria,
                                  eColumnLockCriteria columnLockCriteria, int& requiredLevel, bool& canAffordRow) const;

    std::string m_id;
    std::vector<SynergyRowDefinition> m_rows;
    std::vector<int> m_unlockLevels;  ///< By column.
};

}  // namespace Brim
