/*
 * Runs the exchange store on the live client: how offers are grouped into tiles, how a column
 * fills its slots, where the pip of a new offer lies, and what the pack information screen shows.
 * The fixture opens the store through QuickNav, and tests then inspect that screen, add their own
 * XML pieces beneath it, or push a further flow on top. Layout and binding need frames to run, so
 * tests step or settle before they read what is shown.
 */
#include "engine/core/Value.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIMultiGridTypePopulator.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shop/ExchangeStore.h"
#include "game/ui/shop/ExchangeStoreViews.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;
using Offer = PlayerExchangeStoreData::OfferData;

class ExchangeStore : public ClientTest {
protected:
    ExchangeStore() {
        QuickNav::Instance()->OnExchangeStoreClicked();
        SettleScreens();
    }

    // Takes the first offers active in the store. at() throws if there are fewer than asked for,
    // so a short list fails the test instead of passing unnoticed.
    static std::vector<Ref<Offer>> Offers(int count) {
        std::vector<Ref<Offer>> offers;
        std::vector<Ref<Offer>> all;
        PlayerData::GetExchangeStoreData()->GetActiveOffers("exchange_store", all);
        for (int i = 0; i < count; ++i) offers.push_back(all.at(i));
        return offers;
    }
};

TEST_F(ExchangeStore, APopulatorTakesTilesByTheirNumberOfOffersAndEachFillsItsSlots) {
    ASSERT_EQ(TopScreen(), "ExchangeStoreScreen");
    // Builds a second store body under the open screen, with a UIMultiGridTypePopulator added to
    // its content. The test activates this panel and picks its tab by hand.
    const auto page = InstantiateXml(R"(<Column width='900' height='600'>
        <ExchangeStoreBody name='Populated' populated='Offers/Content'>
          <Modify path='Offers/Content'><UIMultiGridTypePopulator/></Modify>
        </ExchangeStoreBody></Column>)",
                                     Screens().GetCurrentScreen()->GetComponent<Transform>());
    const Handle<ExchangeStorePanel> panel = page->GetComponentInChildren<ExchangeStorePanel>();
    panel->OnScreenActivated();
    panel->OnTabClicked("resources");
    Step(2);
    // Three small offers make a tile of two and a tile of one, which the populator counts as large.
    std::vector<std::string> shown;
    // The parent's name tells the tiles apart: a lone offer is itself the tile and sits directly
    // in "Content", while paired offers sit inside a tile of two. Three offers must therefore give
    // "Content" exactly once.
    for (const auto& item : panel->GetComponentsInChildren<ExchangeStoreOfferItem>())
        if (item->GetSceneObject()->ActiveInHierarchy())
            shown.push_back(item->GetTransform()->Parent()->GetSceneObject()->Name());
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::ranges::count(shown, "Content"), 1) << "the lone offer stands in a large tile";

    // The type follows from the number of offers: one gives large, while two or an empty list give
    // small. A value that is not a list gives an empty id.
    for (const auto& [tile, type] : {std::pair{Value(Offers(1)), "large"},
                                     {Value(Offers(2)), "small"},
                                     {Value(List()), "small"},
                                     {Value("resources"), ""}})
        EXPECT_EQ(ExchangeStorePanel::GetDictionaryPrefabId(tile), type) << tile.ToString();
}

TEST_F(ExchangeStore, ANewOffersPipShowsWholeUnderTheTopOfTheStoresView) {
    ASSERT_EQ(TopScreen(), "ExchangeStoreScreen");
    Step(2);
    int shown = 0;
    for (const auto& rect : Screens().GetCurrentScreen()->GetComponentsInChildren<RectTransform>()) {
        if (rect->GetSceneObject()->Name() != "NewPip" || !rect->GetSceneObject()->ActiveInHierarchy()) continue;
        ++shown;
        const Handle<ScrollView> view = rect->GetComponentInParent<ScrollView>();
        // A pip outside any scroll view fails here, as there would be no view edge to compare
        // with.
        ASSERT_TRUE(view);
        // Larger y is higher on the screen, so the pip's top edge must not rise above the view's
        // top; the 0.5 allows for rounding.
        EXPECT_LE(rect->ScreenRect(nullptr).Max().y, view->ViewRect().ScreenRect(nullptr).Max().y + 0.5f);
    }
    EXPECT_GE(shown, 1) << "a new player has not seen the store's offers";
}

