/*
 * Checks how the bonus slots of an event are built from a lineup, the cards that count now and
 * those that could count, and how a slot's power is read. The slot tests turn the result into a
 * short string, so one comparison covers the number, order and state of the slots. The power test
 * passes hand-made dictionaries instead.
 */
#include "game/ui/modes/events/EventBonusSlots.h"

#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

using Cards = TeamLineup::Cards;

class BonusSlots : public Tests::RosterTest {
protected:
    /// The slots as letters: O occupied (with its card's id), A available, U unavailable.
    std::string Slots(int maxPlayers, const Cards& active, const Cards& potential) const {
        std::string text;
        for (const BonusSlot& slot : BuildBonusSlots(maxPlayers, m_lineup, active, potential)) {
            if (!text.empty()) text += ' ';
            text += slot.State == eBonusSlotState::Occupied    ? "O:" + slot.Card->ID()
                    : slot.State == eBonusSlotState::Available ? "A"
                                                               : "U";
        }
        return text;
    }

    // BuildBonusSlots reads this lineup as well as the two card lists, so positions are set before
    // Slots is called.
    TeamLineup m_lineup{"event_cup", "me"};
};

TEST_F(BonusSlots, HoldTheCountingCardsThenOnePlaceForEachOtherPlayerWhoCouldCount) {
    const auto a = AddCard("a", "WR", 90);
    const auto b = AddCard("b", "WR", 85);
    m_lineup.SetPosition(eRole::wr, 0, "a");
    m_lineup.SetPosition(eRole::wr, 1, "b");
    const Cards others{AddCard("c", "RB", 88), AddCard("d", "QB", 86), AddCard("e", "TE", 84), AddCard("f", "CB", 82)};
    Cards potential{a, b};
    potential.insert(potential.end(), others.begin(), others.end());

    // Two of five places are occupied, and four other players could fill the remaining three, so
    // all three are available. With one other player, as next, one is available and two are not.
    EXPECT_EQ(Slots(5, {a, b}, potential), "O:a O:b A A A");
    EXPECT_EQ(Slots(5, {a, b}, {a, b, others[0]}), "O:a O:b A U U");
    EXPECT_EQ(Slots(2, {}, potential), "A A") << "no more places than the bonus counts";
    EXPECT_EQ(Slots(3, {}, {}), "U U U");
}

TEST_F(BonusSlots, CountAPlayerOnceAndSkipRolesThatCountingCardsFillAlready) {
    const auto kicker = AddCard("k", "K", 90);
    m_lineup.SetPosition(eRole::k, 0, "k");
    // A second copy of one player, and a kicker with no free kicker's position left to take.
    const auto rb = AddCard("rb", "RB", 88);
    // Sharing the def_id "rb" makes this the same player as the card above, despite its own id.
    const auto copy = AddCard("rb-copy", "RB", 80, {{"def_id", "rb"}});
    const auto otherKicker = AddCard("k2", "K", 85);

    // Of the three places after the kicker, rb and its copy open one between them and the second
    // kicker opens none, which leaves two unavailable.
    EXPECT_EQ(Slots(4, {kicker}, {kicker, rb, copy, otherKicker}), "O:k A U U");
}

TEST_F(BonusSlots, GiveThePowerOfTheirCardAndNoneWithoutOne) {
    const auto card = AddCard("a", "WR", 90);
    card->TotalPower = 93;
    EXPECT_EQ(GetPlayerPower(Engine::Dictionary{{"state", eBonusSlotState::Occupied}, {"player_item", card}}), 93);
    // A slot without a card, or a value that is no slot at all, gives 0.
    EXPECT_EQ(GetPlayerPower(Engine::Dictionary{{"state", eBonusSlotState::Available}}), 0);
    EXPECT_EQ(GetPlayerPower(Engine::Value()), 0);
}

}  // namespace
}  // namespace Brim
