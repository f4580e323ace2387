/*
 * Plays through crafting by requests to a running server: log in, find the open recipe, start it
 * with chosen cards, collect and reset. Logging in again serves as the way to read cards and
 * balances after each step. The server's control calls set its clock and game data, so that
 * training, recipe windows and failure need no waiting or luck.
 */
#include <algorithm>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// Crafting as a client would ask for it, with the recipes of the game data.
class Crafting : public LocalServerTest {
protected:
    // The same key leads to the same player, so each call returns that player's present state.
    Dictionary LogIn() { return Call("login", {{"secretkey", m_player.At("secretkey")}}); }

    /// The recipe with that definition that is open now.
    std::string EventId(const Dictionary& login, const std::string& defId) {
        // Takes the server's time and not the test's, since tests freeze and advance that clock.
        const double now = m_server.Control("clock").At("now").ToDouble();
        for (const Value& event : login.At("setAllCraftingEvents").AsDictionary().At("events").AsList()) {
            const Dictionary& recipe = event.AsDictionary();
            // The window includes its start but not its finish, so at the moment one window ends
            // and the next begins only the later recipe matches. The check is needed because a
            // login can also list a recipe whose window is over.
            if (recipe.At("def_id") == defId && recipe.At("start_ts").ToDouble() <= now &&
                now < recipe.At("finish_ts").ToDouble())
                return recipe.At("id").AsText();
        }
        // Records the failure but does not stop the test, which goes on with an empty id.
        ADD_FAILURE() << "No recipe " << defId;
        return {};
    }

    std::vector<std::string> CardsOf(const Dictionary& login, const std::string& rarity) {
        std::vector<std::string> ids;
        for (const Value& card : login.At("setBrimPlayerItems").AsDictionary().At("items").AsList())
            if (card.AsDictionary().At("rarity") == rarity) ids.push_back(card.AsDictionary().At("id").AsText());
        return ids;
    }

    // Builds the form in which ingredients are sent, keyed by ingredient and naming it again
    // inside. Repeated or unfit ids are passed on as they are, so that tests can send them on
    // purpose.
    static Dictionary Chosen(const std::string& ingredient, const std::vector<std::string>& cardIds) {
        List ids;
        for (const std::string& id : cardIds) ids.Add(id);
        return {{ingredient, Dictionary{{"id", ingredient}, {"item_ids", ids}}}};
    }

    static int Balance(const Dictionary& login, const std::string& type) {
        return login.At("setPlayerResources").AsDictionary().At(type).ToInt();
    }

    // Needs the full reply from Call, where the progress stands beside the endpoint's own part.
    // Start below uses OwnReply and sees just that part.
    static std::string StateIn(const Dictionary& reply) {
        return reply.At("setCraftingProgress").AsDictionary().At("state").AsText();
    }

    std::string Start(const std::string& craftId, const Dictionary& ingredients) {
        return OwnReply("startCrafting", {{"craft_id", craftId}, {"ingredients", ingredients}}).At("status").AsText();
    }
};

TEST_F(Crafting, ARecipeTakesItsCardsAndResourcesOnceAndPaysOnce) {
    const Dictionary login = LogIn();
    const std::string craftId = EventId(login, "rookie_combine");
    const std::vector<std::string> commons = CardsOf(login, "common");
    const std::vector<std::string> rares = CardsOf(login, "rare");
    ASSERT_GE(commons.size(), 2u);
    ASSERT_FALSE(rares.empty());

    // A card that does not fit, or the same card twice, is not kept.
    const Dictionary stored =
        Call("updateCraftingIngredients",
             {{"craft_event_id", craftId}, {"ingredients", Chosen("rookies", {rares[0], commons[0], commons[0]})}});
    const Dictionary kept = stored.At("setCraftingProgress").AsDictionary().At("ingredients").AsDictionary();
    // Of the three ids sent, the rare card and the second mention of the common one are dropped,
    // which leaves 1.
    EXPECT_EQ(kept.At("rookies").AsDictionary().At("item_ids").AsList().Count(), 1);
    EXPECT_EQ(Start(craftId, Chosen("rookies", {commons[0]})), "MissingCards");

    // Read after the refused start, so the differences below belong to the successful one alone.
    const Dictionary before = LogIn();
    const Dictionary started =
        Call("startCrafting", {{"craft_id", craftId}, {"ingredients", Chosen("rookies", {commons[0], commons[1]})}});
    EXPECT_EQ(started.At("startCrafting").AsDictionary().At("status"), "Success");
    EXPECT_EQ(StateIn(started), "RewardsReady");
    // The two cards are already spent, yet the answer is about the craft under way and not about
    // missing cards.
    EXPECT_EQ(Start(craftId, Chosen("rookies", {commons[0], commons[1]})), "CraftInProgress");

    const Dictionary after = LogIn();
    EXPECT_EQ(Balance(after, "cash"), Balance(before, "cash") - 500);
    EXPECT_EQ(CardsOf(after, "common").size(), commons.size() - 2);

    const Dictionary collected = Call("collectCraftingRewards", {{"craft_id", craftId}});
    EXPECT_EQ(StateIn(collected), "Succeeded");
    // This second collection comes before the login below, so a double payment would show in the
    // balances.
    EXPECT_EQ(OwnReply("collectCraftingRewards", {{"craft_id", craftId}}).At("status"), "NoRewards");
    const Dictionary paid = LogIn();
    EXPECT_EQ(Balance(paid, "gems"), Balance(after, "gems") + 40);
    // Measured from the balance after the cost was taken: 2000 before gives 1500 once started and
    // 3000 once paid.
    EXPECT_EQ(Balance(paid, "cash"), Balance(after, "cash") + 1500);

    // The recipe may be made three times; the next one starts empty.
    const Dictionary again = Call("resetCompletedCrafting", {{"craft_id", craftId}});
    EXPECT_EQ(StateIn(again), "None");
    EXPECT_EQ(again.At("setCraftingProgress").AsDictionary().At("completed").ToInt(), 1);
}

