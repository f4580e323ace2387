/*
 * Runs the shop of a live client against pack and offer records that the tests write themselves.
 * Records go in as JSON through the transaction controller; a refresh rebuilds the tabs, a click
 * opens one, and the tests read back its list, its tiles or their place on the screen. Fixtures
 * build on one another: the base one opens the shop, others add a single pack tile or a bundle of
 * currency. Further tests cover the exchange store, prices that cannot be met and the pack info
 * flow.
 */
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/GameManager.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/config/shop/PackParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shop/ExchangeStore.h"
#include "game/ui/shop/PackItem.h"
#include "game/ui/shop/ShopItem.h"
#include "game/ui/shop/ShopScreen.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;

// Stands as the finish time of test packs, far enough ahead that none runs out during a test.
constexpr double kFarAway = 89999999999;

/// A pack record as the server writes one; `extra` is more of its JSON.
std::string PackJson(const std::string& id, const std::string& defId, const std::string& extra = "") {
    // Doubled braces are literal ones, and a comma is added just when there is more JSON. `extra`
    // has to stay last: a test that repeats `cost` or `finish_ts` there relies on the later key
    // winning, as when an empty `cost` makes a pack free.
    return Format(
        R"({{"id": "{0}", "def_id": "{1}", "pack_type": "test_tab", "finish_ts": {2}, "cost": {{"gems": 10}}{3}}})", id,
        defId, kFarAway, extra.empty() ? "" : ", " + extra);
}

/// The top edge of the first tile of each column of tiles, by the column's left edge, rounded to whole pixels.
template <typename Tile>
std::map<long, long> ColumnTops(const std::vector<Handle<Tile>>& tiles) {
    std::map<long, long> tops;
    for (const Handle<Tile>& tile : tiles) {
        if (!tile->GetSceneObject()->ActiveInHierarchy()) continue;
        const Rect place = tile->template GetComponent<RectTransform>()->ScreenRect(nullptr);
        // Rounding brings tiles of one column to the same key though their edges differ by a
        // fraction, such as 119.8 and 120.2, which both give 120.
        const long left = std::lround(place.x);
        const long top = std::lround(place.Max().y);
        // Y grows upwards, so the greater edge is the higher one. The first tile of a column is
        // stored as it is, since a missing key would read as 0 and win over negative edges.
        tops[left] = tops.contains(left) ? std::max(tops[left], top) : top;
    }
    return tops;
}

// Opens the shop before each test and offers ways to fill one tab with packs and read them back.
// ShownPacks looks at the tiles on the page, ListedPacks at the data behind them, so sorting can
// be tested apart from the way tiles are laid out in rows.
class Shop : public ClientTest {
protected:
    // The chained offer greets the player first; the shop's button leads on from it.
    Shop() : ClientTest({{"chained_offers", true}}) {
        // A new player has packs waiting, which would give the shop a tab of its own.
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setRewardedPacks",
                                                                                  R"({"packs": []})", nullptr);
        // The rewarded packs are emptied before this click, so the shop works out its tabs without
        // them.
        QuickNav::Instance()->OnShopClicked();
        SettleScreens();
        Settle();
    }

    static ShopScreen& Screen() { return *ShopScreen::Instance(); }

    static void SetPacks(const std::vector<std::string>& packs) {
        std::string json = R"({"packs": [)";
        // Comparing addresses finds the first pack, which gets no comma before it; an empty list
        // does not enter the loop, so `front` is not called on it.
        for (const std::string& pack : packs) json += (&pack == &packs.front() ? "" : ", ") + pack;
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setActivePacks", json + "]}",
                                                                                  nullptr);
        // The refresh has to come first: it makes the tab for the packs' type, which the click
        // then opens.
        Screen().Refresh();
        Screen().TabClicked("test_tab", nullptr);
    }

    /// The ids of the tab's tiles, in the order in which they stand.
    static std::vector<std::string> ShownPacks() {
        std::vector<std::string> ids;
        for (const auto& tile : Screen().GetComponentsInChildren<PackItem>())
            if (tile->Pack()) ids.push_back(tile->Pack()->m_id);
        return ids;
    }

    static std::vector<std::string> ListedPacks() {
        std::vector<std::string> ids;
        const Value packs = Screen().GetComponent<UIDataDictionary>()->GetVariable("packs");
        for (const Value& pack : packs.AsList()) ids.push_back(pack.AsRef<PackData>()->m_id);
        return ids;
    }
};

