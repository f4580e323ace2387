// The gallery's page of synergy grids: the player's own cards that have one, as the grid view lays them out, with the
// two passes that the card screens leave out.

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/synergy/BrimPlayerSynergyHelper.h"
#include "game/config/cards/SynergyParams.h"
#include "game/devtools/gallery/GalleryPage.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

constexpr int kMostCards = 3;

/// A column's tile: what it holds against what it asks for, and how far it has come.
Dictionary ColumnTile(const BrimPlayerSynergyHelper::SynergyColumn* column) {
    if (!column) return {{"text", "Coming soon"}, {"state", "empty"}};
    if (!column->Definition.IsActive) return {{"text", column->Definition.m_conditionId}, {"state", "empty"}};
    const int count = column->Definition.m_count;
    const char* state = column->IsFirstIncomplete ? "first" : column->NumContributingPlayers >= count ? "met" : "short";
    return {{"text", Format("{0}/{1}", column->NumContributingPlayers, count)}, {"state", state}};
}

}  // namespace

/// Each sample is one of the player's cards with a grid, strongest first; the passes run on a fresh view of it.
class SynergyGridGallery final : public GalleryPage {
    int SampleCount() const override { return std::max(1, static_cast<int>(Cards().size())); }

    void ShowSample(int index, UIDataDictionary& variables) override {
        const auto cards = Cards();
        if (cards.empty()) {
            variables.SetVariables({{"has_card", false}, {"card_name", ""}, {"rows", List()}, {"first_active", ""}});
            return;
        }
        const Ref<BrimPlayerItem>& card = cards.at(index);
        BrimPlayerSynergyHelper grid(card);
        grid.FlagFirstIncompleteIngredient();
        grid.StoreFirstActiveColumn();

        List rows;
        for (const auto& row : grid.Rows) {
            List columns;
            for (const auto& column : row->Columns) columns.Add(ColumnTile(column.Get()));
            rows.Add(Dictionary{{"title", Format("Row {0}: {1}", row->Index + 1, row->ConditionId())},
                                {"unlocked", row->IsUnlocked()},
                                {"columns", columns}});
        }
        const std::string firstActive = grid.FirstActiveColumn < 0
                                            ? "First active column: none, a row has no column"
                                            : Format("First active column: {0}", grid.FirstActiveColumn + 1);
        variables.SetVariables({{"has_card", true},
                                {"card_name", Format("{0}, level {1}", card->m_name, card->m_level + 1)},
                                {"rows", rows},
                                {"first_active", firstActive}});
    }

    static std::vector<Ref<BrimPlayerItem>> Cards() {
        std::vector<Ref<BrimPlayerItem>> cards;
        const auto roster = PlayerData::GetRoster();
        if (!roster) return cards;
        for (const auto& card : roster->Items()) {
            if (SynergyParams::Instance()->GetSynergyDefinition(*card)) cards.push_back(card);
        }
        std::ranges::stable_sort(cards, std::greater{}, [](const auto& card) { return card->TotalPower; });
        if (std::ssize(cards) > kMostCards) cards.resize(kMostCards);
        return cards;
    }
};
ENGINE_REGISTER(SynergyGridGallery);

}  // namespace Brim
