/*
 * Feeds JSON, generated teams and single tutorial players into the current match setup and checks
 * what its accessors then report: mode settings, rosters, player allocation, throw spread, run
 * prediction, tuning data and stadium look-ups. The fixture starts a quick match before a test
 * body runs, and its helpers write to the same setup object the assertions read. Errors that a
 * test provokes on purpose are collected with TakeErrors and compared with an exact count.
 */
#include "game/matchsetup/InGameModeSetup.h"

#include "game/config/match/GameplayParams.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/support/model/ModelTest.h"

namespace {

using namespace Brim;
using eTeam = BrimStructure::eTeam;
using testing::ElementsAre;

// GoogleTest builds a new fixture object per test, so InitMatch runs again before every body. The
// setup reference is bound before the constructor body, which is why InitMatch can already be
// called through it.
class MatchSetupTest : public Tests::GameDataTest {
protected:
    MatchSetupTest() { setup.InitMatch(eGameMode::QUICKMATCH, eTeam::hive, eTeam::harts, "Them", "Us", 700, 0, false); }

    void ReadMode(std::string_view json) {
        KW::DictReader reader(json);
        setup.Serialise(reader);
    }
    void ReadTeams(std::string_view json) {
        KW::DictReader reader(json);
        setup.SerialiseTeams(reader);
    }
    // A successful call takes the player out of the pool until UnallocatePlayers, so the order of
    // calls matters. A null result becomes "nobody", which lets one table of strings cover success
    // and failure.
    std::string Allocate(eRole role) {
        const auto player = setup.AllocatePlayer(role, true, true);
        return player ? player->m_position : "nobody";
    }

    InGameModeSetup& setup = InGameModeSetup::Current();
};

TEST_F(MatchSetupTest, ReadsAModeAndForgetsItForTheNext) {
    // Three values compete for the script id: game_script and two script_name mods. The value of
    // the second mod is the one expected to stand.
    ReadMode(R"({"mode": "EVENT", "gameplay_config": "test", "game_script": "other", "is_pvp": true,
        "camera": {"intro_event": "Flyover"}, "stadium": {"scene": "Dome"}, "difficulty": {"interceptions": false},
        "gameplay_mods": {"mods": [{"type": "script_name", "value": "first"}, {"type": "script_name", "value": "pvp_2"},
                                   {"type": "ingame_intro_message", "value": "[auto]"}]}})");
    EXPECT_EQ(setup.GameScriptId, "pvp_2");
    EXPECT_EQ(setup.GameplayConfig->m_id, "test");
    EXPECT_FALSE(setup.EnableInterceptions());
    EXPECT_THAT(setup.PreMatchEvents,
                ElementsAre(ePreMatchEvent::Intro, ePreMatchEvent::PreMatchDialog, ePreMatchEvent::PvpDialog));

    // The same setup object is used again, and the second JSON leaves out nearly everything, so a
    // value surviving from the event would show up below. Its unknown config must be reported once
    // and replaced by "default".
    setup.InitMatch(eGameMode::QUICKMATCH);
    ReadMode(R"({"gameplay_config": "missing"})");
    EXPECT_EQ(TakeErrors("Failed to find gameplay config missing"), 1);
    EXPECT_EQ(setup.GameplayConfig->m_id, "default");
    EXPECT_EQ(setup.GameScriptId, "default");
    EXPECT_EQ(setup.m_stadiumSetup.m_scene, "Stadium_ThirdTier");
    EXPECT_TRUE(setup.EnableInterceptions());
    EXPECT_FALSE(setup.IsPvp);
    EXPECT_TRUE(setup.PreMatchEvents.empty());
}

