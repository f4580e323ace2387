/*
 * Runs the local server's account, roster, sale, lock, training and lineup code directly on a
 * Backend and checks what a player then holds. Each step opens a Request of its own on the backend
 * that the fixture shares, and what it did lasts only if it is committed. Endpoints are called by
 * their id and direct changes are passed as lambdas, both followed by a commit, while the helpers
 * that read cards and balances commit nothing. The tests therefore read the state, make a request
 * and read the state again.
 */
#include <algorithm>
#include <set>

#include "engine/core/Enum.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Training.h"
#include "localserver/features/Wallet.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

/// A new account, and requests of its player run one after another as the server would run them.
class ServerCollection : public Tests::GameDataTest {
protected:
    // Every other request names m_playerId, so the account must be created and committed here
    // first. The setup request sets no player, since there is none until CreateAccount replies
    // with its id.
    ServerCollection() {
        Request setup(m_backend, "login", {});
        setup.Run([this](Request& request) { m_playerId = CreateAccount(request).At("player_id").AsText(); });
        setup.Commit();
    }

    /// Runs the handler and commits, or lets its refusal through with nothing stored.
    Dictionary Ask(const std::string& id, const Dictionary& fields) {
        Request request(m_backend, id, fields);
        // Has to come before Run, because the handler acts for the player that the request
        // carries.
        request.SetPlayer(m_playerId);
        request.Run(FeatureRegistry::Instance().endpoints.at(id).handler);
        // Reached only if the handler returns. A Rejected thrown by it passes through Run and
        // skips the commit, which is how a refused request stores nothing.
        request.Commit();
        return request.Reply();
    }

    /// Runs `change` as a request of the player's, and keeps what it did.
    template <typename Handler>
    void Change(const Handler& change) {
        Request request(m_backend, "change", {});
        request.SetPlayer(m_playerId);
        request.Run(change);
        request.Commit();
    }

    /// A new limited edition card of the player's.
    std::string GiveLimitedEdition() {
        // Stays empty if no definition of that type is found. EXPECT does not end the test, and
        // ASSERT cannot be used in a function that returns a value, so callers check the id
        // themselves.
        std::string id;
        Change([&id](Request& request) {
            const auto definition = PickDefinition(
                request.Random(), [](const BrimItem& card) { return card.ItemType() == BrimItem::eItemType::le; });
            if (definition) id = AddCards(request, {definition->m_defId}).front()->m_id;
        });
        EXPECT_FALSE(id.empty()) << "There is no limited edition to give";
        return id;
    }

    // Reads the roster in a request that is never committed. The list shows the moment of the
    // call, so tests call again after a change instead of reusing an earlier list.
    std::vector<Engine::Ref<BrimPlayerItem>> Cards(BrimItem::eItemType type) {
        Request request(m_backend, "look", {});
        request.SetPlayer(m_playerId);
        std::vector<Engine::Ref<BrimPlayerItem>> cards;
        for (const auto& card : RosterOf(request.Player()).Items())
            if (card->ItemType() == type) cards.push_back(card);
        return cards;
    }

    /// Standard cards that play in no lineup.
    std::vector<Engine::Ref<BrimPlayerItem>> Benched() {
        // Cards opens and ends its own request before the one below starts. The cards thus come
        // from another request than the player asked about, and are matched by id.
        const auto standard = Cards(BrimItem::eItemType::base_card);
        Request request(m_backend, "look", {});
        request.SetPlayer(m_playerId);
        std::vector<Engine::Ref<BrimPlayerItem>> cards;
        for (const auto& card : standard)
            if (!IsFielded(request.Player(), card->m_id)) cards.push_back(card);
        return cards;
    }

    // Reads through an uncommitted request, so a test has to take the balance before the sale it
    // wants to measure.
    int Balance(eResourceType type) {
        Request request(m_backend, "look", {});
        request.SetPlayer(m_playerId);
        return Wallet(request).Balance(type);
    }

