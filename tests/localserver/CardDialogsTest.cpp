#include <algorithm>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// A new player's cards, with the blueprint that tests of the fuse ask for. The squad's draws follow the server's
/// clock, so it stands still at a time whose squad fields the trained base card: drawn at random, two starters of its
/// role can match its power and keep it on the bench.
class CardDialogsServer : public LocalServerTest {
protected:
    CardDialogsServer() {
        m_server.Control("clock", {{"frozen", true}, {"set", 1e9}});
        m_server.Control("document", {{"name", "new_accounts"}, {"set", Dictionary{{"blueprint_to_fuse", true}}}});
        m_player = m_server.Control("account");
        Refresh();
    }

    void Refresh() {
        const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
        m_cards = login.At("setBrimPlayerItems").AsDictionary().At("items").AsList();
        m_blueprints = login.At("setBlueprintItems").AsDictionary().At("items").AsList();
        m_lineups = Engine::Json::Write(login.At("setAllTeamLineups").AsDictionary().At("lineups"));
    }
    Dictionary Card(std::string_view key, const Value& value) const {
        for (const Value& card : m_cards)
            if (card.AsDictionary().Get(key) == value) return card.AsDictionary();
        return {};
    }
    /// The most trained card of a definition; empty when there is none.
    Dictionary Trained(const Value& defId) const {
        Dictionary best;
        for (const Value& card : m_cards)
            if (card.AsDictionary().Get("def_id") == defId &&
                (best.IsEmpty() || card.AsDictionary().Get("level").ToInt() > best.Get("level").ToInt()))
                best = card.AsDictionary();
        return best;
    }
    /// The one whose base card the player has trained for it; a new player may also have others.
    Dictionary Blueprint() const {
        for (const Value& blueprint : m_blueprints)
            if (Trained(blueprint.AsDictionary().At("blueprint_base_ids").AsList().At(0)).Get("level").ToInt() > 0)
                return blueprint.AsDictionary();
        return {};
    }
    bool HasBlueprint(const Value& id) const {
        return std::ranges::any_of(m_blueprints,
                                   [&id](const Value& blueprint) { return blueprint.AsDictionary().Get("id") == id; });
    }
    Dictionary BaseCard() const { return Trained(Blueprint().At("blueprint_base_ids").AsList().At(0)); }
    Dictionary Merge(const char* handler, const Value& baseId = {}) {
        Dictionary fields{{"blueprint_id", Blueprint().At("id")}};
        if (!baseId.IsNull()) fields.Set("base_set_id", baseId);
        return OwnReply(handler, fields);
    }
    int Cash() {
        return Call("login", {{"secretkey", m_player.At("secretkey")}})
            .At("setPlayerResources")
            .AsDictionary()
            .At("cash")
            .ToInt();
    }

    List m_cards;
    List m_blueprints;
    std::string m_lineups;  ///< As JSON text, to look for a card's id in.

    bool Plays(const Value& id) const { return m_lineups.find(Engine::Json::Write(id)) != std::string::npos; }
};

TEST_F(CardDialogsServer, AFuseTakesItsTimeThenTurnsBothCardsIntoTheLimitedEdition) {
    const Dictionary blueprint = Blueprint();
    ASSERT_FALSE(blueprint.IsEmpty());
    const Value baseId = BaseCard().At("id");
    ASSERT_TRUE(Plays(baseId));
    EXPECT_EQ(Merge("startBlueprintMerge", baseId).At("status"), Value("PENDING"));
    EXPECT_EQ(Merge("getBlueprintMergeStatus").At("status"), Value("PENDING"));

    m_server.Control("clock", {{"advance", 60}});
    const Dictionary done = Merge("getBlueprintMergeStatus");
    ASSERT_EQ(done.At("status"), Value("SUCCESS"));
    EXPECT_EQ(Merge("getBlueprintMergeStatus").At("granted_item_id"), done.At("granted_item_id"));

    Refresh();
    EXPECT_FALSE(HasBlueprint(blueprint.At("id")));
    EXPECT_TRUE(Card("id", baseId).IsEmpty());
    EXPECT_EQ(Card("id", done.At("granted_item_id")).Get("def_id"), blueprint.At("blueprint_target"));
    // The new card plays where its base card did.
    EXPECT_FALSE(Plays(baseId));
    EXPECT_TRUE(Plays(done.At("granted_item_id")));
}

TEST_F(CardDialogsServer, ACardThatDoesNotFuseIsRefusedWithAReason) {
    const Dictionary other = Card("position", Value("QB"));
    const Dictionary refused = Merge("startBlueprintMerge", other.At("id"));
    EXPECT_EQ(refused.At("status"), Value("REFUSED"));
    EXPECT_FALSE(refused.At("error_message").AsText().empty());
    EXPECT_EQ(Merge("getBlueprintMergeStatus").At("status"), Value("FAILED"));
    const Value id = Blueprint().At("id");
    Refresh();
    EXPECT_TRUE(HasBlueprint(id));
}

TEST_F(CardDialogsServer, ASynergyRowIsBoughtOnceAtItsPrice) {
    const Dictionary base = BaseCard();
    OwnReply("startBlueprintMerge", {{"blueprint_id", Blueprint().At("id")}, {"base_set_id", base.At("id")}});
    m_server.Control("clock", {{"advance", 60}});
    const Value cardId = Merge("getBlueprintMergeStatus").At("granted_item_id");
    const Dictionary row{{"item_id", cardId}, {"synergy_id", "star"}, {"synergy_level", 0}};

    const int cash = Cash();
    EXPECT_EQ(OwnReply("purchaseSynergyRow", row).At("status"), Value("SUCCESS"));
    EXPECT_EQ(Cash(), cash - 1000);
    // The same purchase again, from a client that has not heard, buys nothing.
    EXPECT_EQ(OwnReply("purchaseSynergyRow", row).At("status"), Value("OUT_OF_DATE"));
    EXPECT_EQ(Cash(), cash - 1000);
    Refresh();
    EXPECT_EQ(Card("id", cardId).At("synergy_level"), Value(1));

    EXPECT_EQ(OwnReply("purchaseSynergyRow",
                       {{"item_id", Card("position", Value("QB")).At("id")}, {"synergy_id", ""}, {"synergy_level", 0}})
                  .At("status"),
              Value("NO_SYNERGY"));
}

}  // namespace
}  // namespace Brim::LocalServer