TEST_F(Shop, OpensOnTheDefaultPackTabWithPackTabsFirstAndCurrencyTabsByPriority) {
    EXPECT_EQ(TopScreen(), "ShopScreen");
    EXPECT_EQ(Screen().Tabs(), (std::vector<std::string>{"offer_pack", "player_pack", "training_pack", "chained_offers",
                                                         "gems", "cash", "credits"}));
    EXPECT_EQ(Screen().CurrentTab(), "player_pack");
    EXPECT_EQ(ShownPacks(), (std::vector<std::string>{"rookie_pack", "pro_pack", "elite_pack"}));
    EXPECT_EQ(TakeLogged("store_tab").back().Get("from_tab"), "none");
}

TEST_F(Shop, AskedForTabWinsOnTheNextFocusAndAnUnknownOneFallsBackToTheDefault) {
    // The requests are a real tab, the constant for whichever tab comes first, and a name that no
    // tab has. Once focus has used a request it is cleared, so it cannot pull the player back
    // later.
    for (const auto& [asked, shown] :
         {std::pair{"gems", "gems"}, {ShopScreen::FIRST_TAB, "offer_pack"}, {"no_such_tab", "player_pack"}}) {
        ShopScreen::InitScreen(asked);
        Screen().OnFocus(false);
        EXPECT_EQ(Screen().CurrentTab(), shown) << asked;
        EXPECT_TRUE(ShopScreen::InitialTab().empty());
    }
    // An empty request asks for nothing, so focus leaves the tab that the player clicked.
    ShopScreen::InitScreen("");
    Screen().OnTabClicked("cash");
    Screen().OnFocus(false);
    EXPECT_EQ(Screen().CurrentTab(), "cash");
}

TEST_F(Shop, APackTabShowsOneTilePerDefinitionAndPutsWhatCanBeBoughtNowFirst) {
    const std::string future = Format(R"("start_ts": {0})", KW::SyncedTime::GetCurrentTimeInSeconds() + 3600);
    SetPacks({PackJson("late", "late", future + R"(, "priority": -5)"), PackJson("dear", "dear", R"("priority": 3)"),
              PackJson("cheap", "cheap", R"("priority": 1)"), PackJson("cheap_again", "cheap"),
              PackJson("over", "over", R"("finish_ts": 1)"),
              PackJson("sold", "sold", R"("priority": -9, "max_purchases": 1, "purchases": 1)"),
              PackJson("gift", "gift", R"("priority": 9, "cost": {}, "start_ts": 1)")});
    // The free gift leads despite priority 9, then the packs on sale go by rising priority, 1
    // before 3. The pack still to start and the sold one come after them even with -5 and -9. The
    // second pack of the `cheap` definition and the expired one are left out.
    EXPECT_EQ(ListedPacks(), (std::vector<std::string>{"gift", "cheap", "dear", "late", "sold"}));

    // With free packs no longer put first on this tab, the gift takes its place by priority 9,
    // after the 3 of `dear`.
    ShopParams::Instance()->m_ignoreFreePackSortingInTabs = {"test_tab"};
    Screen().Refresh();
    Screen().TabClicked("test_tab", nullptr);
    EXPECT_EQ(ListedPacks(), (std::vector<std::string>{"cheap", "dear", "gift", "late", "sold"}));

    // A lesson may put its pack first.
    Screen().TabClicked("test_tab", PlayerData::GetPacksData()->GetPackData("dear"));
    EXPECT_EQ(ListedPacks().front(), "dear");
}