    // Must be declared before m_backend, whose initializer uses its path. Destruction runs the
    // other way round, so the backend is gone before its folder is.
    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    std::string m_playerId;
};

// The containers do the checking: a failed insert into the first set reveals a card dealt twice,
// the second only has to contain each role, and the multiset also counts repeats.
TEST_F(ServerCollection, ANewSquadHasAPlayerOnceACommonBaseCardForEachPositionAndTwoRareNationals) {
    Request request(m_backend, "look", {});
    request.SetPlayer(m_playerId);
    std::set<std::string> players;
    std::set<eRole> commonRoles;
    std::multiset<eRole> rareRoles;
    for (const auto& card : RosterOf(request.Player()).Items()) {
        EXPECT_TRUE(players.insert(card->m_defId).second) << card->m_defId << " is dealt twice";
        const bool isCommon = card->m_rarity == BrimItem::eRarity::common;
        EXPECT_EQ(card->ItemType(), isCommon ? BrimItem::eItemType::base_card : BrimItem::eItemType::nat)
            << card->m_defId;
        if (isCommon) commonRoles.insert(card->Role);
        if (card->m_rarity == BrimItem::eRarity::rare) rareRoles.insert(card->Role);
    }
    // The text before the underscore is the role: "wr_0" gives "wr" and so eRole::wr. Positions
    // that share a role, such as ol_0 and ol_1, are both met by one common card of that role.
    for (const std::string& position : BrimTeamDefinition::ALL_POSITIONS)
        EXPECT_TRUE(commonRoles.contains(Engine::ParseEnum<eRole>(position.substr(0, position.find('_'))).value()))
            << position;
    // Equal multisets mean exactly two rare cards, one of each role. A second rare wr would fail
    // here, where a plain set would hide it.
    EXPECT_EQ(rareRoles, (std::multiset<eRole>{eRole::qb, eRole::wr}));
}

TEST_F(ServerCollection, SellsStandardCardsForTheirQuickSellValueAndRefusesAnyOther) {
    // Only benched cards will do, as a card of the lineup is refused whatever its type.
    const auto standard = Benched();
    const auto nat = Cards(BrimItem::eItemType::nat);
    ASSERT_GE(standard.size(), 2u);
    ASSERT_FALSE(nat.empty());

    // Pairs a card that may be sold with one that may not. The unchanged count below shows that
    // the batch is refused as a whole and not sold in part.
    EXPECT_THROW(Ask("batchSellPlayers", {{"item_ids", List{standard[0]->m_id, nat[0]->m_id}}}), Rejected);
    EXPECT_EQ(Benched().size(), standard.size());

    ResourceCollection value;
    // The expected price is worked out from the game data instead of being written here, so the
    // test holds when prices change. Only the first resource of the value is compared.
    UpgradePlayerParams::Instance()->GetQuickSellValue(*standard[0], value);
    ASSERT_FALSE(value.m_items.empty());
    const eResourceType paidIn = value.m_items.front().m_resourceType;
    const int before = Balance(paidIn);
    // Named twice, the card is still sold and paid for once.
    Ask("batchSellPlayers", {{"item_ids", List{standard[0]->m_id, standard[0]->m_id}}});
    EXPECT_EQ(Benched().size(), standard.size() - 1);
    // With a balance of 1000 and a value of 50 this expects 1050; paying for each mention of the
    // card would give 1100.
    EXPECT_EQ(Balance(paidIn), before + value.m_items.front().m_amount);
}

