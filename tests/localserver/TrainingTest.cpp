/*
 * Checks the server's training slots: paying for a training, waiting for it, collecting the
 * result, and the refusals on the way. The fixture freezes the clock and takes the player's first
 * card as the usual target, so a training is ready only after a test moves the time on. Start
 * sends a training for that card, and logging in again serves as the way to read balances, cards
 * and slots, because the login reply carries the player's state. Refusals come in two kinds: a
 * status within a normal reply, or an HTTP 400 for a request that is not acceptable at all.
 */
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// A new player's first card is a common at level 0 (shown 1): a level takes 20, 40, then 60 points, and costs 25,
/// 50, then 75 cash. A wildcard point is worth one. Its next rank-up is at level 4.
class ServerTraining : public LocalServerTest {
protected:
    ServerTraining() {
        m_server.Control("clock", {{"frozen", true}});
        m_card = Login().At("setBrimPlayerItems").AsDictionary().At("items").AsList().At(0).AsDictionary();
    }

    Dictionary Login() { return Call("login", {{"secretkey", m_player.At("secretkey")}}); }
    // Logs in again for each reading, so the number is the server's and not one remembered from an
    // earlier reply.
    int Balance(const char* resource) { return Login().At("setPlayerResources").AsDictionary().At(resource).ToInt(); }
    static std::string Status(const Dictionary& reply) {
        return reply.At("startTraining").AsDictionary().At("status").AsText();
    }

    Dictionary Start(int slot, int levels, int points, const List& cards = {}, const char* type = "LevelUp") {
        // Compared as a string_view, since comparing two char pointers would test addresses and
        // not text. Apart from RankUp, a type is paid in wildcard points.
        const char* resource = std::string_view(type) == "RankUp" ? "rank_up_token" : "training_wild";
        const Dictionary ingredients{{"item_ids", cards}, {"resources", Dictionary{{resource, points}}}};
        return Call("startTraining", {{"slot_id", slot},
                                      {"ingredients", ingredients},
                                      {"upgrade_type", type},
                                      {"client_cost", Dictionary{}},
                                      {"target_id", m_card.At("id")},
                                      {"levels_to_train", levels}});
    }

    Dictionary m_card;
};

TEST_F(ServerTraining, TakesThePointsAndPriceAndRaisesTheLevelOnceTheTimeIsUp) {
    // Two levels take 20 + 40 = 60 points and cost 25 + 50 = 75 cash. All 70 points are taken, and
    // the 10 over appear on the card as xp once it is collected.
    const Dictionary started = Start(0, 2, 70);
    EXPECT_EQ(Status(started), "Success");
    EXPECT_EQ(Balance("training_wild"), 500 - 70);
    EXPECT_EQ(Balance("cash"), 5000 - 75);
    const Dictionary slot = started.At("setTrainingProgress").AsDictionary();
    EXPECT_EQ(slot.At("state"), "InProgress");
    EXPECT_EQ(slot.At("target_level").ToInt(), 2);
    // The reply does not mention the surplus while the training runs; it shows only in the
    // collected card.
    EXPECT_FALSE(slot.Has("surplus_xp"));

    EXPECT_EQ(OwnReply("collectTrainingRewards", {{"slot_id", 0}}).At("status"), "NOT_READY");
    m_server.Control("clock", {{"advance", 3600}});
    const Dictionary collected = Call("collectTrainingRewards", {{"slot_id", 0}});
    EXPECT_EQ(collected.At("setTrainingProgress").AsDictionary().At("state"), "Succeeded");
    const Dictionary card = collected.At("setBrimPlayerItems").AsDictionary().At("items").AsList().At(0).AsDictionary();
    EXPECT_EQ(card.At("level").ToInt(), 2);
    EXPECT_EQ(card.At("xp").ToInt(), 10) << "what the points brought beyond the two levels";
    // Collecting emptied the slot, so a second try is answered as if nothing were ready.
    EXPECT_EQ(OwnReply("collectTrainingRewards", {{"slot_id", 0}}).At("status"), "NOT_READY");
}

TEST_F(ServerTraining, ThePlayerIsToldWhenATrainingEndsUntilItHasEnded) {
    const Dictionary started = Start(0, 1, 20);
    const double finish = started.At("setTrainingProgress").AsDictionary().At("collect_ts").ToDouble();
    const Dictionary told = started.At("addNotification").AsDictionary();
    EXPECT_EQ(told.At("id"), "training_slot_0_");
    EXPECT_EQ(told.At("title"), "TEXT_Notification_Training_Title");
    EXPECT_EQ(told.At("ts").ToDouble(), finish);

    // A login wipes the client's notifications and sends the running training's one again with the
    // same time, so nothing is lost or doubled.
    const Dictionary again = Login();
    EXPECT_TRUE(again.Has("clearAllNotifications"));
    EXPECT_EQ(again.At("addNotification").AsDictionary().At("ts").ToDouble(), finish);

    m_server.Control("clock", {{"advance", 3600}});
    const Dictionary collected = Call("collectTrainingRewards", {{"slot_id", 0}});
    EXPECT_EQ(collected.At("clearNotifications").AsDictionary().At("prefix"), "training_slot_0_");
    EXPECT_FALSE(Login().Has("addNotification"));
}