TEST_F(Shop, SmallTilesGoTwoToARowAroundTheLargeOnes) {
    const std::string small = R"("tile_type": "small")";
    SetPacks({PackJson("s1", "s1", small), PackJson("big", "big"), PackJson("s2", "s2", small),
              PackJson("s3", "s3", small), PackJson("s4", "s4", small), PackJson("s5", "s5", small)});
    // The first row is made by s1 and filled by s2, after the large tile has been placed.
    EXPECT_EQ(ShownPacks(), (std::vector<std::string>{"s1", "s2", "big", "s3", "s4", "s5"}));
    // A row that holds small tiles must have its first child switched off; the large tile is
    // exempt from the check.
    for (const auto& tile : Screen().GetComponentsInChildren<PackItem>()) {
        const auto row = tile->GetTransform()->Parent();
        if (tile->Pack()->m_id != "big") EXPECT_FALSE(row->GetChild(0)->GetSceneObject()->ActiveSelf());
    }
}

TEST_F(Shop, PackPicturesOfARowStandLevelHoweverManyLinesTheirTilesHold) {
    const std::string oneLine = R"("item_info": [{"id": "player_standard", "label": "x3"}])";
    const std::string manyLines =
        R"("item_info": [{"id": "player_standard", "label": "x3"}, {"id": "gems", "label": "x300"},)"
        R"( {"id": "cash", "label": "x10,000"}], "max_purchases": 1)";
    SetPacks({PackJson("plain", "plain", oneLine), PackJson("limited", "limited", manyLines)});
    Step(2);
    std::vector<float> tops;
    for (const auto& tile : Screen().GetComponentsInChildren<PackItem>())
        for (const auto& place : tile->GetComponentsInChildren<RectTransform>())
            if (place->GetSceneObject()->Name() == "Pack") tops.push_back(place->ScreenRect(nullptr).Max().y);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR(tops[0], tops[1], 0.5f);
}

TEST_F(Shop, ALoneSmallTileStandsAtTheTopOfItsColumnInLineWithTheOthers) {
    const std::string small = R"("tile_type": "small")";
    // The small tiles s1 and s2 share a column, the large one has another, and s3 is left without
    // a partner; its top has to match the others all the same.
    SetPacks({PackJson("s1", "s1", small), PackJson("big", "big"), PackJson("s2", "s2", small),
              PackJson("s3", "s3", small)});
    Step(2);
    const auto tops = ColumnTops(Screen().GetComponentsInChildren<PackItem>());
    ASSERT_EQ(tops.size(), 3u) << "two small tiles, the large one, and the small one left over";
    for (const auto& [left, top] : tops) EXPECT_EQ(top, tops.begin()->second) << "the column at " << left;
}

TEST_F(Shop, ALoneSmallOfferOfTheExchangeStoreStandsAtTheTopOfItsColumnToo) {
    QuickNav::Instance()->OnExchangeStoreClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ExchangeStoreScreen");
    const Handle<ExchangeStorePanel> panel = SceneObject::FindFirst<ExchangeStorePanel>();
    panel->OnTabClicked("resources");
    Step(2);
    // Three small offers make one full column and one with a single tile; the first and last map
    // entries are the leftmost and rightmost column.
    const auto tops = ColumnTops(panel->GetComponentsInChildren<ExchangeStoreOfferItem>());
    ASSERT_EQ(tops.size(), 2u) << "the tab sells three small offers";
    EXPECT_EQ(tops.rbegin()->second, tops.begin()->second);
}

TEST_F(Shop, AnExchangeOfferTileInAPageShorterThanALargeTileKeepsItsTopInView) {
    QuickNav::Instance()->OnExchangeStoreClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ExchangeStoreScreen");
    // As the program screens place the store: below their own header, in what is left of the page.
    const auto page = InstantiateXml("<Column width='900' height='380'><ExchangeStoreBody name='Short'/></Column>",
                                     Screens().GetCurrentScreen()->GetComponent<Transform>());
    const Handle<ExchangeStorePanel> panel = page->GetComponentInChildren<ExchangeStorePanel>();
    panel->OnScreenActivated();
    panel->OnTabClicked("resources");
    Step(3);
    const float top = page->GetComponentInChildren<ScrollView>()->ViewRect().ScreenRect(nullptr).Max().y;
    int shown = 0;
    for (const auto& tile : panel->GetComponentsInChildren<ExchangeStoreOfferItem>()) {
        if (!tile->GetSceneObject()->ActiveInHierarchy()) continue;
        ++shown;
        // No tile may rise above the view's upper edge, apart from half a pixel for rounding. The
        // count after the loop keeps the test from passing with no tile on view.
        EXPECT_LE(tile->GetComponent<RectTransform>()->ScreenRect(nullptr).Max().y, top + 0.5f);
    }
    EXPECT_GE(shown, 1);
}