// The locked card and the lineup's card go through the same checks, on both the batch and the
// single endpoint. Unlocking at the end shows that the lock alone held back the first one.
TEST_F(ServerCollection, ALockedCardOrACardOfALineupIsNotSold) {
    const auto benched = Benched();
    const auto all = Cards(BrimItem::eItemType::base_card);
    // A card in the lineup is found by elimination: it is a base card whose id is missing among
    // the benched ones.
    const auto fielded = std::ranges::find_if(all, [&](const auto& card) {
        return std::ranges::none_of(benched, [&](const auto& other) { return other->m_id == card->m_id; });
    });
    ASSERT_NE(fielded, all.end());
    // One benched card gets locked; the other stays free to sell and goes along in each refused
    // batch.
    ASSERT_GE(benched.size(), 2u);
    Ask("lockItem", {{"item_id", benched[0]->m_id}});

    for (const std::string& refused : {benched[0]->m_id, (*fielded)->m_id}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(Ask("batchSellPlayers", {{"item_ids", List{benched[1]->m_id, refused}}}), Rejected);
        EXPECT_THROW(Ask("sellPlayer", {{"item_id", refused}}), Rejected);
        // Catches a partly sold batch too, since the free card sent along would lower the count.
        EXPECT_EQ(Cards(BrimItem::eItemType::base_card).size(), all.size());
    }
    Ask("unlockItem", {{"item_id", benched[0]->m_id}});
    Ask("batchSellPlayers", {{"item_ids", List{benched[0]->m_id}}});
    EXPECT_EQ(Cards(BrimItem::eItemType::base_card).size(), all.size() - 1);
}

TEST_F(ServerCollection, LocksAndUnlocksSeveralCardsInOneRequest) {
    const auto standard = Cards(BrimItem::eItemType::base_card);
    const List ids{standard[0]->m_id, standard[1]->m_id};
    Ask("lockMultipleItems", {{"item_ids", ids}});
    // Counts over all base cards, so 2 means that both named cards were locked and no third one
    // was.
    EXPECT_EQ(std::ranges::count_if(Cards(BrimItem::eItemType::base_card), &BrimItem::m_lockedByPlayer), 2);
    Ask("unlockMultipleItems", {{"item_ids", ids}});
    EXPECT_EQ(std::ranges::count_if(Cards(BrimItem::eItemType::base_card), &BrimItem::m_lockedByPlayer), 0);
    // An id that is not in the player's roster is refused, not passed over.
    EXPECT_THROW(Ask("lockMultipleItems", {{"item_ids", List{"nobody's"}}}), Rejected);
}

TEST_F(ServerCollection, AGuardOrATackleTakesAnOffensiveLinePositionAndNoOther) {
    // The whole test stays inside this one request and never commits, so the roles it overwrites
    // and the lineups it saves are not kept.
    Request request(m_backend, "setTeamLineup", {});
    request.SetPlayer(m_playerId);
    request.Run([](Request& run) {
        const auto& roster = RosterOf(run.Player()).Items();
        // One card serves for all cases and only its Role is changed, so that nothing but the pair
        // of role and position decides the outcome.
        const auto lineman = std::ranges::find(roster, eRole::ol, &BrimItem::Role);
        ASSERT_NE(lineman, roster.end());
        const std::string id = (*lineman)->m_id;
        // The last two cases try the rule from both sides: a guard may not leave the line for
        // wr_0, and a quarterback may not enter it at ol_0.
        const struct {
            eRole cardRole;
            std::string position;
            bool accepted;
        } cases[] = {
            {eRole::og, "ol_0", true},  {eRole::ot, "ol_1", true},  {eRole::ol, "ol_2", true},
            {eRole::og, "wr_0", false}, {eRole::qb, "ol_0", false},
        };
        for (const auto& c : cases) {
            (*lineman)->Role = c.cardRole;
            const Dictionary lineup{{"team_id", "default"}, {c.position, id}};
            if (c.accepted) {
                EXPECT_NO_THROW(SaveLineup(run, lineup)) << c.position;
                const auto stored = LineupOf(run.Player());
                // Compares the card itself and not its id, which works because roster and lineup
                // are read in the same request.
                EXPECT_EQ(stored->GetPlayerInPosition(stored->FindPositionByID(c.position)), *lineman);
            } else {
                EXPECT_THROW(SaveLineup(run, lineup), Rejected) << Engine::EnumName(c.cardRole) << " at " << c.position;
            }
        }
    });
}

