#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Value.h"
#include "game/cards/inventory/CardSet.h"
#include "game/cards/items/CardTable.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Brim {

class BrimItem;
class TrainPlayerWidgetData;

/// One box of a card filter. The player edits its pending state; confirming makes that the selected state, which
/// filters.
class FilterOption : public Engine::Object {
public:
    /// The two subset states say whether a search preset lists the option.
    ENGINE_ENUM(eSelectionType, Available, Disabled, ConfigSubsetEnabled, ConfigSubsetDisabled, AlwaysActive);

    using Predicate = std::function<bool(const BrimItem&)>;

    /// What the predicate asks of a card, told from the card's row in the CardTable, for a pass over many cards.
    struct RowTest {
        CardTable::eField field = CardTable::eField::Power;
        int least = 0;  ///< The field lies from here to `most`.
        int most = 0;
        std::optional<std::string> text;  ///< Or it is this text.
        bool orBlueprint = false;         ///< A blueprint passes whatever its field.
        /// Or the card is in this set (out of it, without `inSet`), which is told by its address alone.
        std::shared_ptr<const CardSet> set;
        bool inSet = false;
    };

    FilterOption() = default;
    FilterOption(eFilterType groupType, std::string value, std::string name, Predicate predicate, bool isExclusive);
    /// Named "TEXT_FilterOption_" and the value.
    FilterOption(eFilterType groupType, const std::string& value, Predicate predicate, bool isExclusive);

    void Serialise(KW::DictSerialiser& s);
    /// An option without a predicate matches nothing.
    bool TestOption(const BrimItem& item) const { return m_predicate && m_predicate(item); }
    /// Sets both the pending and the selected state.
    void Select(bool selected) { IsPendingSelected = IsSelected = selected; }

    /// Says what the predicate asks, as the table keeps it.
    void SetRowTest(RowTest test) { m_rowTest = std::move(test); }
    const std::optional<RowTest>& GetRowTest() const { return m_rowTest; }

    /// Leaves the option out of the text that names the active filters.
    void IgnoreName() { m_ignoreName = true; }
    bool ShouldIgnoreName() const { return m_ignoreName; }

    eFilterType GroupType = eFilterType::Position;
    std::string Value;            ///< As a marketplace search sends it.
    std::string Name;             ///< A text key, or plain text.
    bool IsExclusive = false;     ///< A radio button.
    bool IgnoreSelected = false;  ///< Filters when selected, but is never listed as selected.
    bool IsPendingSelected = false;
    bool IsSelected = false;
    eSelectionType SelectionType = eSelectionType::Available;

private:
    bool m_ignoreName = false;
    Predicate m_predicate;
    std::optional<RowTest> m_rowTest;
};

/// Options of one kind, of which a card must match any one that is selected.
class FilterGroup : public Engine::Object {
public:
    using Options = std::vector<Engine::Ref<FilterOption>>;

    /// A group that is not blueprint-safe refuses blueprints whenever one of its options is in force.
    explicit FilterGroup(eFilterType filterType, bool isBlueprintSafe = true, bool multiSelectionAvailable = true);
    FilterGroup(eFilterType filterType, Engine::Value subGroupIdentifier, std::string uiHeader,
                bool isBlueprintSafe = true, bool multiSelectionAvailable = true);

    /// What the group asks of a card while its options stay as they are, for testing many cards in a row.
    class Rule {
    public:
        bool Passes(const BrimItem& item) const;
        /// Whether it lets every card through, and so need not be asked.
        bool PassesAll() const { return !m_needsMatch && m_options.empty(); }
        /// Whether it tests a card's variant or period, beside its numbers and flags.
        bool ReadsTexts() const { return m_readsTexts; }
        /// Whether each of its options can be told from a card's row in the CardTable.
        bool HasRowTests() const;
        const std::vector<const FilterOption*>& Options() const { return m_options; }
        bool NeedsMatch() const { return m_needsMatch; }
        bool RefusesBlueprints() const { return m_refusesBlueprints; }