TEST_F(MatchSetupTest, ReadsTheTeamsAsThePlayerSeesThem) {
    // The two defs become players, while k_0 has a gameplay entry but no def. The linebacker has
    // no gameplay entry, so its run speed is the config's value at 0.5; the receiver's 12 is taken
    // as given, and its level of 999 must come out lower.
    ReadTeams(R"({"is_player_home": true, "opponent": {"team_power": 900}, "player": {"team_power": 800,
        "defs": {"wr_1": {"first_name": "Al", "last_name": "Oakes", "rarity": "rare", "level": 999},
                 "mlb_0": {"def_id": "shadow_lb"}},
        "gameplay": {"wr_1": {"run_speed": 12}, "k_0": {}}}})");
    EXPECT_EQ(std::tie(setup.HomeName, setup.HomeTeam, setup.HomePower, setup.AwayPower),
              std::tuple("Us", eTeam::harts, 800, 900));
    EXPECT_FALSE(setup.PlayerChoosesCoinToss);
    EXPECT_FALSE(setup.AreTeamsPopulated());

    // The sign and the flag change together here: 1 with false finds the linebacker, and -2 with
    // true finds the receiver, whose index is the positive 2.
    const auto linebacker = setup.GetPlayer(1, false);
    const auto receiver = setup.GetPlayer(-2, true);
    EXPECT_EQ(linebacker->m_role, eRole::lb);
    EXPECT_TRUE(linebacker->IsShadowPlayer);
    EXPECT_EQ(linebacker->RunSpeed(), setup.GameplayConfig->GetValueLerp(eStat::RunSpeed, 0.5f));
    EXPECT_EQ(receiver->m_name, "Al Oakes");
    EXPECT_EQ(receiver->RunSpeed(), 12);
    EXPECT_LT(receiver->m_level, 999);
    EXPECT_EQ(setup.GetPlayerIndex(receiver), 2);
    EXPECT_FALSE(setup.GetPlayer(3, false));
}

TEST_F(MatchSetupTest, AllocatesSubstitutesOnceARoleRunsOut) {
    setup.GenerateTeam(true, 0.5f, false);
    setup.GenerateTeam(false, 1, false);
    EXPECT_TRUE(setup.AreTeamsPopulated());
    // Replacing a group must leave nobody out of the order, and nobody in it who has gone.
    setup.GenerateTeam(InGameModeSetup::LINESMEN, true, 1, 0.2f, false);

    using enum eRole;
    for (const auto& [role, expected] : {std::pair{ol, "ol_0"},
                                         {ol, "ol_1"},
                                         {ol, "ol_2"},
                                         {ol, "de_0"},
                                         {h, "qb_0"},
                                         {h, "rb_0"},
                                         {kr, "wr_0"},
                                         {fs, "fs_0"},
                                         {fs, "ss_0"},
                                         {fs, "nobody"},
                                         {qb, "nobody"}})
        EXPECT_EQ(Allocate(role), expected);
    EXPECT_EQ(TakeErrors("Failed to allocate player for role qb True"), 1);

    // Releasing the side makes qb_0 available again, although it had been handed out for another
    // role.
    setup.UnallocatePlayers(true);
    EXPECT_EQ(Allocate(qb), "qb_0");
}

TEST_F(MatchSetupTest, PassesSpreadMoreWithDistance) {
    const auto passer = setup.AddTutorialPlayer(
        true, eRole::qb, 1, 0.5f,
        {{eStat::ThrowDistance, 40}, {eStat::ShortPassAccuracy, 10}, {eStat::LongPassAccuracy, 18}});
    // The first entry spells out std::tuple because the braced ones cannot supply a type for
    // deduction. At length 50, beyond the throw distance of 40, the spread equals the long
    // accuracy of 18. At length 30 it is 13, not the 14 halfway between 10 and 18, so the spread
    // is not a plain blend by the lerp.
    for (const auto& [pass, spread, lerp] :
         {std::tuple{Engine::Vector3(8, 0, 0), 3.0f, 0.0f}, {{0, 0, 30}, 13, 0.5f}, {{0, 0, 50}, 18, 1}}) {
        // Starting at -1, outside the expected 0 to 1, proves that the call writes its output
        // argument.
        float lerpToLongPass = -1;
        EXPECT_FLOAT_EQ(passer->GetThrowSpread(pass, lerpToLongPass), spread);
        EXPECT_FLOAT_EQ(lerpToLongPass, lerp);
    }
}

