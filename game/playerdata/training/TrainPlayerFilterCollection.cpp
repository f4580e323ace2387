/*
 * Quick toggles for a training list, each of which can veto a card, and the display texts that
 * describe them. The list's type picks the starting states from one table; after that UpdateState
 * changes a toggle but refuses Disabled, so that state can only come from construction. The
 * collection keeps a card when four of its toggles pass it, while GetStates and ShownList read the
 * same states to name what is shown and hidden.
 */
#include "game/playerdata/training/TrainPlayerFilterCollection.h"

#include <stdexcept>

#include "framework/presentation/localisation/Localization.h"
#include "game/cards/items/BrimItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

using eShowHide = ShowHideToggle::eFilterState;
using eMint = FilterMintToggle::ePlayerDisplayState;
using eType = TrainPlayerFilterCollection::eCollectionType;

namespace {

struct StartingStates {
    eMint mint;
    eShowHide lockedAndLineup, duplicate;
};

// Each toggle looks up its own column when a collection is built, so a type without a row throws
// from the constructor and no collection comes into being.
StartingStates StartingStatesOf(eType type) {
    switch (type) {
        case eType::LevelUp: return {eMint::All, eShowHide::Hide, eShowHide::Show};
        // Hiding duplicates here would leave no feeder cards, since TrainPlayerInventoryBuilder
        // keeps only siblings of the trained card for a rank-up.
        case eType::RankUp: return {eMint::All, eShowHide::Hide, eShowHide::Disabled};
        case eType::Mint: return {eMint::Disabled, eShowHide::Disabled, eShowHide::Disabled};
        case eType::Inventory: return {eMint::All, eShowHide::Show, eShowHide::Disabled};
    }
    throw std::logic_error("There are no training toggles for " + std::string(Engine::EnumName(type)));
}

}  // namespace

// NAT and Minted each match exactly one item type, so blueprints and base cards pass neither; All
// and Disabled let everything through.
bool FilterMintToggle::Test(const BrimItem& item, const BrimItem*) const {
    switch (m_state) {
        case ePlayerDisplayState::NAT: return item.ItemType() == BrimItem::eItemType::nat;
        case ePlayerDisplayState::Minted: return item.ItemType() == BrimItem::eItemType::le;
        default: return true;
    }
}

void FilterMintToggle::UpdateState(ePlayerDisplayState state) {
    if (state == ePlayerDisplayState::Disabled) throw std::out_of_range("A mint toggle cannot be disabled by hand");
    m_state = state;
}

void ShowHideToggle::UpdateState(eFilterState state) {
    if (state == eFilterState::Disabled) throw std::out_of_range("A show and hide toggle cannot be disabled by hand");
    m_state = state;
}

bool FilterLockedToggle::Test(const BrimItem& item, const BrimItem*) const {
    return !Hides() || !item.LockedByPlayer();
}

bool FilterLineupToggle::Test(const BrimItem& item, const BrimItem*) const {
    // Blueprints pass even while lineup cards are hidden, without a look at the team data.
    if (!Hides() || item.m_isBlueprint) return true;
    return !PlayerData::GetTeamData()->PlayerInLineups().contains(item.m_id);
}

bool FilterDuplicateToggle::Test(const BrimItem& item, const BrimItem* comparer) const {
    // With no card being trained nothing counts as a duplicate; the null check has to come before
    // the sibling test.
    return !Hides() || !comparer || !comparer->IsSibling(item);
}

TrainPlayerFilterCollection::TrainPlayerFilterCollection(eCollectionType type)
    : m_mintToggle(StartingStatesOf(type).mint),
      m_lockedToggle(StartingStatesOf(type).lockedAndLineup),
      m_lineupToggle(StartingStatesOf(type).lockedAndLineup),
      m_duplicateToggle(StartingStatesOf(type).duplicate),
      m_availableToggle(eShowHide::Disabled) {}

bool TrainPlayerFilterCollection::Test(const BrimItem& item, const BrimItem* comparer) const {
    return m_mintToggle.Test(item, comparer) && m_lockedToggle.Test(item, comparer) &&
           m_lineupToggle.Test(item, comparer) && m_duplicateToggle.Test(item, comparer);
}

std::vector<std::vector<std::string>> TrainPlayerFilterCollection::GetStates() const {
    namespace Localization = KW::Frontend::Localization;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    // The mint state is part of the text key, as in TEXT_TrainingToggle_NAT, so renaming an
    // enumerator also changes the key that is looked up.
    if (m_mintToggle.State() != eMint::Disabled)
        shown.push_back(
            Localization::Get("TEXT_TrainingToggle_" + std::string(Engine::EnumName(m_mintToggle.State()))));
    const std::pair<const ShowHideToggle*, const char*> switches[] = {{&m_lockedToggle, "TEXT_Locked"},
                                                                      {&m_lineupToggle, "TEXT_Lineups"},
                                                                      {&m_duplicateToggle, "TEXT_Duplicates"},
                                                                      {&m_availableToggle, "TEXT_Available"}};
    for (const auto& [toggle, key] : switches) {
        if (toggle->State() == eShowHide::Disabled) continue;
        (toggle->Hides() ? hidden : shown).push_back(Localization::Get(key));
    }
    // Both lists are returned even when empty, which ShownList relies on when it takes the front
    // one. A fresh LevelUp collection gives the All and Duplicates texts as shown, Locked and
    // Lineups as hidden, and nothing for the available toggle.
    return {shown, hidden};
}

std::string TrainPlayerFilterCollection::ShownList() const {
    const auto states = GetStates();
    std::string joined;
    for (const std::string& name : states.front()) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace Brim
