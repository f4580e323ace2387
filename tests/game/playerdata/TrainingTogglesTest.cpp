/*
 * Checks which cards the toggles above a card list let through, for each kind of list and after a
 * toggle is switched. Kept runs the whole roster through a collection, and the expected strings
 * name the cards that pass.
 */
#include "game/playerdata/training/TrainPlayerFilterCollection.h"

#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

using Engine::Ref;
using eType = TrainPlayerFilterCollection::eCollectionType;
using eShowHide = ShowHideToggle::eFilterState;
using eMint = FilterMintToggle::ePlayerDisplayState;

struct TrainingToggles : Tests::RosterTest {
    // The trained card and its sibling share a person, so one is the other's duplicate. The third
    // card is someone else's, locked and of a higher edition.
    TrainingToggles() {
        m_trained = AddCard("trained", "QB", 70, {{"person_id", "abe"}});
        m_sibling = AddCard("sibling", "QB", 60, {{"person_id", "abe"}, {"is_nat", true}});
        m_locked =
            AddCard("locked", "WR", 60, {{"person_id", "cy"}, {"player_edition", 2}, {"locked_by_player", true}});
    }

    // The comparer is the card being trained and may be null.
    static std::string Kept(const TrainPlayerFilterCollection& toggles, const BrimItem* comparer) {
        std::string kept;
        for (const auto& card : PlayerData::GetRoster()->Items())
            if (toggles.Test(*card, comparer)) kept += (kept.empty() ? "" : " ") + card->m_id;
        return kept;
    }

    Ref<BrimPlayerItem> m_trained, m_sibling, m_locked;
};

TEST_F(TrainingToggles, EachListStartsAsSuitsItAndTheSwitchesNarrowIt) {
    const struct {
        eType type;
        // Training lists start with locked cards hidden; minting and the inventory start with them
        // shown.
        const char* kept;
    } cases[] = {{eType::LevelUp, "trained sibling"},
                 {eType::RankUp, "trained sibling"},
                 {eType::Mint, "trained sibling locked"},
                 {eType::Inventory, "trained sibling locked"}};
    for (const auto& c : cases) EXPECT_EQ(Kept(TrainPlayerFilterCollection(c.type), m_trained.Get()), c.kept);

    TrainPlayerFilterCollection toggles(eType::LevelUp);
    toggles.m_duplicateToggle.UpdateState(eShowHide::Hide);
    // The trained card shares its own person but is not its own duplicate, so it stays.
    EXPECT_EQ(Kept(toggles, m_trained.Get()), "trained");
    EXPECT_EQ(Kept(toggles, nullptr), "trained sibling") << "without a trained card no card is another's";
    toggles.m_lockedToggle.UpdateState(eShowHide::Show);
    toggles.m_mintToggle.UpdateState(eMint::NAT);
    // "trained" is neither NAT nor minted, so it passes neither choice.
    EXPECT_EQ(Kept(toggles, nullptr), "sibling");
    toggles.m_mintToggle.UpdateState(eMint::Minted);
    EXPECT_EQ(Kept(toggles, nullptr), "locked");
}

TEST_F(TrainingToggles, OnlyThePlayerChoosesAndADisabledToggleIsNotNamed) {
    TrainPlayerFilterCollection mint(eType::Mint);
    // Index 0 holds what is shown and index 1 what is hidden. A disabled toggle appears in
    // neither.
    EXPECT_TRUE(mint.GetStates().at(0).empty());
    EXPECT_TRUE(mint.GetStates().at(1).empty());
    // Disabled is set by the kind of list, and trying to switch to it throws.
    EXPECT_THROW(mint.m_lockedToggle.UpdateState(eShowHide::Disabled), std::out_of_range);
    EXPECT_THROW(mint.m_mintToggle.UpdateState(eMint::Disabled), std::out_of_range);

    const TrainPlayerFilterCollection levelUp(eType::LevelUp);
    EXPECT_EQ(levelUp.GetStates().at(0).size(), 2U) << "the mint choice and the duplicates shown";
    EXPECT_EQ(levelUp.GetStates().at(1).size(), 2U) << "locked cards and lineups hidden";
}

}  // namespace
}  // namespace Brim