// The order of the sales matters: both refused attempts come before the good one and use the same
// item, so its success also proves that a refusal does not use up the offer.
TEST_F(ServerCollection, AQuickSaleKeepsToItsOfferAndTheRateItWasMadeAt) {
    std::string itemId;
    float bid = 0;
    {
        // The braces end this request before the first Ask opens another.
        Request look(m_backend, "look", {});
        look.SetPlayer(m_playerId);
        const List blueprints = ListIn(look.Player().Document("blueprints"), "items");
        ASSERT_EQ(blueprints.Count(), 1);
        itemId = blueprints.At(0).AsDictionary().At("id").AsText();
        bid = look.Params("marketplace").At("exchange_rates").AsDictionary().At("zelk_to_usd_bid").ToFloat();
    }

    // The unknown id is left out of the offers without failing the request, which is why one offer
    // is expected for two ids.
    const Dictionary offers = Ask("getInstantSellOffers", {{"item_ids", List{itemId, "nobody's"}}});
    ASSERT_EQ(offers.At("offers").AsList().Count(), 1);
    const std::string offerId = offers.At("offers").AsList().At(0).AsDictionary().At("offer_id").AsText();

    // This endpoint reports a refusal as a status in its reply and does not throw, so the attempts
    // are compared by text.
    const auto sell = [&](const std::string& offer, float rate) {
        return Ask("acceptInstantSellOffers", {{"offer_ids", offer}, {"item_ids", itemId}, {"zelk_to_usd", rate}})
            .At("status")
            .AsText();
    };
    EXPECT_EQ(sell("offer_of_another", bid), "FAILED");
    EXPECT_EQ(sell(offerId, bid * 2), "EXCHANGE_RATE_CHANGED");
    // Read after the refused attempts and just before the sale, so that only the sale can account
    // for the rise.
    const int credits = Balance(eResourceType::credits);
    EXPECT_EQ(sell(offerId, bid), "SUCCESS");
    EXPECT_GT(Balance(eResourceType::credits), credits);
    // The same offer at the same rate now fails, because the sale has used it up.
    EXPECT_EQ(sell(offerId, bid), "FAILED");
    // The failed repeat neither overwrites the status of the sale nor adds to the history, which
    // holds one entry after four attempts.
    EXPECT_EQ(Ask("getInstantSellStatus", {{"offer_id", offerId}}).At("status").AsText(), "SUCCESS");
    EXPECT_EQ(Ask("getMarketplaceHistory", {}).At("history").AsList().Count(), 1);
}

TEST_F(ServerCollection, ALockedCardIsNotSoldAtOnce) {
    const std::string itemId = GiveLimitedEdition();
    ASSERT_FALSE(itemId.empty());
    Ask("lockItem", {{"item_id", itemId}});
    // A lock does not stop an offer from being made; it counts only when the offer is accepted.
    const List offers = Ask("getInstantSellOffers", {{"item_ids", List{itemId}}}).At("offers").AsList();
    ASSERT_EQ(offers.Count(), 1);
    // Kept so that the very same request can be sent again after unlocking, which shows that the
    // refusal left the offer open.
    const Dictionary accept{{"offer_ids", offers.At(0).AsDictionary().At("offer_id")},
                            {"item_ids", itemId},
                            {"zelk_to_usd", Ask("getMpExchangeRates", {}).At("zelk_to_usd_bid")}};

    const Dictionary refused = Ask("acceptInstantSellOffers", accept);
    EXPECT_EQ(refused.At("status").AsText(), "FAILED");
    EXPECT_EQ(refused.At("error").AsText(), "TEXT_QuickSell_Locked");
    // The account starts with no limited edition, so the card given above is the only one: 1 while
    // it is refused, none once it is sold.
    EXPECT_EQ(Cards(BrimItem::eItemType::le).size(), 1u);
    Ask("unlockItem", {{"item_id", itemId}});
    EXPECT_EQ(Ask("acceptInstantSellOffers", accept).At("status").AsText(), "SUCCESS");
    EXPECT_TRUE(Cards(BrimItem::eItemType::le).empty());
}

