/*
 * Opens, buys and sells card packs on a local server and checks the cards, prices and odds. Tests
 * that need known odds first replace the packs on sale with a single test pack, then buy it by
 * that name. Replies are read in two ways: as a dictionary by command, which is enough for most
 * checks, or entry by entry through AddedIds where repeated commands matter. Cards told in a
 * command's own reply are compared with those that the other commands add to the roster.
 */
#include <gmock/gmock.h>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// The cards that the commands of a reply add to the roster, blueprints last.
std::vector<Dictionary> AddedCards(const Dictionary& reply) {
    // Either command may be absent, and a reply that adds nothing gives an empty list.
    std::vector<Dictionary> cards;
    if (reply.Has("setBrimPlayerItems"))
        for (const Value& card : reply.At("setBrimPlayerItems").AsDictionary().At("items").AsList())
            cards.push_back(card.AsDictionary());
    if (reply.Has("setBlueprintItem")) cards.push_back(reply.At("setBlueprintItem").AsDictionary());
    return cards;
}

// Expects the command's own reply, not the dictionary of all commands, and fails to find rewards
// if given the latter. With type "resource" the tests use just the number of entries.
std::vector<std::string> RewardedIds(const Dictionary& reply, const std::string& type) {
    std::vector<std::string> ids;
    for (const Value& item : reply.At("rewards").AsDictionary().At("items").AsList())
        if (item.AsDictionary().At("type") == Value(type)) ids.push_back(item.AsDictionary().Get("id").ToString());
    return ids;
}

// Adds a reader that keeps repeated commands and a way to set up the shop. The members hold what
// AddedIds noticed beside the ids it returns.
class PackOpening : public LocalServerTest {
protected:
    /// The cards that a request's reply adds, with every command of the reply: a pack may grant several blueprints,
    /// each in a command of its own, which a dictionary of the reply by command would keep only one of.
    std::vector<std::string> AddedIds(const std::string& id, const Dictionary& fields) {
        const Engine::HttpReply reply = Fetch(Prepare(id, fields));
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::vector<std::string> ids;
        for (const Value& entry : Parse(reply.body).To<List>()) {
            const std::string command = entry.AsDictionary().At("ID").AsText();
            // The data of an entry is itself JSON text inside the JSON reply, so it has to be
            // parsed a second time.
            const Dictionary data = Parse(entry.AsDictionary().At("data").AsText()).AsDictionary();
            if (command == "setBlueprintItem") {
                ids.push_back(data.At("id").AsText());
                ++m_blueprintsAdded;
            }
            if (command == "setBrimPlayerItems")
                for (const Value& card : data.At("items").AsList())
                    ids.push_back(card.AsDictionary().At("id").AsText());
            if (command == id) m_ownReply = data;
            if (command == "removeRewardedPack") m_removedPack = data.At("id").AsText();
        }
        return ids;
    }

    // Set by AddedIds when the reply has an entry named after the request. It is not cleared
    // first, so read it right after the call it belongs to.
    Dictionary m_ownReply;
    std::string m_removedPack;
    // Grows over successive calls of AddedIds, so a test that counts one pack sets it to 0
    // beforehand.
    int m_blueprintsAdded = 0;

    /// Puts one pack on sale, at a price of one cash, with the given odds.
    void SellOnly(const Dictionary& pack) {
        // Sets the list on sale and the catalogue together, since a pack has to be in both: named
        // in one and described in the other.
        m_server.Control(
            "gamedata",
            {{"id", "packs"},
             {"set", Dictionary{{"on_sale", List{"test_pack"}}, {"catalogue", Dictionary{{"test_pack", pack}}}}}});
    }
};

TEST_F(PackOpening, AStartingPackIsClaimedOnceAndItsCardsJoinTheRoster) {
    const std::vector<std::string> added = AddedIds("claimRewardedPack", {{"pack_id", "rewarded_1"}});

    EXPECT_EQ(m_ownReply.At("status"), Value("SUCCESS"));
    const std::vector<std::string> cards = RewardedIds(m_ownReply, "player");
    EXPECT_EQ(cards.size(), 3U);
    // Compared in any order, because the roster commands need not list the cards as the rewards
    // do.
    EXPECT_THAT(added, testing::UnorderedElementsAreArray(cards));
    EXPECT_EQ(m_removedPack, "rewarded_1");

    // A repeated claim is answered normally with a status of INVALID, not with an HTTP error.
    EXPECT_EQ(OwnReply("claimRewardedPack", {{"pack_id", "rewarded_1"}}).At("status"), Value("INVALID"));
    // Asking for the packs afterwards must not hand the cards out again.
    EXPECT_FALSE(Call("getPacks").Has("setBrimPlayerItems"));
}