TEST_F(ServerTraining, RefusesATrainingThatThePicksCannotPayOrThatGoesPastTheRankUp) {
    const struct {
        int slot, levels, points;
        const char* status;
    } cases[] = {
        {0, 2, 59, "NOT_ENOUGH_XP"}, {0, 4, 500, "LEVEL_CAP"}, {1, 1, 20, "SLOT_NOT_FREE"}, {0, 1, 501, "CANT_AFFORD"}};
    for (const auto& refused : cases) {
        const Dictionary reply = Start(refused.slot, refused.levels, refused.points);
        EXPECT_EQ(Status(reply), refused.status);
        EXPECT_FALSE(reply.Has("updatePlayerResources")) << refused.status;
    }
    // Read after all four refusals, so it covers each of them.
    EXPECT_EQ(Balance("cash"), 5000);
    const auto fedOnItself =
        Fetch(Prepare("startTraining", {{"slot_id", 0},
                                        {"ingredients", Dictionary{{"item_ids", List{m_card.At("id")}}}},
                                        {"upgrade_type", "LevelUp"},
                                        {"target_id", m_card.At("id")},
                                        {"levels_to_train", 1}}));
    // Feeding the card to itself is turned down as a bad request, not with a training status.
    EXPECT_EQ(fedOnItself.status, 400) << fedOnItself.body;
}

TEST_F(ServerTraining, FeedsABlueprintAsACardAndTakesItOnce) {
    const List blueprints = Login().At("setBlueprintItems").AsDictionary().At("items").AsList();
    ASSERT_FALSE(blueprints.IsEmpty());
    const Value blueprint = blueprints.At(0).AsDictionary().At("id");
    const auto fed = [&](const List& cards) {
        return Fetch(Prepare("startTraining", {{"slot_id", 0},
                                               {"ingredients", Dictionary{{"item_ids", cards}}},
                                               {"upgrade_type", "LevelUp"},
                                               {"target_id", m_card.At("id")},
                                               {"levels_to_train", 1}}));
    };
    // Naming the same blueprint twice must not count it twice.
    EXPECT_EQ(fed({blueprint, blueprint}).status, 400);

    // With 0 wildcard points the blueprint alone has to bring the 20 that the first level takes.
    const Dictionary started = Start(0, 1, 0, {blueprint});
    EXPECT_EQ(Status(started), "Success");
    EXPECT_TRUE(started.Has("deleteBlueprintItems"));
    const List left = Login().At("setBlueprintItems").AsDictionary().At("items").AsList();
    EXPECT_EQ(left.Count(), blueprints.Count() - 1);
    EXPECT_EQ(Balance("training_wild"), 500);
    // The first training is finished and collected, so neither a busy slot nor a busy card can
    // explain the refusal that follows.
    m_server.Control("clock", {{"advance", 3600}});
    Call("collectTrainingRewards", {{"slot_id", 0}});
    EXPECT_EQ(fed({blueprint}).status, 400) << "a blueprint that was fed is gone";
}

TEST_F(ServerTraining, KeepsASlotForOneTrainingAtATime) {
    EXPECT_EQ(Status(Start(0, 1, 20)), "Success");
    EXPECT_EQ(Status(Start(0, 1, 20)), "SLOT_NOT_FREE");
    // The first training left 5000 - 25 = 4975 cash, just short of the 5000 that slot 1 costs.
    m_server.Control(
        "document",
        {{"name", "resources"}, {"player_id", m_player.At("player_id")}, {"set", Dictionary{{"cash", 10000}}}});
    EXPECT_EQ(OwnReply("unlockTrainingSlot", {{"slot_id", 1}}).At("status"), "Success");
    // The second slot is open and empty, so what stands in the way now is the card, which is
    // already training in slot 0.
    EXPECT_EQ(Status(Start(1, 1, 20)), "PLAYER_IN_TRAINING");
}