/// A standard card and a limited edition, each trained in turn in the one open slot: neither is sold while the slot
/// holds it, and each is once its new level has been collected.
TEST_F(ServerCollection, ACardIsNotSoldWhileATrainingSlotHoldsIt) {
    // Copies the id, as the list it comes from is gone after this statement. at() throws if nobody
    // is on the bench.
    const std::string standard = Benched().at(0)->m_id;
    const std::string limited = GiveLimitedEdition();
    ASSERT_FALSE(limited.empty());
    // Enough to train any card a level.
    Change([](Request& request) {
        Wallet(request).Add(eResourceType::training_wild, 100000);
        Wallet(request).Add(eResourceType::cash, 100000);
    });
    // Always uses slot 0, so the training before must have been collected first. Each call spends
    // 5000 training_wild of the 100000 added above.
    const auto train = [&](const std::string& id) {
        Ask("startTraining", {{"slot_id", 0},
                              {"ingredients", Dictionary{{"resources", Dictionary{{"training_wild", 5000}}}}},
                              {"upgrade_type", "LevelUp"},
                              {"target_id", id},
                              {"levels_to_train", 1}});
    };
    // Ends the training without waiting for it. The skip is made directly on the server's state,
    // while collecting goes through the endpoint as a client's would.
    const auto finish = [&] {
        Change([](Request& request) { SkipTraining(request, 0); });
        Ask("collectTrainingRewards", {{"slot_id", 0}});
    };
    // Asks for a new offer each time, so the attempt after the training does not depend on the one
    // made during it. An offer is expected even while the slot holds the card.
    const auto sellAtOnce = [&] {
        const List offers = Ask("getInstantSellOffers", {{"item_ids", List{limited}}}).At("offers").AsList();
        return Ask("acceptInstantSellOffers", {{"offer_ids", offers.At(0).AsDictionary().At("offer_id")},
                                               {"item_ids", limited},
                                               {"zelk_to_usd", Ask("getMpExchangeRates", {}).At("zelk_to_usd_bid")}});
    };
    const std::size_t standardCards = Cards(BrimItem::eItemType::base_card).size();

    train(standard);
    // Both of these endpoints refuse by throwing, unlike acceptInstantSellOffers, which answers
    // the same situation with a status and an error text.
    EXPECT_THROW(Ask("sellPlayer", {{"item_id", standard}}), Rejected);
    EXPECT_THROW(Ask("batchSellPlayers", {{"item_ids", List{standard}}}), Rejected);
    EXPECT_EQ(Cards(BrimItem::eItemType::base_card).size(), standardCards);
    finish();

    train(limited);
    const Dictionary refused = sellAtOnce();
    EXPECT_EQ(refused.At("status").AsText(), "FAILED");
    EXPECT_EQ(refused.At("error").AsText(), "TEXT_CantSellPlayerInTraining");
    EXPECT_EQ(Cards(BrimItem::eItemType::le).size(), 1u);
    // Sold while the slot is still busy with the other card: the slot holds back only the card in
    // it, and the collected one is free again.
    Ask("sellPlayer", {{"item_id", standard}});
    EXPECT_EQ(Cards(BrimItem::eItemType::base_card).size(), standardCards - 1);
    finish();
    EXPECT_EQ(sellAtOnce().At("status").AsText(), "SUCCESS");
    EXPECT_TRUE(Cards(BrimItem::eItemType::le).empty());
}

}  // namespace
}  // namespace Brim::LocalServer