/// The tile of the first pack on the tab.
class PackTile : public Shop {
protected:
    /// A new id each time, since a pack that the shop already has is updated rather than replaced.
    UIDataDictionary& Show(const std::string& extra) {
        const std::string id = "pack_" + std::to_string(++m_shown);
        SetPacks({PackJson(id, id, extra)});
        return *Screen().GetComponentInChildren<PackItem>()->GetComponent<UIDataDictionary>();
    }

    int m_shown = 0;
};

TEST_F(PackTile, TellsWhyAPackCannotBeBought) {
    const std::string soon = Format(R"("start_ts": {0})", KW::SyncedTime::GetCurrentTimeInSeconds() + 90);
    // A full stock or a full personal limit blocks the purchase with a state of its own, while 1
    // of 2 purchases leaves the pack open. A start 90 seconds ahead gives the waiting state.
    for (const auto& [extra, state] : {std::pair{std::string(R"("total_stock": 10, "bought_stock": 10)"), "SOLD_OUT"},
                                       {R"("max_purchases": 2, "purchases": 2)", "MAX_PURCHASED"},
                                       {R"("max_purchases": 2, "purchases": 1)", "ACTIVE"},
                                       {soon, "LEAD_UP"}})
        EXPECT_EQ(Show(extra).GetString("state"), state) << extra;
}

TEST_F(PackTile, PricesAMultiplierFromItsCostRoundingHalvesToEven) {
    // The struck-out price is the multiplier times the cost: 3 x 250 is 750, and 2.5 x 5 is 12.5,
    // which goes to the even 12 rather than 13. A free pack still counts as a multiplier and shows
    // 0.
    for (const auto& [extra, price] : {std::pair{R"("value": "3", "cost": {"gems": 250})", "750"},
                                       {R"("value": "2.5", "cost": {"gems": 5})", "12"},
                                       {R"("value": "3", "cost": {})", "0"}}) {
        const UIDataDictionary& tile = Show(extra);
        EXPECT_EQ(tile.GetString("value_type"), "strikethrough") << extra;
        EXPECT_EQ(tile.GetString("strikethrough_price"), price) << extra;
    }
    // A value that is not a number cannot multiply the cost, so the tile shows no value of this
    // kind.
    EXPECT_EQ(Show(R"("value": "lots")").GetString("value_type"), "none");
}

TEST_F(PackTile, CountsTheGrantedCopiesOfAPackUntilTheLastOneIsCollected) {
    // The granted copies share the definition `gift` and differ just in id; that is what folds
    // them into one tile with a count.
    const auto grant = [](const std::vector<std::string>& ids) {
        std::string json = R"({"packs": [)";
        for (const std::string& id : ids)
            json += (&id == &ids.front() ? "" : ", ") + PackJson(id, "gift", R"("cost": {}, "start_ts": 1)");
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setRewardedPacks", json + "]}",
                                                                                  nullptr);
    };
    grant({"gift_1", "gift_2", "gift_3"});
    // Free packs that the player was given have a tab of their own.
    Screen().Refresh();
    Screen().TabClicked(PackParams::Instance()->m_rewardedPacksTab, nullptr);
    EXPECT_EQ(ShownPacks(), std::vector<std::string>{"gift_1"});
    const UIDataDictionary& tile = *Screen().GetComponentInChildren<PackItem>()->GetComponent<UIDataDictionary>();
    EXPECT_EQ(tile.GetVariable("num_free").ToInt(), 3);

    // The shown tile follows the player's packs as they change.
    grant({"gift_1"});
    EXPECT_EQ(tile.GetVariable("num_free").ToInt(), 1);
    EXPECT_EQ(tile.GetString("state"), "ACTIVE");
    // As with the grant before, no refresh follows: the open tile updates itself, and with no copy
    // left it stays and reports that state.
    grant({});
    EXPECT_EQ(tile.GetString("state"), "ALL_COLLECTED");
}

