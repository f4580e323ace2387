/*
 * Checks which plays are offered for a down, which defence answers them and how a chosen play
 * reaches the field. A test changes the configuration, the mods or a play, calls Init where the
 * offer has to be built from them, and then draws with PickRandomPlays. One draw makes two sets,
 * and AlternatePlayOffer switches between them. Errors that a test provokes are collected with
 * TakeErrors, which returns how many there were.
 */
#include <set>

#include "framework/core/ListExtensions.h"
#include "tests/game/match/strategy/LineUpTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using enum eOffensivePlayType;
using Names = std::vector<std::string>;

class PlayManagerTest : public LineUpTest {
protected:
    // The tags replace whatever mods were set before, and Init has to come after them.
    // Configuration that should count is set before this call too.
    void InitWithTags(std::string tags) {
        MatchSetup().m_gameplayMods.m_mods = {{GameplayMods::eModType::standard_play_tags, std::move(tags)}};
        m_plays->Init();
    }

    // Reads one member from the offered plays, in the order of the offer.
    template <class Member>
    auto Offered(Member member) const {
        return KW::ListExtensions::ConvertList(m_plays->OffensivePlays(), member);
    }
};

TEST_F(PlayManagerTest, OffersTwoDifferentSetsThatSuitTheSituation) {
    // The types are listed in the order of the slots. A conversion offers a second short pass
    // where the other downs have a long one.
    const struct {
        bool isConversion, isShortYards;
        std::vector<eOffensivePlayType> types;
    } cases[] = {{false, false, {ShortPass, LongPass, eOffensivePlayType::Run}},
                 {false, true, {ShortPass, LongPass, eOffensivePlayType::Run}},
                 {true, false, {ShortPass, ShortPass, eOffensivePlayType::Run}}};

    m_plays->Init();
    for (const auto& [isConversion, isShortYards, types] : cases) {
        // The draw is random, so one down would prove little.
        for (int down = 0; down < 20; ++down) {
            m_plays->PickRandomPlays(isConversion, isShortYards);
            std::set<std::string> names;
            for (int set = 0; set < 2; ++set, m_plays->AlternatePlayOffer()) {
                ASSERT_EQ(Offered(&OffensivePlay::m_type), types);
                for (size_t i = 0; i < types.size(); ++i) {
                    const OffensivePlay& play = *m_plays->OffensivePlays()[i];
                    names.insert(play.m_name);
                    // A conversion counts as short yards here, whatever the other flag says.
                    EXPECT_TRUE(play.IsCompatible(types[i], isConversion || isShortYards)) << play.m_name;
                    EXPECT_TRUE(HasRole(play.IsRunningPlay ? eRole::rb : eRole::wr | eRole::te,
                                        play.TargetReceiver->m_formation.m_role));
                    EXPECT_EQ(play.IsRunningPlay, types[i] == eOffensivePlayType::Run);
                    EXPECT_TRUE(m_plays->DefensivePlays().at(i));
                }
            }
            // Two sets of three with no name shared give six, so a play that came up in both sets,
            // or twice in one, would show as a smaller number.
            EXPECT_EQ(names.size(), 6);
        }
    }
}

TEST_F(PlayManagerTest, ModsChoosePlaysByTagAndName) {
    // Commas part the groups, and three of the four give a play. No play is both run and long, so
    // that group drops out, while the last one loses its unknown tag and still finds Skylight.
    InitWithTags("crowbar, rollout & long, run&long, nonsense|skylight");
    EXPECT_EQ(TakeErrors("Invalid play tag nonsense"), 1);
    m_plays->PickRandomPlays(false, false);
    EXPECT_EQ(Offered(&OffensivePlay::m_name), (Names{"Crowbar", "High Tide", "Skylight"}));
    EXPECT_FALSE(m_plays->DoAlternatePlaysVary());

    // A group whose only tag is unknown turns into one that stands for all plays, unlike a group
    // that still has a known tag.
    const auto groups = PlayBuckets().ParsePlayTags("run | long,nonsense");
    EXPECT_EQ(groups, (std::vector<PlayBuckets::TagGroup>{{{"run", "long"}, false}, {{"all"}, true}}));
    EXPECT_EQ(TakeErrors("Invalid play tag nonsense"), 1);
}

