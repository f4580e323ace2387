/*
 * Sorts the cards of the default lineup by total power and binds the first three, on activation
 * and again whenever focus returns.
 */
#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// The strongest cards of the main lineup, as "card_0" to "card_2", and how many of those there are, as "count".
class BestCardsWidget final : public Component, public IScreenActivatedHandler, public IFocusHandler {
public:
    void OnScreenActivated() override { Refresh(); }

    void OnFocus(bool isInitialFocus) override {
        // The initial focus is left to OnScreenActivated, which fills the widget itself.
        if (!isInitialFocus) Refresh();
    }

private:
    static constexpr int kPlaces = 3;

    void Refresh() const {
        auto cards =
            PlayerData::GetTeamData()->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID)->GetAllPlayerItems();
        // Strongest first. Cards of equal power keep their lineup order, so they do not swap
        // places between refreshes. The vector is a local copy, and the lineup keeps its own
        // order.
        std::ranges::stable_sort(cards, std::greater(), [](const auto& card) { return card->TotalPower; });
        const int count = std::min(kPlaces, static_cast<int>(cards.size()));
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariable("count", count);
        // With two cards, count is 2 and card_2 keeps its former value, so a view has to go by
        // count.
        for (int place = 0; place < count; ++place) dd.SetVariable("card_" + std::to_string(place), cards[place]);
    }
};
ENGINE_REGISTER(BestCardsWidget);

}  // namespace
}  // namespace Brim