TEST_F(Shop, TheMenusShopJumpOpensTheTabWhereAFreePackWaits) {
    // Starting on the rewarded tab would let the test pass without a jump.
    ASSERT_NE(Screen().CurrentTab(), PackParams::Instance()->m_rewardedPacksTab);
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "setRewardedPacks", R"({"packs": [)" + PackJson("gift", "gift", R"("cost": {}, "start_ts": 1)") + "]}",
        nullptr);
    Screen().Refresh();
    // The button is brought up to date after the packs change and before the click, in both halves
    // of the test, so the jump goes by the packs now held.
    QuickNav::Instance()->UpdateCTA();
    QuickNav::Instance()->OnShopClicked();
    Settle();
    EXPECT_EQ(Screen().CurrentTab(), PackParams::Instance()->m_rewardedPacksTab);

    // Once it has been collected, the jump falls back to the shop's own choice.
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setRewardedPacks", R"({"packs": []})",
                                                                              nullptr);
    QuickNav::Instance()->UpdateCTA();
    QuickNav::Instance()->OnShopClicked();
    Settle();
    EXPECT_EQ(Screen().CurrentTab(), Screen().GetTabOrDefault(nullptr));
}

class CurrencyItem : public Shop {
protected:
    static Ref<ShopParams::ItemDefinition> CashBundle(int amount, const std::string& extraReward = "") {
        const auto item = Make<ShopParams::ItemDefinition>();
        // The text is read by the definition's own Serialise, which fills the fields from JSON.
        // `extraReward` is pasted right after the first item, so it must bring its own leading
        // comma.
        const std::string json = Format(
            R"({{"product_id": "test_cash", "purchase_type": "currency", "shop_tab": "cash", "cost": {{"gems": 1}},
                "rewards": {{"items": [{{"type": "resource", "resource_type": "cash", "num": {0}}}{1}]}}}})",
            amount, extraReward);
        KW::DictReader reader(json);
        item->Serialise(reader);
        return item;
    }

    /// What the purchase reported, if anything, by the time the screens settle.
    std::optional<bool> Buy(const Ref<ShopParams::ItemDefinition>& item) {
        const auto cashPage = Screen().GetTransform()->Find("ShopScreenLayer/SafeArea/Page/Body/Pages/cash");
        const auto tile = cashPage->GetComponentInChildren<ShopItem>(true);
        tile->OnInitItem(0, item);
        // Stays empty if the callback has not run by the time of the return, which sets a purchase
        // still waiting for the player apart from one refused with false.
        std::optional<bool> heard;
        tile->BuyItem({tile, [&heard](bool bought) { heard = bought; }});
        SettleScreens();
        return heard;
    }
};

TEST_F(CurrencyItem, OnlyABundleOfCashAloneIsHeldToTheCapOnCash) {
    // Leaves room for exactly 1000 more cash. The bundle of 1000 fits and goes on to the
    // confirmation, 1001 is refused for being one over, and the same 1001 with a gem beside it is
    // let through to the confirmation.
    PlayerData::GetResources()->SetResource(eResourceType::cash, PlayerResources::kMaxCash - 1000, true);
    const std::string gems = R"(, {"type": "resource", "resource_type": "gems", "num": 1})";
    // The refusal ends the purchase for whoever waits on it, such as a chain's node that shows itself busy meanwhile.
    for (const auto& [item, dialog, heard] :
         {std::tuple{CashBundle(1000), "SpendConfirmationDialog", std::optional<bool>()},
          {CashBundle(1001), "MessageDialog", std::optional(false)},
          {CashBundle(1001, gems), "SpendConfirmationDialog", std::optional<bool>()}}) {
        EXPECT_EQ(Buy(item), heard) << dialog;
        EXPECT_EQ(TopScreen(), dialog);
        PressBack();
    }
}