TEST_F(PlayManagerTest, TheOfferIsNeverEmpty) {
    // These tags match no play at all, so the offer has to fall back on other plays to fill its
    // three slots.
    InitWithTags("run&long");
    EXPECT_EQ(TakeErrors("No play matches"), 1);
    m_plays->PickRandomPlays(false, false);
    EXPECT_EQ(m_plays->OffensivePlays().size(), 3);

    MatchSetup().m_gameplayMods.m_mods.clear();
    // Now the mods are gone but the configuration disables the whole playbook by name, and the
    // draw must still give a first defence to play against.
    Config().m_playSettings.m_disabledOffensivePlays =
        KW::ListExtensions::ConvertList(m_plays->m_offensivePlays, &OffensivePlay::m_name);
    m_plays->RunningPlaysOnly = true;
    m_plays->Init();
    EXPECT_EQ(TakeErrors("is disabled"), 3);
    m_plays->PickRandomPlays(false, false);
    EXPECT_TRUE(m_plays->DefensivePlays().at(0));
}

TEST_F(PlayManagerTest, RunningPlaysOnlyNeverOffersARunTwice) {
    m_plays->RunningPlaysOnly = true;
    m_plays->Init();
    for (const bool isShortYards : {false, true}) {
        m_plays->PickRandomPlays(false, isShortYards);
        std::multiset<std::string> names;
        for (int set = 0; set < 2; ++set, m_plays->AlternatePlayOffer())
            for (const Ref<OffensivePlay>& play : m_plays->OffensivePlays()) {
                EXPECT_EQ(play->m_type, eOffensivePlayType::Run);
                names.insert(play->m_name);
            }
        // The multiset keeps repeats and the set drops them, so equal sizes mean that no run came
        // up twice in either set or across the two.
        EXPECT_EQ(names.size(), std::set(names.begin(), names.end()).size()) << isShortYards;
        // The two sets together may hold fewer than six runs, since a shorter offer is better than
        // a repeated one.
        EXPECT_GE(names.size(), 4) << isShortYards;
    }
}

TEST_F(PlayManagerTest, TheConfigurationDisablesPlaysAndStopRoutesAndPicksTheKickOff) {
    // Crowbar is disabled and yet expected below, because a tag that names a play outweighs the
    // list. The second name belongs to no play.
    Config().m_playSettings.m_disabledOffensivePlays = {"Crowbar", "Unheard Of"};
    Config().m_playSettings.m_allowStopRoutes = false;
    Config().m_newKickoffRules = true;
    InitWithTags("run&crowbar, crowbar, fence posts");
    m_plays->PickRandomPlays(false, false);
    // Two of the three groups lead to Crowbar, but it is offered once, which leaves two plays.
    ASSERT_EQ(Offered(&OffensivePlay::m_name), (Names{"Crowbar", "Fence Posts"}));
    for (const auto& part : m_plays->OffensivePlays()[1]->m_players)
        EXPECT_NE(part->m_routeEnd, eRouteEndBehaviour::Stop);
    EXPECT_EQ(m_plays->DefensiveKickOffPlay->m_name, "Kick Off 2024");

    // A kick-off play chosen by name has to outlive Init, even with the new rules still switched
    // on.
    m_plays->SetKickOffPlays("Kick Off Tutorial", "Kick Off Tutorial");
    m_plays->Init();
    EXPECT_EQ(m_plays->GetDefensivePlay(m_plays->OffensiveKickOffPlay, false)->m_name, "Kick Off Tutorial");
}

TEST_F(PlayManagerTest, RepliesStiffenWithTheOpponentsPowerAndWithHeat) {
    // From the softest reply to the hardest; each gets a list of its own, so the index of the step
    // is the index of the list.
    const Names steps{"Shadow", "Canopy", "Stampede", "Pickpocket", "Brick Wall"};
    const Ref<OffensivePlay> play = m_plays->FindOffensivePlay("Launch Pad");
    for (const std::string& name : steps) play->m_defence.push_back({{name}});
    Config().m_defensivePlayPowerRange = 100;

    // Equal teams without heat meet the middle step, 2. A lead of the full range of 100 adds two
    // steps, and so does a heat of 0.5; a gap of -500 stops at step 0. In the last case -100 takes
    // two steps off and a heat of 0.25 gives one back, which makes 1.
    for (const auto& [powerGap, heat, step] :
         {std::tuple{0, 0.0f, 2}, {100, 0, 4}, {-500, 0, 0}, {0, 0.5f, 4}, {-100, 0.25f, 1}}) {
        MatchSetup().OpponentTeam()->TotalPower = MatchSetup().PlayerTeam()->TotalPower + powerGap;
        play->Heat = heat;
        EXPECT_EQ(m_plays->GetDefensivePlay(play, false)->m_name, steps[step]) << powerGap << " " << heat;
    }
    // The last gap and heat still stand and would give Canopy, so the other answer comes from the
    // difficulty alone.
    MatchSetup().m_difficultyMode = eDifficultyMode::Hard;
    EXPECT_EQ(m_plays->GetDefensivePlay(play, false)->m_name, "Four Corners");
}

