#pragma once

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"

namespace Brim {

class BrimItem;

/// One quick toggle over a training list.
class FilterToggle {
public:
    virtual ~FilterToggle() = default;
    /// Whether the card stays in the list; `comparer` is the card being trained, if any.
    virtual bool Test(const BrimItem& item, const BrimItem* comparer) const = 0;
};

/// All cards, NAT cards only, or limited editions only.
class FilterMintToggle final : public FilterToggle {
public:
    ENGINE_ENUM(ePlayerDisplayState, All, NAT, Minted, Disabled);

    explicit FilterMintToggle(ePlayerDisplayState state) : m_state(state) {}
    bool Test(const BrimItem& item, const BrimItem* comparer) const override;
    /// Only All, NAT and Minted; anything else throws.
    void UpdateState(ePlayerDisplayState state);
    ePlayerDisplayState State() const { return m_state; }

private:
    ePlayerDisplayState m_state;
};

/// Shows or hides one kind of card; a disabled one shows everything until the player chooses.
class ShowHideToggle : public FilterToggle {
public:
    ENGINE_ENUM(eFilterState, Show, Hide, Disabled);

    explicit ShowHideToggle(eFilterState state) : m_state(state) {}
    /// Only Show and Hide; anything else throws.
    void UpdateState(eFilterState state);
    eFilterState State() const { return m_state; }
    bool Hides() const { return m_state == eFilterState::Hide; }

private:
    eFilterState m_state;
};

/// Cards that the player locked.
class FilterLockedToggle final : public ShowHideToggle {
public:
    using ShowHideToggle::ShowHideToggle;
    bool Test(const BrimItem& item, const BrimItem* comparer) const override;
};

/// Cards that play in one of the player's lineups.
class FilterLineupToggle final : public ShowHideToggle {
public:
    using ShowHideToggle::ShowHideToggle;
    bool Test(const BrimItem& item, const BrimItem* comparer) const override;
};

/// Other cards of the athlete being trained.
class FilterDuplicateToggle final : public ShowHideToggle {
public:
    using ShowHideToggle::ShowHideToggle;
    bool Test(const BrimItem& item, const BrimItem* comparer) const override;
};

/// Cards that the player cannot afford to train; the lists that use it read its state themselves.
class FilterAvailableToggle final : public ShowHideToggle {
public:
    using ShowHideToggle::ShowHideToggle;
    bool Test(const BrimItem&, const BrimItem*) const override { return true; }
};

/// The quick toggles of one training list, which start as suits that list.
class TrainPlayerFilterCollection : public Engine::Object {
public:
    ENGINE_ENUM(eCollectionType, LevelUp, RankUp, Mint, Inventory);

    explicit TrainPlayerFilterCollection(eCollectionType type);

    /// The mint, locked, lineup and duplicate toggles all pass the card.
    bool Test(const BrimItem& item, const BrimItem* comparer) const;
    /// The display texts of the toggles that are not disabled: [shown, hidden].
    std::vector<std::vector<std::string>> GetStates() const;
    /// The shown texts, joined for a header.
    std::string ShownList() const;

    FilterMintToggle m_mintToggle;
    FilterLockedToggle m_lockedToggle;
    FilterLineupToggle m_lineupToggle;
    FilterDuplicateToggle m_duplicateToggle;
    FilterAvailableToggle m_availableToggle;
};

}  // namespace Brim
