#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using testing::HasSubstr;

using ServerShop = LocalServerTest;

/// A new player holds 200 gems: enough for one case of cash (200), or for a roll (50) and then not for a case.
TEST_F(ServerShop, SellsAnItemForItsPriceAndGrantsWhatItHolds) {
    const Dictionary reply = OwnReply("buyShopItem", {{"product_id", "cash_small"}});
    EXPECT_EQ(reply.At("status"), "SUCCESS");
    EXPECT_EQ(Engine::Json::Write(reply.At("rewards")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":2500}]})");
    EXPECT_EQ(OwnReply("buyShopItem", {{"product_id", "cash_medium"}}).At("status"), "CANT_AFFORD");
}

TEST_F(ServerShop, RefusesWhatIsSoldForRealMoneyOrNotAtAll) {
    for (const char* productId : {"gems_small", "no_such_item"}) {
        const Engine::HttpReply reply = Fetch(Prepare("buyShopItem", {{"product_id", productId}}));
        EXPECT_EQ(reply.status, 400) << productId;
        EXPECT_THAT(reply.body, HasSubstr(productId));
    }
    EXPECT_EQ(OwnReply("buyShopItem", {{"product_id", "cash_medium"}}).At("status"), "SUCCESS");
}

}  // namespace
}  // namespace Brim::LocalServer