TEST_F(CurrencyItem, APageSplitsItsItemsIntoTwoRowsWithTheOddOneBelow) {
    // The upper row gets half the count rounded down and the lower one the rest: 5 gives 2 and 3,
    // 1 gives 0 and 1.
    for (const auto& [count, top, bottom] : {std::tuple{5u, 2, 3}, {1u, 0, 1}}) {
        ShopParams::Instance()->m_items.assign(count, CashBundle(10));
        for (const auto& panel : Screen().GetComponentsInChildren<ShopItemPanel>(true)) {
            panel->OnScreenActivated();
            const auto& page = *panel->GetComponent<UIDataDictionary>();
            const bool isCashPage = panel->GetSceneObject()->Name() == "cash";
            // The bundles all belong to the cash tab, so the panels of the other tabs must come
            // out empty.
            EXPECT_EQ(page.GetVariable("items").AsList().Count(), isCashPage ? count : 0u);
            if (!isCashPage) continue;
            EXPECT_EQ(page.GetVariable("top_items").AsList().Count(), top);
            EXPECT_EQ(page.GetVariable("bottom_items").AsList().Count(), bottom);
        }
    }
}

TEST_F(Shop, AShortageThatTheShopCannotMakeUpNamesWhatIsMissing) {
    ResourceCollection cost;
    cost.m_items.push_back({.m_resourceType = eResourceType::exchange_points, .m_amount = 1});
    PlayerData::GetResources()->SetResource(eResourceType::exchange_points, 0, true);
    GameManager::CanAffordFlow("", "TEXT_CantAffordItem", cost, {});
    SettleScreens();
    ASSERT_EQ(TopScreen(), "MessageDialog");
    const auto dialog = Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("MessageDialog");
    EXPECT_EQ(dialog->GetVariable("message").ToString(), "You need more Exchange Points for this.");
}

std::string CardOfType(BrimItem::eItemType type) {
    // Any card of the type serves, so the first match is taken; the library must hold at least
    // one.
    return BrimPlayerDefinitionLibrary::Instance()
        ->GetDefinitions([type](const BrimItem& card) { return card.ItemType() == type; })
        .at(0)
        ->m_defId;
}

/// The pass is sold as a pack whose one content line stands for the whole premium road of the season.
TEST_F(Shop, APassPackListsThePremiumRoadMergedByKindAndOrderedByTypeThenCount) {
    const auto program =
        SeasonalProgramsParams::Instance()->GetProgram(PlayerData::GetSeasonalProgramData()->ProgramId());
    ASSERT_TRUE(program);
    const std::string road = Format(
        R"({{"road": [
            {{"reward": {{"items": [{{"type": "resource", "resource_type": "gems", "num": 100}},
                                   {{"type": "pack", "id": "pro_pack", "num": 1}}]}}}},
            {{"reward": {{"items": [{{"type": "xp", "num": 30}}, {{"type": "pack", "id": "elite_pack", "num": 1}},
                                   {{"type": "player", "id": "{0}", "num": 2}}]}}}},
            {{"reward": {{"items": [{{"type": "resource", "resource_type": "gems", "num": 50}},
                                   {{"type": "player", "id": "{1}", "num": 2}}]}}}}]}})",
        CardOfType(BrimItem::eItemType::base_card), CardOfType(BrimItem::eItemType::le));
    KW::DictReader reader(road);
    // Overwrites the running season's premium road, so the figures expected below come from the
    // JSON above and not from game data.
    program->m_premiumRewardRoad.Serialise(reader, "road");

    SetPacks({PackJson("pass", "pass", R"("item_info": [{"id": "header", "label": "Season"}, {"id": "power_pass"}])")});
    std::vector<std::string> lines;
    for (const auto& line : PlayerData::GetPacksData()->GetPackData("pass")->m_itemInfo)
        lines.push_back(line.At("id").AsText() + " " + line.Get("label").ToString());
    // Gems add up over two nodes, 100 + 50, and the two single packs become one line of 2. The
    // player cards stay apart, 2 and 2, because their types differ. The header is kept in front,
    // and the pass line itself gives way to the road.
    EXPECT_EQ(lines, (std::vector<std::string>{"header Season", "xp x30", "pack x2", "player_nft x2",
                                               "player_standard x2", "gems x150"}));
}