TEST_F(MatchSetupTest, PredictsRuns) {
    const auto runner =
        setup.AddTutorialPlayer(true, eRole::wr, 1, 0.5f, {{eStat::RunSpeed, 8}, {eStat::RunningPhaseSpeed, 9}});
    // Five seconds at the full speed of 8 would cover 40. Starting from 0 the runner must first
    // accelerate, so the result has to stay below that.
    const float distance = runner->GetDistanceAfterTime(0, 5, false);
    EXPECT_THAT(distance, testing::AllOf(testing::Gt(30), testing::Lt(40)));
    // Time after distance is the inverse of distance after time, so feeding the distance back must
    // return about 5.
    EXPECT_NEAR(runner->GetTimeAfterDistance(0, distance, false), 5, 0.01);
    EXPECT_GT(runner->GetDistanceAfterTime(0, 5, true), distance);
    EXPECT_GT(runner->GetDistanceAfterTime(7, 5, false), distance);

    // Without acceleration a standing runner never covers the distance, and the largest float
    // stands for that.
    const auto statue = setup.AddTutorialPlayer(true, eRole::wr, 1, 0.5f, {{eStat::Acceleration, 0}});
    EXPECT_EQ(statue->GetTimeAfterDistance(0, 1, false), std::numeric_limits<float>::max());
}

/// A curve without points is written as an empty object.
void FindEmptyObjects(const Engine::Dictionary& group, std::vector<std::string>& keys) {
    // Keys are appended without their path, so the caller must pass an empty vector. Values that
    // are not dictionaries, lists included, are not searched.
    for (const auto& [key, value] : group) {
        if (!value.IsDictionary()) continue;
        if (value.AsDictionary().begin() == value.AsDictionary().end()) keys.push_back(key);
        FindEmptyObjects(value.AsDictionary(), keys);
    }
}

TEST_F(MatchSetupTest, BuiltInTuningsHaveEveryRangeAndCurve) {
    for (const auto& config : GameplayParams::Instance()->m_configurations) {
        // Zero is the low end of the range, so a stat with no lower value set would fail here.
        for (const eStat stat : Engine::EnumValues<eStat>())
            EXPECT_GT(config->GetValueLerp(stat, 0), 0) << StatKey(stat);
        std::vector<std::string> empty;
        FindEmptyObjects(KW::DictSerialiser::GenericWrite(config).AsDictionary(), empty);
        // ElementsAre matches the whole vector, so a second empty object anywhere in the nested
        // dictionaries fails the test too.
        EXPECT_THAT(empty, ElementsAre("stat_mappings"));
    }
}

TEST_F(MatchSetupTest, StadiumLookUpsFallBack) {
    SetGameData("stadium", R"({"modular_scenes": [{"scenes": ["a", "b"]}],
        "stadium_metadata": [{"scenes": ["Dome"], "is_indoor": true, "blocked_touchdown_animations": ["Rocket"]},
                             {"scenes": ["Stadium_ThirdTier"], "blocked_touchdown_animations": ["Rocket"]}]})");
    const auto params = StadiumParams::Instance();
    EXPECT_EQ(params->GetModularScene(0, 1), "b");
    // Index 7 is past the two scenes and falls back to the first, "a". Group 1 does not exist and
    // yields an empty name. These two misses account for the two errors.
    EXPECT_EQ(params->GetModularScene(0, 7), "a");
    EXPECT_EQ(params->GetModularScene(1, 0), "");
    EXPECT_EQ(TakeErrors("does not exist"), 2);

    // Both metadata entries block "Rocket", yet the list stays empty until the scene is "Dome",
    // the entry marked as indoor.
    EXPECT_TRUE(params->GetBlockedAnimationsForCurrentStadium().empty());
    setup.m_stadiumSetup.m_scene = "Dome";
    EXPECT_THAT(params->GetBlockedAnimationsForCurrentStadium(), ElementsAre("Rocket"));
}

}  // namespace
