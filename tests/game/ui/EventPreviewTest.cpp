#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FELayer.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::FELayer;
using KW::Frontend::UIBasePopulator;
using KW::Frontend::UIDataDictionary;

class EventPreview : public ClientTest {
protected:
    EventPreview() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
        Settle();
    }

    /// The hub's featured event, opened on its reward tiers.
    void OpenOnItsRewards() {
        for (const auto& button : Screens().GetCurrentScreen()->GetComponentsInChildren<Button>())
            if (button->GetName() == "0") button->onClick.Raise();
        SettleScreens();
        ASSERT_EQ(TopScreen(), "EventPreviewScreen");
        Screens().GetCurrentScreen()->GetComponentInChildren<UIDataDictionary>()->SetVariable("tab", "Rewards");
        SettleScreens();
    }

    /// The list of the reward tiers, on the preview's "Rewards" tab.
    static Handle<UIBasePopulator> Tiers() {
        for (const auto& list : Screens().GetCurrentScreen()->GetComponentsInChildren<UIBasePopulator>(true))
            for (Handle<Transform> above = list->GetTransform(); above; above = above->Parent())
                if (above->GetSceneObject()->Name() == "Rewards") return list;
        return {};
    }

    /// The events list's rows whose badge says "New", by name.
    static std::vector<std::string> NewRows() {
        std::vector<std::string> names;
        for (const auto& list : Screens().GetCurrentScreen()->GetComponentsInChildren<UIBasePopulator>())
            list->IterateActiveItems([&](int, const Handle<RectTransform>& row) {
                const auto dd = row->GetComponent<UIDataDictionary>();
                if (dd->GetVariable("cta_state").ToString() == "New")
                    names.push_back(dd->GetVariable("name").ToString());
            });
        return names;
    }
};

TEST_F(EventPreview, ItsTiersAskNothingOfTheEventOnceBackHasEndedItsFlow) {
    // Back ends the event's flow, and its payload with it, a few frames before the preview's layer has moved out. In
    // those frames the list of tiers may still lay out its rows again (the window changes shape) or show rows that a
    // running scroll brings into view.
    OpenOnItsRewards();
    const Handle<UIBasePopulator> tiers = Tiers();
    ASSERT_TRUE(tiers);
    const Handle<FELayer> layer = tiers->GetSceneObject()->GetComponentInParent<FELayer>(true);
    ASSERT_TRUE(layer);
    QueueBack();
    Step(2);
    ASSERT_EQ(layer->State(), FELayer::eState::TRANSITIONING_OUT);
    Screen::SetSize(1024, 768);
    tiers->GetSceneObject()->GetComponentInParent<ScrollView>()->SetVerticalNormalizedPosition(0);
    SettleScreens();
    EXPECT_EQ(TakeErrors("initialised with no LeagueEventStateData"), 0);
    EXPECT_EQ(TopScreen(), "GameHUBScreen");

    // Opened again in the new shape, the preview shows each tier with its data.
    OpenOnItsRewards();
    int shown = 0;
    Tiers()->IterateActiveItems([&](int index, const Handle<RectTransform>& row) {
        ++shown;
        EXPECT_EQ(row->GetComponent<UIDataDictionary>()->GetVariable("reward_tier").ToInt(), index + 1);
    });
    EXPECT_GT(shown, 0);
    Screen::SetSize(1280, 720);
}

TEST_F(EventPreview, AnEventNewToThePlayerKeepsItsBadgeUntilTheListIsOpenedAgain) {
    TapObject("Events");
    ASSERT_EQ(TopScreen(), "EventsScreen");
    const std::vector<std::string> shownAsNew = NewRows();
    ASSERT_GE(shownAsNew.size(), 2u);

    // The server's news of the events draws every row again, once for each event, though the player has seen them.
    PlayerData::GetEventsData()->FetchEvents();
    Settle();
    Step(2);
    EXPECT_EQ(NewRows(), shownAsNew);

    PressBack();
    TapObject("Events");
    ASSERT_EQ(TopScreen(), "EventsScreen");
    EXPECT_TRUE(NewRows().empty());
}

}  // namespace
}  // namespace Tests