// A given pack can be reached by its own id or by its kind. Opening it one way must use it up for
// the other as well, which the last two checks show.
TEST_F(PackOpening, AGivenPackIsOpenedByItsKindOnce) {
    const Dictionary packs = m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", "packs"}});
    // The request names the kind, not the pack, so the kind is looked up under the id rewarded_1.
    const std::string kind = packs.At("rewarded").AsDictionary().At("rewarded_1").AsText();
    const Dictionary open{{"crate_id", kind}, {"stadium_id", "sandlot"}, {"pack_index", 0}, {"total_packs", 1}};

    const std::vector<std::string> added = AddedIds("openRewardedCrate", open);
    EXPECT_EQ(m_ownReply.At("status"), Value("SUCCESS"));
    EXPECT_THAT(added, testing::UnorderedElementsAreArray(RewardedIds(m_ownReply, "player")));
    EXPECT_FALSE(added.empty());
    EXPECT_EQ(m_removedPack, "rewarded_1");

    EXPECT_EQ(OwnReply("openRewardedCrate", open).At("status"), Value("INVALID"));
    EXPECT_EQ(OwnReply("claimRewardedPack", {{"pack_id", "rewarded_1"}}).At("status"), Value("INVALID"));
}

TEST_F(PackOpening, CardsAreDrawnByThePacksOdds) {
    // A weight of 0 rules rare out and leaves epic as the sole outcome, so the test is certain
    // although the cards are drawn at random.
    SellOnly(
        {{"cost", Dictionary{{"cash", 1}}}, {"num_cards", 4}, {"card_odds", Dictionary{{"rare", 0}, {"epic", 1}}}});

    for (int pack = 0; pack < 3; ++pack) {
        const Dictionary reply = Call("buyPack", {{"pack_id", "test_pack"}, {"def_id", "test_pack"}});
        // A blueprint is told one at a time, so only the last of a pack shows here.
        EXPECT_EQ(RewardedIds(reply.At("buyPack").AsDictionary(), "player").size(), 4U);
        for (const Dictionary& card : AddedCards(reply)) {
            EXPECT_EQ(card.At("rarity"), Value("epic")) << card.At("def_id").AsText();
            EXPECT_NE(card.Get("is_nat"), Value(true)) << "Untradable cards are not in packs";
        }
    }
}

/// Blueprints come only from a pack that gives them odds of their own: none without, every card with odds of 100.
/// The pack's odds say so.
TEST_F(PackOpening, APackHoldsBlueprintsOnlyByItsOwnOdds) {
    for (const int odds : {0, 100}) {
        SCOPED_TRACE(odds);
        SellOnly({{"cost", Dictionary{{"cash", 1}}},
                  {"num_cards", 4},
                  {"card_odds", Dictionary{{"rare", 1}}},
                  {"blueprint_odds", odds}});
        const Dictionary record =
            Call("getPacks").At("setActivePacks").AsDictionary().At("packs").AsList().At(0).AsDictionary();
        // The raw figure is kept from the client, which instead gets an extra page of odds.
        EXPECT_FALSE(record.Has("blueprint_odds"));
        const List pages = record.At("odds_pages").AsList();
        // Stops the test here if the page is missing, since the next step reads the second page.
        ASSERT_EQ(pages.Count(), odds == 0 ? 1 : 2);
        if (odds > 0) {
            const Dictionary line = pages.At(1).AsDictionary().At("items").AsList().At(0).AsDictionary();
            EXPECT_EQ(line.At("label"), Value("100%"));
        }
        for (int pack = 0; pack < 3; ++pack) {
            m_blueprintsAdded = 0;
            // The size stays 4 at both odds: a blueprint takes the place of a player card and does
            // not come on top. At odds of 100 all 4 are blueprints.
            EXPECT_EQ(AddedIds("buyPack", {{"pack_id", "test_pack"}, {"def_id", "test_pack"}}).size(), 4U);
            EXPECT_EQ(m_blueprintsAdded, odds == 0 ? 0 : 4);
        }
    }
}