TEST_F(Shop, APackKnownByItsDefinitionIsSoldWhereThePlayerCanBuyIt) {
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setExchangeStore", R"({"offers": [
        {"id": "from_program", "location": "program", "finish_ts": 89999999999, "availability": [{"type": "active", "finish_ts": 89999999999}],
         "rewards": {"items": [{"type": "pack", "id": "swap_pack", "num": 1}]}},
        {"id": "from_squad", "location": "squad", "finish_ts": 89999999999, "availability": [{"type": "active", "finish_ts": 89999999999}],
         "rewards": {"items": [{"type": "pack", "id": "swap_pack", "num": 1}]}}]})",
                                                                              nullptr);
    // The swap pack has two exchange offers. The one placed at `program` stands first in the JSON,
    // so finding `from_squad` shows that the place decides and not the order. A pack on sale needs
    // no offer, and an unknown one can be had nowhere.
    for (const auto& [defId, allowed, offer] :
         {std::tuple{"rookie_pack", true, ""}, {"swap_pack", true, "from_squad"}, {"no_such_pack", false, ""}}) {
        const PackInfoStateData payload(defId, "ShopScreen", true);
        EXPECT_EQ(payload.AllowPurchase(), allowed) << defId;
        EXPECT_EQ(payload.HasExchangeOffer() ? payload.ExchangeStoreOffer()->m_id : "", offer) << defId;
    }
}

TEST_F(Shop, APackWhoseFetchIsLostSaysSoAndOpensNothing) {
    // Every attempt is held: the transaction sends the fetch again once one has waited its time limit on the wall
    // clock, which a loaded machine reaches before the shop's own patience on the game's clock.
    m_server.Control("delay", {{"match", "getPackData"}, {"seconds", 1000}, {"count", 100}});
    const auto payload = Make<PackInfoStateData>("pro_pack", "ShopScreen", true);
    // A pack already cached would need no fetch, and holding the requests would then test nothing.
    ASSERT_FALSE(payload->TrySetCachedPack());
    const Object owner;
    Flow().PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", "", payload, {&owner, [](auto...) {}});
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "MessageDialog"; }, 20)) << TopScreen();
    SettleScreens();
    const auto dialog = Screens().GetComponentOnScreen<MessageDialog>("MessageDialog");
    EXPECT_EQ(dialog->GetComponent<UIDataDictionary>()->GetVariable("message"), "TEXT_PackNotFetched");
    EXPECT_FALSE(BusyDialog::IsVisible());
    TapObject("Confirm");
    SettleScreens();
    EXPECT_EQ(TopScreen(), "ShopScreen");
}

TEST_F(Shop, AStadiumPackIsLookedForAtThePlayersTier) {
    const std::string tier = std::to_string(PlayerData::GetTieredLeagueData()->Tier());
    // The tier is added to a stadium crate's bare id. An id that already names a tier keeps it, so
    // tier 2 is not replaced by the player's, and a pack that is no stadium crate passes
    // unchanged.
    for (const auto& [defId, looked] : {std::pair{"Stadium_Crate", "Stadium_Crate_tier_" + tier},
                                        {"stadium_crate_tier_2", std::string("stadium_crate_tier_2")},
                                        {"rookie_pack", std::string("rookie_pack")}})
        EXPECT_EQ(PackInfoStateData::TieredDefId(defId), looked);
}

// Needs no client, since the grouping is a static function over plain offers. The tile names are
// the joined ids: a and b fill one tile, c is large and stands alone, and d is left without a
// partner.
TEST(ExchangeStorePanel, PutsALargeOfferAloneAndSmallOnesTwoToATile) {
    using Offer = PlayerExchangeStoreData::OfferData;
    std::vector<Ref<Offer>> offers;
    for (const auto& [id, size] : {std::pair{"a", Offer::eSize::small},
                                   {"b", Offer::eSize::small},
                                   {"c", Offer::eSize::large},
                                   {"d", Offer::eSize::small}}) {
        offers.push_back(Make<Offer>());
        offers.back()->m_id = id;
        offers.back()->m_size = size;
    }
    std::vector<std::string> tiles;
    for (const auto& tile : ExchangeStorePanel::GroupIntoTiles(offers)) {
        std::string ids;
        for (const auto& offer : tile) ids += offer->m_id;
        tiles.push_back(ids);
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"ab", "c", "d"}));
}

}  // namespace
}  // namespace Tests
