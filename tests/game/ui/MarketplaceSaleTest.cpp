/*
 * Follows one marketplace sale from both sides: the running client is the seller, and the buyer
 * exists only as signed requests that the test sends to the same server. The card is listed,
 * leaves the seller, is found and bought by the buyer, and the seller's client then learns of the
 * sale on its own while frames are stepped. Balances are read before the sale and compared
 * afterwards, so nothing else in the test may move credits.
 */
#include <algorithm>

#include "engine/core/Json.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/ServerController.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/inventory/purchase/BlockchainNotificationDialog.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

/// The player's card, put up for sale, is bought by another player, whose own game this test speaks for.
class MarketplaceSale : public ClientTest {
protected:
    // Waits for the hub and lets the screens come to rest, because the test later tells the sale
    // by which screen is on top, and a screen left from the start would confuse that.
    MarketplaceSale() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
        Settle();
    }

    /// The reply's entries by id, with their data parsed.
    Dictionary AsPlayer(const Dictionary& player, const std::string& id, const Dictionary& fields = {}) {
        // The nonce goes up by one with each request, starting at 1, and is shared by all calls
        // that the fixture makes.
        const Dictionary body{{"nonce", ++m_nonce},
                              {"session_ts", 1000.0},
                              {"player_id", player.At("player_id")},
                              {"authtoken", player.At("authtoken")}};
        // A const Dictionary still accepts Set, which is also how the entries are filled below.
        for (const auto& [key, value] : fields) body.Set(key, value);
        const HttpReply reply = HttpExchange::Fetch(m_server.Signed("api/" + id, Json::Write(body)));
        EXPECT_EQ(reply.status, 200) << reply.body;
        const Dictionary entries;
        // An entry's data is JSON text inside the JSON reply, so it has to be parsed a second
        // time.
        for (const Value& entry : ParsedJson(reply.body).To<List>())
            entries.Set(entry.AsDictionary().At("ID").AsText(), ParsedJson(entry.AsDictionary().At("data").AsText()));
        return entries;
    }

    // Reads the running client's own balance, that is the seller's; the buyer's is taken from
    // login replies.
    static int Credits() { return PlayerData::GetResources()->GetResource(eResourceType::credits); }

    static bool OwnsBlueprint(const std::string& id) {
        return static_cast<bool>(PlayerData::GetBlueprints()->FindItem(id));
    }

    // Belongs to the fixture, so it keeps rising across logins and purchases within a test.
    int m_nonce = 0;
};

TEST_F(MarketplaceSale, EachPlayerSeesTheCardAndTheCreditsMoveAndTheSellerIsTold) {
    ASSERT_FALSE(PlayerData::GetBlueprints()->Items().empty());
    const std::string cardId = PlayerData::GetBlueprints()->Items().front()->m_id;
    const int sellerBefore = Credits();
    // The listing is posted with the client's own id and token, so the server treats it as this
    // player's, though no screen of the client took part.
    const auto& seller = *KW::Server::ServerController::Instance();
    const Dictionary listing{{"player_id", seller.GetPlayerId()},
                             {"authtoken", seller.GetAuthToken()},
                             {"item_id", cardId},
                             {"price_zelk", 8}};
    const HttpReply listed = HttpExchange::Fetch(
        {.url = m_server.Url() + "marketplace/list", .method = "POST", .body = Json::Write(listing)});
    ASSERT_EQ(listed.status, 200) << listed.body;
    // The card leaves the seller as soon as it is listed, before anyone buys it. The client hears
    // of that only while frames run.
    EXPECT_TRUE(StepUntil([&] { return !OwnsBlueprint(cardId); }));

    const Dictionary buyer = m_server.Control("account");
    // Logging in doubles as a way to read the buyer's stored state, since the reply carries both
    // the resources and the cards.
    const auto login = [&] { return AsPlayer(buyer, "login", {{"secretkey", buyer.At("secretkey")}}); };
    const int buyerBefore = login().At("setPlayerResources").AsDictionary().At("credits").ToInt();
    const List found = AsPlayer(buyer, "getMarketplaceListings",
                                {{"filters", List{Dictionary{{"type", "Category"}, {"values", List{"Blueprints"}}}}}})
                           .At("getMarketplaceListings")
                           .AsDictionary()
                           .At("listings")
                           .AsList();
    // Looks for the card by its item id, as the category may hold listings other than this one.
    const auto forSale = std::ranges::find_if(
        found, [&](const Value& candidate) { return candidate.AsDictionary().At("item_id") == Value(cardId); });
    ASSERT_NE(forSale, found.end());
    const Dictionary offer = forSale->AsDictionary();
    // The buyer pays the credits quoted in the offer, not the 8 that the seller asked for in
    // another currency. The same cost goes back with the purchase.
    const int price = offer.At("cost").AsDictionary().At("credits").ToInt();
    const Dictionary bought =
        AsPlayer(buyer, "purchaseListing", {{"listing_id", offer.At("listing_id")}, {"cost", offer.At("cost")}});
    EXPECT_EQ(bought.At("purchaseListing").AsDictionary().At("status"), "PURCHASED");
    EXPECT_EQ(bought.At("setBlueprintItem").AsDictionary().At("id"), cardId);
    // A second login shows what the server has kept, beyond what the purchase reply claimed.
    const Dictionary buyerAfter = login();
    EXPECT_EQ(buyerAfter.At("setPlayerResources").AsDictionary().At("credits").ToInt(), buyerBefore - price);
    const List buyerCards = buyerAfter.At("setBlueprintItems").AsDictionary().At("items").AsList();
    EXPECT_TRUE(std::ranges::any_of(buyerCards,
                                    [&](const Value& card) { return card.AsDictionary().At("id") == Value(cardId); }));

    // The seller's game hears of the sale at its next look for news, and is paid: 8 tokens, less the fee, at the rate
    // at which the market buys.
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "BlockchainNotificationDialog"; }, 200));
    SettleScreens();
    // The balance to compare with was read before the listing, so 119 is the net effect of listing
    // and sale together.
    EXPECT_EQ(Credits(), sellerBefore + 119);
    EXPECT_FALSE(OwnsBlueprint(cardId));
    const auto& history = PlayerData::GetMarketplaceData()->PurchaseHistory();
    EXPECT_TRUE(std::ranges::any_of(history, [](const auto& entry) { return entry->m_operation == "SALE"; }));
    // Passing true searches inactive children as well.
    const auto dialog = Screens().GetCurrentScreen()->GetComponentInChildren<BlockchainNotificationDialog>(true);
    ASSERT_TRUE(dialog);
    const auto note = dialog->GetComponent<KW::Frontend::UIDataDictionary>();
    EXPECT_EQ(note->GetVariable("message"), Value("TEXT_MarketplaceCardSold"));
    EXPECT_EQ(note->GetVariable("has_item"), Value(true));

    // It goes by itself, and is not told again.
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }, 10));
    // Gives the client a minute and a half in which to look for news again; a sale told twice
    // would bring the dialog back or pay the seller a second time.
    StepSeconds(90);
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_EQ(Credits(), sellerBefore + 119);
}

}  // namespace
}  // namespace Tests