/// Level 3 is a rank-up level, and the first rank takes 50 rank points, a token each.
TEST_F(ServerTraining, ARankUpTakesTokensOnlyAtARankUpLevelAndTrainsOneLevel) {
    m_server.Control(
        "document",
        {{"name", "resources"}, {"player_id", m_player.At("player_id")}, {"set", Dictionary{{"rank_up_token", 100}}}});
    EXPECT_EQ(Status(Start(0, 1, 50, {}, "RankUp")), "NOT_AT_RANK_UP");
    // Three levels take 20 + 40 + 60 = 120 points and bring the card to level 3, where a rank-up
    // becomes possible.
    EXPECT_EQ(Status(Start(0, 3, 120)), "Success");
    m_server.Control("clock", {{"advance", 3600}});
    Call("collectTrainingRewards", {{"slot_id", 0}});

    EXPECT_EQ(Status(Start(0, 1, 49, {}, "RankUp")), "NOT_ENOUGH_XP");
    EXPECT_EQ(Status(Start(0, 1, 50, {}, "RankUp")), "Success");
    // Of the 100 tokens 50 are left, so the refused tries took none.
    EXPECT_EQ(Balance("rank_up_token"), 50);
    m_server.Control("clock", {{"advance", 3600}});
    const Dictionary collected = Call("collectTrainingRewards", {{"slot_id", 0}});
    EXPECT_EQ(collected.At("setBrimPlayerItems").AsDictionary().At("items").AsList().At(0).AsDictionary().At("level"),
              4);
}

/// A rare Prime Time card mints on 20 mint points: ten rare tokens, or fewer of a higher rarity, never a lower one.
TEST_F(ServerTraining, AMintTakesTokensOfTheCardsRarityAndGivesItsLimitedEditionAtItsLevel) {
    m_server.Control("document", {{"name", "resources"},
                                  {"player_id", m_player.At("player_id")},
                                  {"set", Dictionary{{"mint_token_common", 40}, {"mint_token_rare", 15}}}});
    const Dictionary bought = Call("buyExchangeStoreOffer", {{"offer_id", "prime_time"}});
    const Dictionary nat = bought.At("setBrimPlayerItems").AsDictionary().At("items").AsList().At(0).AsDictionary();
    const auto mint = [&](const Dictionary& tokens, const List& cards) {
        const Dictionary ingredients{{"item_ids", cards}, {"resources", tokens}};
        return Call("startTraining", {{"slot_id", 0},
                                      {"ingredients", ingredients},
                                      {"upgrade_type", "Mint"},
                                      {"target_id", nat.At("def_id")},
                                      {"levels_to_train", 0}});
    };
    // A rare token is worth 20 / 10 = 2 points, so nine make 18 and fall short.
    EXPECT_EQ(Status(mint(Dictionary{{"mint_token_rare", 9}}, {nat.At("id")})), "NOT_ENOUGH_XP");
    const auto lower = Fetch(
        Prepare("startTraining", {{"slot_id", 0},
                                  {"ingredients", Dictionary{{"resources", Dictionary{{"mint_token_common", 40}}}}},
                                  {"upgrade_type", "Mint"},
                                  {"target_id", nat.At("id")},
                                  {"levels_to_train", 0}}));
    EXPECT_EQ(lower.status, 400) << lower.body;
    EXPECT_EQ(Status(mint({{"mint_token_rare", 10}}, {nat.At("id")})), "Success");
    EXPECT_EQ(Balance("mint_token_rare"), 5);
    // The 2000 is all the cash gone, for the store offer and the mint together.
    EXPECT_EQ(Balance("cash"), 5000 - 2000);

    m_server.Control("clock", {{"advance", 3600}});
    const Dictionary collected = Call("collectTrainingRewards", {{"slot_id", 0}});
    const Dictionary le = collected.At("setBrimPlayerItems").AsDictionary().At("items").AsList().At(0).AsDictionary();
    EXPECT_EQ(le.At("def_id"), nat.At("le_def_id"));
    // The limited edition takes over the level of the card that was handed in.
    EXPECT_EQ(le.At("level"), nat.At("level"));
    EXPECT_EQ(OwnReply("collectTrainingRewards", {{"slot_id", 0}}).At("status"), "NOT_READY");
}

TEST_F(ServerTraining, OpensSlotsInOrderAtTheirPrice) {
    EXPECT_EQ(OwnReply("unlockTrainingSlot", {{"slot_id", 2}}).At("status"), "NOT_NEXT_SLOT");
    const Dictionary unlocked = Call("unlockTrainingSlot", {{"slot_id", 1}});
    EXPECT_EQ(unlocked.At("setTrainingProgress").AsDictionary().At("state"), "None");
    // Slot 1 costs the whole starting balance of 5000.
    EXPECT_EQ(Balance("cash"), 0);
    // The player has no cash left by now, yet the answer is about the slot and not the price.
    EXPECT_EQ(OwnReply("unlockTrainingSlot", {{"slot_id", 1}}).At("status"), "ALREADY_UNLOCKED");
    const List slots = Login().At("setAllTrainingSlotProgress").AsDictionary().At("all_slots").AsList();
    EXPECT_EQ(slots.At(1).AsDictionary().At("state"), "None");
    EXPECT_EQ(slots.At(2).AsDictionary().At("state"), "Locked");
}

}  // namespace
}  // namespace Brim::LocalServer