TEST_F(ExchangeStore, AColumnSaysWhenItIsGivenSomethingElseOrMoreOffersThanItHasSlots) {
    // The column gets two tiles as children, which sets its capacity at two offers.
    const auto column = InstantiateXml(R"(<Column><ExchangeStoreOfferColumn/>
          <ExchangeOfferTile name='First' height='242'/><ExchangeOfferTile name='Second' height='242'/></Column>)",
                                       Screens().GetCurrentScreen()->GetComponent<Transform>())
                            ->GetComponent<ExchangeStoreOfferColumn>();
    const auto slots = column->GetComponentsInChildren<ExchangeStoreOfferItem>(true);
    ASSERT_EQ(slots.size(), 2u);

    // A value of the wrong type logs one error and leaves the first slot without an offer.
    column->OnInitItem(0, Value("not offers"));
    EXPECT_EQ(TakeErrors("ExchangeStoreOfferColumn.OnInitItem - obj is not a List<PlayerExchangeStoreData.OfferData>"),
              1);
    EXPECT_FALSE(slots[0]->Offer());

    // With three offers for two slots the mismatch is logged once and the second slot is still
    // shown.
    column->OnInitItem(0, Value(Offers(3)));
    EXPECT_EQ(TakeErrors("ExchangeStoreOfferColumn.OnInitItem - Pass 3 offers but has 2 UI items."), 1);
    EXPECT_TRUE(slots[1]->GetSceneObject()->ActiveSelf());

    // Fewer offers than slots is a mismatch too: one offer for two slots logs the "UI items" error
    // once more, and the spare slot is hidden.
    column->OnInitItem(0, Value(Offers(1)));
    EXPECT_EQ(slots[0]->Offer(), Offers(1).front());
    EXPECT_FALSE(slots[1]->GetSceneObject()->ActiveSelf()) << "an empty slot is hidden";
    EXPECT_EQ(TakeErrors("UI items"), 1);
}

TEST_F(ExchangeStore, APacksInformationShowsTheOffersLimitsUnclampedAndEndsWithTheOffersOwnId) {
    // The offer allows one purchase but records two, has no price, and uses different ids for
    // itself, its definition and its pack, so the checks below can tell which value each variable
    // takes.
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setExchangeStore", R"({"offers": [
        {"id": "free_pro", "def_id": "pro_offer", "type": "pack", "location": "exchange_store", "tab": "packs",
         "finish_ts": 89999999999, "availability": [{"type": "active", "finish_ts": 89999999999}],
         "max_purchases": 1, "purchased": 2, "rewards": {"items": [{"type": "pack", "id": "pro_pack", "num": 1}]}}]})",
                                                                              nullptr);
    const Ref<Offer> offer = PlayerData::GetExchangeStoreData()->GetOfferData("free_pro");
    ASSERT_TRUE(offer);
    // The payload carries the offer, the id of the pack to describe and the name of the store
    // screen.
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm(
        "PackInfo", "ON_ADD_TO_STACK", "", Make<PackInfoStateData>(offer, "pro_pack", "ExchangeStoreScreen"), nullptr);
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ExchangeStoreInfoScreen"; }, 20)) << TopScreen();
    SettleScreens();

    const auto screen = ExchangeStoreInfoScreen::Instance();
    const UIDataDictionary& tile =
        *screen->GetComponentInChildren<ExchangeStoreOfferItem>()->GetComponent<UIDataDictionary>();
    EXPECT_EQ(tile.GetVariable("id").ToString(), "free_pro");
    // The tile's def_id names the pack shown, not the offer's own definition "pro_offer", whereas
    // id stays that of the offer.
    EXPECT_EQ(tile.GetVariable("def_id").ToString(), "pro_pack");
    // One allowed less two purchased gives -1, which is passed on without being raised to 0.
    EXPECT_EQ(tile.GetVariable("available_purchases").ToInt(), -1);
    EXPECT_TRUE(tile.GetVariable("is_limited_stock").ToBool());
    EXPECT_EQ(tile.GetVariable("banner_state").ToString(), "Free") << "the offer costs nothing";
    EXPECT_EQ(tile.GetVariable("purchase_state").ToString(), "MaxPurchases");
    // This variable belongs to the screen's own dictionary, not the tile's, and is true even
    // though the tile's purchase_state is MaxPurchases.
    EXPECT_EQ(screen->GetComponent<UIDataDictionary>()->GetVariable("allow_purchase"), Value(true));
}

}  // namespace
}  // namespace Tests