TEST_F(PlayManagerTest, APlaysOwnRepliesDoNotRepeat) {
    const Ref<OffensivePlay> play = m_plays->FindOffensivePlay("Crowbar");
    // A single list of two names: when one is on offer against the play, the next reply can only
    // be the other.
    play->m_defence = {{{"Shadow", "Canopy"}}};
    InitWithTags("crowbar");
    for (int down = 0; down < 10; ++down) {
        m_plays->PickRandomPlays(false, false);
        EXPECT_NE(m_plays->GetDefensivePlay(play, false), m_plays->DefensivePlays().at(0));
    }
}

TEST_F(PlayManagerTest, APlayThatItsListsLeaveUnansweredMeetsAStandardDefence) {
    const Ref<OffensivePlay> play = m_plays->FindOffensivePlay("Crowbar");
    // The play has one empty list, then a list with an unknown name, then a filled list followed
    // by an empty one. Teams of equal power meet the second of two lists, so the last case also
    // ends without a reply.
    for (const std::vector<DefencePlayList>& lists :
         {std::vector<DefencePlayList>{{{}}}, {{{"No Such Defence"}}}, {{{"Shadow"}}, {}}}) {
        play->m_defence = lists;
        MatchSetup().OpponentTeam()->TotalPower = MatchSetup().PlayerTeam()->TotalPower;
        const Ref<DefensivePlay> reply = m_plays->GetDefensivePlay(play, false);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(std::ranges::count(m_plays->RandomDefensivePlays, reply));
        EXPECT_EQ(TakeErrors("No defence answers Crowbar"), 1);
    }
}

TEST_F(PlayManagerTest, ApplyingAPlayReplacesTheSideAndSkipsSpotsItCannotFill) {
    m_plays->Init();
    m_plays->PickRandomPlays(false, false);
    LineUp(m_plays->OffensivePlays()[2], m_plays->DefensivePlays()[2]);
    EXPECT_EQ(m_plays->SelectedPlayIndex, 2);

    const Ref<OffensivePlay> play = m_plays->FindOffensivePlay("Crosswalk");
    // One receiver's spot is switched off and the team loses its tight ends, so two of the nine
    // spots stay empty. Only the missing tight end is reported as an error.
    KW::ListExtensions::FirstOrDefault(play->m_players, &OffensivePlayerPlay::PositionName, "wr_0")->Disabled = true;
    MatchSetup().PlayerTeam()->RemovePlayers({eRole::te});
    LineUp("Crosswalk", "Canopy");
    EXPECT_EQ(TakeErrors("Failed to allocate player for role te"), 1);
    EXPECT_EQ(m_offence.size(), 7);
    // Seven attackers and nine defenders; a higher count would mean that players of the first
    // line-up were still on the field.
    EXPECT_EQ(m_parent->GetComponentsInChildren<Player>().size(), 16);
    // Names are numbered by who is fielded and not by spot, so the first receiver is wr-0 although
    // he fills wr_1.
    EXPECT_EQ(Find("wr-0")->OffensivePlay->PositionName, "wr_1");
}

TEST_F(PlayManagerTest, CoverDifficultiesGoToTheFocusReceiverAndThenByWeight) {
    Config().m_coverSettings.m_assignedDifficulty = true;
    Config().m_coverSettings.m_angleRouteDifficulty.m_distanceDifficulty = Curve::Linear(0, 0, 1, 10);
    // The tight end has the weight, and wr_2 has none but limits his difficulty to between 0.2 and
    // 0.6.
    Config().m_playSettings.m_playDetails = {{"Crosswalk", {{"te_0", 5}, {"wr_2", 0, 0.2f, 0.6f}}}};
    MatchSetup().m_coverDifficulties = {1.5f, 0.3f};
    m_plays->OverrideFocusReceiver = "wr_2";
    LineUp("Crosswalk", "Canopy");

    // The focus receiver takes the first difficulty despite his weight of 0. The raw 1.5 is cut to
    // his limit of 0.6, and the curve from 0 to 10 turns that into 6 metres. The second difficulty
    // goes to the tight end by weight, and nothing is left for wr-0.
    const CoverDifficultySettings focus = Tests::Required(Find("wr-2")->CoverDifficulty, "wr-2's cover");
    EXPECT_FLOAT_EQ(focus.m_rawDificulty, 1.5f);
    EXPECT_FLOAT_EQ(focus.m_normalisedDifficulty, 0.6f);
    EXPECT_NEAR(focus.m_distance, 6, 0.001f);
    EXPECT_FLOAT_EQ(Tests::Required(Find("te-0")->CoverDifficulty, "te-0's cover").m_normalisedDifficulty, 0.3f);
    EXPECT_FALSE(Find("wr-0")->CoverDifficulty);
}

}  // namespace
}  // namespace Tests
