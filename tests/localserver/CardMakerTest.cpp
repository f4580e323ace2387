#include "localserver/cards/CardMaker.h"

#include "engine/core/Random.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

using CardMaker = Tests::GameDataTest;

TEST_F(CardMaker, ACardArrivesWithThePowerOfItsLevel) {
    const auto card = KW::DictSerialiser::GenericRead<Engine::Ref<BrimPlayerItem>>(MakeCard("hive_star_epic", "7", 99));
    EXPECT_EQ(card->ID(), "7");
    EXPECT_EQ(card->m_level, 14);
    EXPECT_EQ(card->TotalPower, card->MaxPower());
    EXPECT_FALSE(FindDefinition("hive_star_epic")->Data.Has("level"));
    EXPECT_ANY_THROW(MakeCard("unknown", "8"));
}

TEST_F(CardMaker, NeverPicksAShadowPlayer) {
    Engine::Random random;
    EXPECT_ANY_THROW(PickDefinition(random, [](const BrimItem& card) { return card.m_defId == "shadow_qb"; }));
}

TEST_F(CardMaker, EveryClubFillsALineup) {
    for (const BrimStructure::Team& team : BrimStructure::Teams()) {
        const auto club = KW::DictSerialiser::GenericRead<Engine::Ref<BrimTeamDefinition>>(
            ClubDefinition(static_cast<BrimStructure::eTeam>(team.TeamId)));
        EXPECT_EQ(club->Lineup().size(), BrimTeamDefinition::ALL_POSITIONS.size());
    }
}

}  // namespace
}  // namespace Brim::LocalServer