TEST_F(PackOpening, ABoughtPackIsPaidForCountedAndSoldOutAtItsLimit) {
    // The price is 1000 cash and the pack also grants 50 gems. A wallet of 4000 cash and 250 gems
    // afterwards thus means 5000 and 200 before.
    SellOnly({{"cost", Dictionary{{"cash", 1000}}},
              {"max_purchases", 1},
              {"num_cards", 1},
              {"card_odds", Dictionary{{"common", 1}}},
              {"rewards",
               Dictionary{{"items", List{Dictionary{{"type", "resource"}, {"resource_type", "gems"}, {"num", 50}}}}}}});

    const Dictionary bought = Call("buyPack", {{"pack_id", "test_pack"}, {"def_id", "test_pack"}});
    EXPECT_EQ(bought.At("buyPack").AsDictionary().At("status"), Value("SUCCESS"));
    const Dictionary wallet =
        m_server.Control("document", {{"name", "resources"}, {"player_id", m_player.At("player_id")}});
    EXPECT_EQ(wallet.At("cash"), Value(4000));
    EXPECT_EQ(wallet.At("gems"), Value(250));
    EXPECT_EQ(RewardedIds(bought.At("buyPack").AsDictionary(), "resource").size(), 1U);
    EXPECT_EQ(bought.At("updateActivePack").AsDictionary().At("purchases"), Value(1));

    const Dictionary again = Call("buyPack", {{"pack_id", "test_pack"}, {"def_id", "test_pack"}});
    EXPECT_EQ(again.At("buyPack").AsDictionary().At("status"), Value("SOLD_OUT"));
    // No change of resources is sent, so the refused purchase costs nothing.
    EXPECT_FALSE(again.Has("updatePlayerResources"));
}

TEST_F(PackOpening, APackThatThePlayerCannotAffordGivesNothing) {
    // The price is far above the 200 gems that a new player holds.
    SellOnly({{"cost", Dictionary{{"gems", 100000}}}, {"num_cards", 2}, {"card_odds", Dictionary{{"common", 1}}}});

    const Dictionary reply = Call("buyPack", {{"pack_id", "test_pack"}, {"def_id", "test_pack"}});

    EXPECT_EQ(reply.At("buyPack").AsDictionary().At("status"), Value("CANT_AFFORD"));
    EXPECT_FALSE(reply.Has("setBrimPlayerItems"));
}

// The request claims a reward of 1000000 cash, which the server must ignore in favour of its own
// price.
TEST_F(PackOpening, ACardFromAPackIsSoldAtTheServersPriceAndOnlyByItsOwner) {
    SellOnly({{"cost", Dictionary{{"cash", 1}}}, {"num_cards", 1}, {"card_odds", Dictionary{{"common", 1}}}});
    const Dictionary bought = Call("buyPack", {{"pack_id", "test_pack"}, {"def_id", "test_pack"}});
    const std::string card = AddedCards(bought).at(0).At("id").AsText();
    // Whatever the card is paid in.
    const auto cash = [this] {
        // Adds up all kinds of resource, so a sale counts whichever one it pays in.
        std::int64_t total = 0;
        for (const auto& [type, amount] :
             m_server.Control("document", {{"name", "resources"}, {"player_id", m_player.At("player_id")}}))
            total += amount.ToInt();
        return total;
    };
    // Taken after the purchase, so the price of the pack does not blur what the sale brings.
    const std::int64_t before = cash();

    const Dictionary sold = Call("sellPlayer", {{"item_id", card}, {"reward", Dictionary{{"cash", 1000000}}}});

    EXPECT_TRUE(sold.Has("deleteBrimPlayerItems"));
    EXPECT_GT(cash(), before);
    // The gain lies above 0 and below the 1000000 asked for, which leaves the server free to
    // change its price without breaking the test.
    EXPECT_LT(cash(), before + 1000000);
    EXPECT_EQ(Fetch(Prepare("sellPlayer", {{"item_id", card}})).status, 400) << "Sold twice";
}

// Of the four names asked for, the unknown one and power_pass are left out of the answer without
// an error.
TEST_F(PackOpening, TheDropTablesGiveEachNamedPackOfCardsItsPoolsByTheirOdds) {
    const List tables =
        OwnReply("getDropTables", {{"drop_table_ids", List{"pro_pack", "no_such_pack", "welcome_pack", "power_pass"}}})
            .At("response")
            .AsList();
    ASSERT_EQ(tables.Count(), 2) << "a name that is no pack of cards has no table";
    const Dictionary pro = tables.At(0).AsDictionary();
    EXPECT_EQ(pro.At("id"), "pro_pack");
    std::vector<std::string> pools;
    for (const Value& pool : pro.At("pools").AsList()) {
        const Dictionary& entry = pool.AsDictionary();
        // Joined into one text such as "player:rare:45", so that a mismatch shows the pool and its
        // score together.
        pools.push_back(entry.At("item_type").AsText() + ":" + entry.At("pool_id").AsText() + ":" +
                        std::to_string(entry.At("score").ToInt()));
    }
    // The four player pools add up to 100 (40 + 45 + 13 + 2). The 15 for blueprints stands outside
    // that sum, as those odds are given separately.
    EXPECT_THAT(pools, testing::UnorderedElementsAre("player:common:40", "player:rare:45", "player:epic:13",
                                                     "player:legendary:2", "blueprint:blueprints:15"));
    EXPECT_EQ(tables.At(1).AsDictionary().At("pools").AsList().Count(), 3) << "no blueprints without their odds";
}

}  // namespace
}  // namespace Brim::LocalServer