    private:
        friend class FilterGroup;
        std::vector<const FilterOption*> m_options;
        bool m_needsMatch = false;  ///< A card passes when one option matches it; else when none does.
        bool m_refusesBlueprints = false;
        bool m_readsTexts = false;
    };

    Rule RuleInForce() const;
    bool Test(const BrimItem& item) const { return RuleInForce().Passes(item); }

    virtual bool ShouldScrollOnOpen() const { return true; }
    /// Goes back to the default selection. Returns whether the cards may need filtering again.
    virtual bool ClearSelected();
    virtual void SavePref() {}

    // These take in the sub-groups.
    void SavePendingFilters();
    void ClearPendingFilters();
    void MarkSubsets(const MarketplaceConfig::GroupConfig& configGroup);
    Options AllOptions() const;
    Options GetSelected() const;
    Options GetPendingSelected() const;
    bool HasSelectedOption() const { return !GetSelected().empty(); }
    bool HasPendingSelectedOption() const { return !GetPendingSelected().empty(); }
    bool CheckForDisabled() const;
    /// Localised.
    std::vector<std::string> GetSelectedNames() const;

    bool IsExclusive() const;
    void IgnoreName() { m_ignoreName = true; }
    void IgnoreSelected() { m_ignoreSelected = true; }
    bool ShouldIgnoreAsApplied() const { return m_ignoreSelected; }
    void AlwaysSelect() { m_alwaysSelected = true; }
    bool ShouldAlwaysSelect() const { return m_alwaysSelected; }

    bool MultiSelectionAvailable;  ///< Whether the player may switch every option off.
    bool IsHidden = false;         ///< Filters, but is not offered.
    std::vector<Engine::Ref<FilterGroup>> m_subGroups;
    Options m_filterOptions;
    eFilterType m_filterType;
    std::string m_uiHeader;
    Engine::Value m_subGroupIdentifier;

protected:
    /// Selects the option at this index alone, if any, and clears the sub-groups. Returns ClearSelected's answer.
    bool ResetTo(int index);
    /// The option that the tweaks preselect; -1 for none.
    int DefaultIndex() const;

private:
    bool m_isBlueprintSafe;
    bool m_alwaysSelected = false;
    bool m_ignoreName = false;
    bool m_ignoreSelected = false;
};

/// A radio button that also says which cards training may pick by itself.
class AutoSelectFilterOption : public FilterOption {
public:
    using AutoSelectPredicate = std::function<bool(const TrainPlayerWidgetData&)>;

    AutoSelectFilterOption(eFilterType groupType, const std::string& value, Predicate predicate,
                           AutoSelectPredicate autoSelectPredicate);
    AutoSelectFilterOption(eFilterType groupType, std::string value, std::string name, Predicate predicate,
                           AutoSelectPredicate autoSelectPredicate);

    bool TestAutoSelect(const TrainPlayerWidgetData& item) const { return m_autoSelectPredicate(item); }

private:
    AutoSelectPredicate m_autoSelectPredicate;
};

/// A group of training settings, whose choice is remembered on the device.
class RememberedFilterGroup : public FilterGroup {
public:
    RememberedFilterGroup(eFilterType filterType, std::string prefsKey, bool isBlueprintSafe,
                          bool multiSelectionAvailable);
    RememberedFilterGroup(eFilterType filterType, std::string prefsKey, Engine::Value subGroupIdentifier,
                          std::string uiHeader, bool isBlueprintSafe, bool multiSelectionAvailable);

    bool ShouldScrollOnOpen() const override { return false; }
    void SavePref() override;

protected:
    int RememberedIndex(int fallback) const;
    int SelectedIndex() const;

private:
    std::string PrefsKey() const { return "train_player_global_settings::" + m_prefsKey; }

    std::string m_prefsKey;
};

class AutoSelectFilterGroup : public RememberedFilterGroup {
public:
    using RememberedFilterGroup::RememberedFilterGroup;

    /// Goes back to the remembered choice.
    bool ClearSelected() override;
    /// With options but no choice among them, nothing is picked.
    bool TestAutoSelect(const TrainPlayerWidgetData& item) const;
};

}  // namespace Brim