TEST_F(Crafting, ACardInTrainingIsNoIngredientUntilItsTrainingIsCollected) {
    // With the clock frozen, the training cannot run out by itself before the refusal is checked.
    m_server.Control("clock", {{"frozen", true}});
    const Dictionary login = LogIn();
    const std::string craftId = EventId(login, "rookie_combine");
    const std::vector<std::string> commons = CardsOf(login, "common");
    ASSERT_GE(commons.size(), 2u);
    const Dictionary training{{"slot_id", 0},
                              {"ingredients", Dictionary{{"resources", Dictionary{{"training_wild", 100}}}}},
                              {"upgrade_type", "LevelUp"},
                              {"client_cost", Dictionary{}},
                              {"target_id", commons[0]},
                              {"levels_to_train", 1}};
    ASSERT_EQ(OwnReply("startTraining", training).At("status"), "Success");

    EXPECT_EQ(Start(craftId, Chosen("rookies", {commons[0], commons[1]})), "CardsUnavailable");
    // The other card was free to use, but the refused start did not take it either.
    EXPECT_EQ(CardsOf(LogIn(), "common").size(), commons.size());
    // Moves the frozen clock on by an hour, in seconds, after which the training can be collected.
    // The successful start below proves that collecting released the card.
    m_server.Control("clock", {{"advance", 3600}});
    Call("collectTrainingRewards", {{"slot_id", 0}});
    EXPECT_EQ(Start(craftId, Chosen("rookies", {commons[0], commons[1]})), "Success");
}

TEST_F(Crafting, AFailedCraftKeepsNothingAndCanBeFilledAgain) {
    // Puts in a recipe with a success chance of 0, which makes the failure certain. This has to
    // happen before the login, whose reply supplies the recipe's id.
    m_server.Control(
        "gamedata",
        {{"id", "crafting"},
         {"set", Dictionary{{"recipes",
                             List{Dictionary{{"def_id", "long_shot"},
                                             {"tab", "TEXT_CraftingTab_Weekly"},
                                             {"total_stock", -1},
                                             {"per_player_stock", 0},
                                             {"success_chance", 0},
                                             {"ingredients", Parse(R"([{"id": "gamble", "type": "player_sql", "num": 1,
                                                                                   "sql": "{\"AND\": [{\"=\": [\"category\", \"base\"]}]}"}])")},
                                             {"rewards", Dictionary{{"items", List()}}}}}}}}});
    const Dictionary login = LogIn();
    const std::string craftId = EventId(login, "long_shot");
    const std::string card = CardsOf(login, "common").at(0);
    // Success here means only that the craft was started; that it failed shows when collecting
    // brings NoRewards.
    EXPECT_EQ(Start(craftId, Chosen("gamble", {card})), "Success");
    EXPECT_EQ(OwnReply("collectCraftingRewards", {{"craft_id", craftId}}).At("status"), "NoRewards");
    const Dictionary reset = Call("resetFailedCrafting", {{"craft_id", craftId}});
    EXPECT_EQ(StateIn(reset), "None");
    const std::vector<std::string> left = CardsOf(LogIn(), "common");
    // The card stays lost after the reset: a failed craft does not give its ingredients back.
    EXPECT_EQ(std::ranges::count(left, card), 0);
}

TEST_F(Crafting, EachWindowBringsTheRecipesAgainAndKeepsRewardsThatWait) {
    const Dictionary login = LogIn();
    const std::string craftId = EventId(login, "rookie_combine");
    const std::vector<std::string> commons = CardsOf(login, "common");
    // Left uncollected on purpose, so that rewards are waiting when the window changes.
    ASSERT_EQ(Start(craftId, Chosen("rookies", {commons[0], commons[1]})), "Success");

    // One week, 604800 seconds, takes the clock past the end of the first window.
    m_server.Control("clock", {{"advance", 7 * 24 * 3600}});
    const Dictionary next = LogIn();
    const std::string nextId = EventId(next, "rookie_combine");
    // The definition is the same, but each window gives its recipe a new id.
    EXPECT_NE(nextId, craftId);
    const List events = next.At("setAllCraftingEvents").AsDictionary().At("events").AsList();
    // The old recipe is still listed after its window because its rewards wait, and they can be
    // collected below.
    EXPECT_TRUE(
        std::ranges::any_of(events, [&](const Value& event) { return event.AsDictionary().At("id") == craftId; }));
    EXPECT_EQ(StateIn(Call("collectCraftingRewards", {{"craft_id", craftId}})), "Succeeded");
    // Nothing was crafted under the new id, so there is no completed craft to reset; the one just
    // collected belongs to the old id.
    EXPECT_EQ(OwnReply("resetCompletedCrafting", {{"craft_id", nextId}}).At("status"), "LimitReached");
}

}  // namespace
}  // namespace Brim::LocalServer
