/*
 * Drives the wallet through server commands and direct calls, then checks balances, affordability,
 * the cash cap and the currency log. The fixture counts every raise of the wallet's update event
 * from construction on, so a test can tell a silent change from an announced one.
 */
#include "game/playerdata/resources/PlayerResources.h"

#include "game/config/rewards/RewardsDefinition.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using Engine::Dictionary;
using Engine::Value;
using enum eResourceType;

class Balances : public ModelTest {
protected:
    Balances() {
        m_wallet->m_resourcesUpdatedEvent.Add(&m_owner, [this] { ++m_updates; });
    }

    static ResourceCollection Cost(std::vector<ResourceCollection::Item> items) { return {std::move(items)}; }

    Engine::Handle<PlayerResources> m_wallet = PlayerData::GetResources();
    int m_updates = 0;
};

TEST_F(Balances, AreReplacedByOneCommandAndPatchedByTheOther) {
    EXPECT_GT(m_wallet->GetResource(gems), 0);
    // This command replaces the balances: gems are not named, so they fall to 0. The names "NUM"
    // and "pebbles" do not stop cash from being read.
    Command("setPlayerResources", R"({"cash": 100, "NUM": 4, "pebbles": 1})");
    EXPECT_EQ(m_wallet->GetResource(gems), 0);
    Command("updatePlayerResources", R"({"gems": 5})");
    // Two commands have run by now, yet the event may have been raised only once.
    EXPECT_EQ(m_updates, 1);

    EXPECT_TRUE(m_wallet->CanAfford(Cost({{cash, 100}, {gems, 5}})));
    EXPECT_FALSE(m_wallet->CanAfford(Cost({{cash, 100}, {gems, 6}})));
    // The scarcest resource decides: 100 / 30 gives 3 and 5 / 2 gives 2, so 2 can be bought. An
    // item priced at 0 yields 0, whereas a cost without items has no limit and yields INT_MAX.
    EXPECT_EQ(m_wallet->GetQuantityAffordable(Cost({{cash, 30}, {gems, 2}})), 2);
    EXPECT_EQ(m_wallet->GetQuantityAffordable(Cost({{cash, 0}})), 0);
    EXPECT_EQ(m_wallet->GetQuantityAffordable({}), INT_MAX);

    // Spending is not held back by the balance: 5 gems less 7 leaves -2.
    m_wallet->SpendResources(Cost({{cash, 30}, {gems, 7}}), true);
    EXPECT_EQ(m_wallet->GetResource(gems), -2);
    EXPECT_EQ(m_updates, 2);
}

TEST_F(Balances, CashRewardsStopAtTheCapAndCardsAreLeftToTheServer) {
    m_wallet->SetResource(cash, 1'999'999'800, false);
    const auto bundle = KW::DictReader(R"({"bundle": {"items": [{"type": "player", "id": "someone"},
        {"type": "resource", "resource_type": "cash", "num": 500}]}})")
                            .Read<RewardsDefinition>("bundle");
    // The cash is paid although the call returns false, because the bundle also holds a card.
    // 1,999,999,800 + 500 would pass the cap, so it stops at 2,000,000,000; the second try changes
    // nothing and raises no further event.
    EXPECT_FALSE(Player()->TryReward(bundle));
    EXPECT_FALSE(Player()->TryReward(bundle));
    EXPECT_EQ(m_wallet->GetResource(cash), 2'000'000'000);
    EXPECT_EQ(m_updates, 1);
}

TEST_F(Balances, ChangesAreReportedExceptThoseOfALogIn) {
    SetBalances({{"xp", 7}});
    // Entries lacking a type or an amount, and the one whose reason is "login", leave no trace in
    // either log. A negative amount is logged as spent, with its sign dropped and its reason as
    // the item; a positive one is logged as earned, with its reason as the source.
    Push("logResourcesChanged", KW::DictReader(R"({"resources": [{"amount": 5}, {"type": "cash"},
        {"type": "cash", "amount": 50, "reason": "login"},
        {"type": "cash", "amount": -50, "reason": "hat", "balance": 1},
        {"type": "gems", "amount": 50, "reason": "finishQuickMatch", "balance": 60}]})")
                                    .GetHashtable());
    EXPECT_EQ(Value(TakeLogged("currency_spent")), Value(Engine::List{Dictionary{{"currency_type", "cash"},
                                                                                 {"amount", 50},
                                                                                 {"balance", 1},
                                                                                 {"source", "test"},
                                                                                 {"item", "hat"},
                                                                                 {"xp", 7}}}));
    EXPECT_EQ(
        Value(TakeLogged("currency_earned")),
        Value(Engine::List{Dictionary{
            {"currency_type", "gems"}, {"amount", 50}, {"balance", 60}, {"source", "finishQuickMatch"}, {"xp", 7}}}));
}

}  // namespace
}  // namespace Tests
