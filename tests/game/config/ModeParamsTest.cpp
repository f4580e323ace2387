/*
 * Tests the tables behind the campaign, arena, stadium, league, schedule and event modes. Some
 * tests read the tables as the fixture supplies them and check that the ids and text keys in them
 * resolve. Others replace one named table through SetGameData with a few lines of JSON and then
 * fetch the definition from Instance(), so the replacement has to come first. The remaining ones
 * fill in definitions by hand. Where a call is expected to raise an assertion, the test collects
 * it afterwards with TakeAssertions and checks the count.
 */
#include "engine/core/Json.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/events/EventDefinition.h"
#include "game/config/modes/CampaignArenaParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/config/modes/ScheduleParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/config/rewards/RewardParams.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
namespace Localization = KW::Frontend::Localization;

using ModeParams = GameDataTest;

// Parses the expected JSON into the same kind of value that an export holds, so that the two are
// compared as trees and not as text.
Value Tree(std::string_view json) { return KW::DictReader(json).GetHashtable(); }

TEST_F(ModeParams, BuiltInEntriesNameBundlesAndTextsThatExist) {
    Spawn<KW::Frontend::LocalizationInit>();
    // EXPECT lets the loop go on after a failure, and the streamed id tells which entry broke, so
    // one run lists all the bad ones.
    for (const auto& rung : CampaignParams::Instance()->m_difficulties)
        EXPECT_TRUE(RewardParams::Instance()->GetDefinition(rung.m_levelUpRewardsId)) << rung.m_levelUpRewardsId;
    for (const auto& arena : CampaignArenaParams::Instance()->m_arenas)
        EXPECT_TRUE(Localization::Exists("TEXT_ArenaName_" + arena.m_id)) << arena.m_id;
    for (const auto& stadium : StadiumsModeParams::Instance()->m_stadiums)
        EXPECT_TRUE(Localization::Exists(stadium.m_name)) << stadium.m_name;

    const auto& tiers = TieredLeagueParams::Instance()->m_seasonRewards.m_tiers;
    // With no tiers the loop below would not run and the test would pass without checking
    // anything.
    ASSERT_FALSE(tiers.empty());
    for (const auto& tier : tiers) {
        // The last tier is recognised by its address, so the loop variable has to stay a
        // reference: a copy would never equal the last element. That tier has nowhere to promote
        // to and must have no promotion bundle, while the others must have one.
        EXPECT_EQ(bool(tier.GetPromotionRewardsDefinition()), &tier != &tiers.back());
        EXPECT_TRUE(tier.GetLeagueRewardsDefinition(19, 0));
        EXPECT_TRUE(Localization::Exists(fmt::format("TEXT_TieredLeagueName_{}", tier.Index)));
    }
}

TEST_F(ModeParams, ACampaignArenaComesBeforeAProgramsAndListsEachCurrencyOnce) {
    // The id "a" stands in both tables, but only the entry under "arenas" has costs. The
    // currencies found below therefore show which of the two was returned.
    SetGameData("campaign_arenas", R"({
        "arenas": {"a": {"id": "a", "cost": {"cash": 1, "gems": 1}, "ticket_cost": {"gems": 1, "token": 1}}},
        "program_arenas": {"a": {"id": "a"}, "b": {"id": "b"}}})");
    const auto params = CampaignArenaParams::Instance();

    // The list starts with gems, which both the cost and the ticket cost name again. Only
    // currencies not yet present are appended: cash from the cost, then token from the ticket
    // cost.
    std::vector currencies{eResourceType::gems};
    params->GetArenaDefinition("a")->AddCostCurrencies(currencies);
    EXPECT_EQ(currencies, (std::vector{eResourceType::gems, eResourceType::cash, eResourceType::token}));
    // "b" is only among the program arenas, so the lookup has to go on to that table. "c" is in
    // neither, which gives null and one assertion.
    EXPECT_TRUE(params->GetArenaDefinition("b"));
    EXPECT_FALSE(params->GetArenaDefinition("c"));
    EXPECT_EQ(TakeAssertions("Failed to find arena definition for c"), 1);
}

TEST_F(ModeParams, AStadiumNamesItsOwnPacksAndListsItsRules) {
    SetGameData("stadiums_mode", R"({"stadiums": [{"id": "s2", "rule_strings": ["a", "b", "c"], "rule_icons": ["i", ""],
        "win_rewards": {"items": [{"type": "pack", "id": "crate_gold"}, {"type": "pack", "id": "plain"},
                                  {"type": "crate", "id": "crate_gold"}]}}]})");
    const auto& stadium = *StadiumsModeParams::Instance()->GetStadiumsModeDefinition("s2");

    // In a pack's id the leading "crate" gives way to the stadium's id, so "crate_gold" becomes
    // "s2_gold". A pack without that prefix keeps its id, and so does an item of another type even
    // when its id reads the same.
    EXPECT_EQ(stadium.m_winRewards.m_items.at(0).m_id, "s2_gold");
    EXPECT_EQ(stadium.m_winRewards.m_items.at(1).m_id, "plain");
    EXPECT_EQ(stadium.m_winRewards.m_items.at(2).m_id, "crate_gold");
    // The icons are matched to the rules by position, and their list may be shorter. The third
    // rule has no entry there, so it is written with has_icon false and without an icon key.
    EXPECT_EQ(
        Json::Write(stadium.GenerateRulesList()),
        R"([{"text":"a","has_icon":true,"icon":"i"},{"text":"b","has_icon":false},{"text":"c","has_icon":false}])");
}

TEST_F(ModeParams, ALeagueTierPaysNothingForAPlaceOutsideItsTable) {
    SetGameData("tieredleague", R"({"season_rewards": {"tiers": [{}, {"league_rewards": {"tiers": [{"rank": 2}]}}]}})");
    const auto params = TieredLeagueParams::Instance();

    // The first tier has no league table at all, so no place in it can be paid.
    EXPECT_FALSE(params->GetRewardTier(0).GetLeagueRewardsDefinition(0, 10));
    // A row's rank is the last place it covers: with a single row of rank 2, place 2 is paid and
    // place 3 is not.
    EXPECT_TRUE(params->GetRewardTier(1).GetLeagueRewardsDefinition(2, 0));
    EXPECT_FALSE(params->GetRewardTier(1).GetLeagueRewardsDefinition(3, 10));
}

TEST_F(ModeParams, TheScheduleExportsItsAuthoredJobsWhateverItReads) {
    const auto schedule = Spawn<ScheduleParams>();
    const auto survey = Make<InboxJobScheduledJobDefinition>();
    survey->m_type = "inbox_survey";
    survey->m_rewards = {{eResourceType::gems, 5}};
    survey->m_rewardReason = "thanks";
    const auto notice = Make<InboxJobScheduledJobDefinition>();
    notice->m_rewardReason = "stray";
    const auto simple = Make<SimpleScheduledJobDefinition>();
    simple->m_jobId = "simple";
    simple->m_id = "window";
    simple->m_startTime = 100;
    simple->m_duration = 60;
    simple->m_settings = {{"region", "north"}};
    // The lists are filled in another order than they are exported in. The export puts simple jobs
    // first, then inbox jobs, then event jobs, and the indices below rely on that.
    schedule->m_eventJobs = {Make<EventScheduledJobDefinition>()};
    schedule->m_inboxJobs = {survey, notice};
    schedule->m_simpleJobs = {simple};
    // Reading an empty job list must leave the three authored lists as they are.
    schedule->ReadGameData({{"jobs", List()}});

    const List jobs = schedule->WriteGameData().At("jobs").AsList();
    ASSERT_EQ(jobs.Count(), 4);
    // Each exported job wraps its content in "data". Inbox jobs hold a second "data" inside it,
    // next to their rewards.
    const auto dataOf = [&](int job) { return jobs.At(job).AsDictionary().At("data").AsDictionary(); };
    EXPECT_EQ(jobs.At(0).AsDictionary().At("id"), "simple");
    // The job's settings are laid flat beside the window's own fields, so "region" becomes a
    // sibling of "start_time". The job id stays outside, in the wrapper.
    EXPECT_EQ(dataOf(0), Tree(R"({"id": "window", "start_time": 100, "duration": 60, "region": "north"})"));
    EXPECT_TRUE(dataOf(1).At("data").AsDictionary().Has("survey_id"));
    // The reason is written into the rewards themselves, as one more key beside the amounts.
    EXPECT_EQ(dataOf(1).At("rewards"), Tree(R"({"gems": 5, "reason": "thanks"})"));
    EXPECT_FALSE(dataOf(2).At("data").AsDictionary().Has("survey_id"));
    // The notice has a reason but no rewards. Its reason is dropped from the export and reported
    // by the one assertion collected at the end.
    EXPECT_EQ(dataOf(2).At("rewards"), Tree("{}"));
    EXPECT_TRUE(dataOf(3).Has("def_id"));
    EXPECT_EQ(TakeAssertions("Reward reason without rewards"), 1);
}

TEST_F(ModeParams, AnEventTypeKeepsTheNamesOfUnknownScreenComponents) {
    // The entry's key "x" differs from its id "pvp" on purpose: the lookup goes by the id.
    SetGameData("events", R"({"event_types": {"x": {"id": "pvp", "screen_components": ["win_loss_points", "odd"]}}})");
    const auto& type = *EventParams::Instance()->GetEventTypeDefinition("pvp");

    using enum EventParams::eScreenComponents;
    // A name outside the enum still takes its place in the list, as invalid, so both lists keep
    // the same indices and the original name can be read at the same position.
    EXPECT_EQ(type.m_screenComponents, (std::vector{win_loss_points, invalid}));
    EXPECT_EQ(type.ScreenComponents().at(1), "odd");
    EXPECT_FALSE(EventParams::Instance()->GetEventTypeDefinition("league"));
}

TEST_F(ModeParams, AnEventsNameIsCutToLeaveRoomForItsDifficulty) {
    Localization::Set("en", Dictionary{{"cup", "Gridiron <b>Cup</b>"}, {"TEXT_EventDifficulty_2", "Pro"}}, false);
    EventParams::EventDefinition event;
    event.m_name = "cup";
    event.m_difficulty = 2;

    // Without its tags the name has 12 characters and the suffix " - Pro" has 6, so 18 fit under a
    // limit of 19, and -1 means no limit. At 15 the name keeps five letters: 5 + 3 dots + 6 = 14.
    // At 3 the dots and the suffix remain although they exceed the limit, since the suffix is not
    // cut.
    for (auto [limit, name] :
         {std::pair{-1, "Gridiron Cup - Pro"}, {19, "Gridiron Cup - Pro"}, {15, "Gridi... - Pro"}, {3, "... - Pro"}})
        EXPECT_EQ(event.GetFormattedName(true, limit), name);
    event.m_difficulty = -1;
    // Without a difficulty, and with false as the first argument, the name comes back uncut and
    // with its tags, although the limit is 3.
    EXPECT_EQ(event.GetFormattedName(false, 3), "Gridiron <b>Cup</b>");
}

TEST_F(ModeParams, ABonusGoesToTheFirstCardsThatEarnItStrongestFirst) {
    // The filter is JSON inside a JSON string, hence the escaped quotes. Its AND has no
    // conditions, so every card passes.
    const auto bonus = KW::DictSerialiser::GenericRead<EventParams::EventDefinition::RosterWinBonus>(
        Tree(R"({"id": "b", "max_players": 2, "filter": "{\"AND\": []}"})"));
    EventParams::EventDefinition::RosterWinBonus::Cards cards;
    for (const auto& [id, power] : {std::pair{"a", 50}, {"b", 90}, {"c", 99}}) {
        cards.push_back(Make<BrimPlayerItem>());
        cards.back()->m_id = id;
        cards.back()->TotalPower = power;
    }
    // The places are given out in card order before strength counts: "a" and "b" take both, and
    // "c" is left out although its 99 is the highest. Only then are the chosen ones sorted by
    // power, 90 before 50.
    EXPECT_EQ(bonus.GetActiveBonusPlayersIds(cards), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(bonus.GetNumActiveBonuses(cards), 2);
    EXPECT_TRUE(bonus.IsFulfilled(cards));
    // One card fills only one of the two places, which is not enough.
    EXPECT_FALSE(bonus.IsFulfilled({cards[2]}));
}

TEST_F(ModeParams, ARequirementsTextNamesItsScopeWhenThereIsOne) {
    Localization::Set("en", Dictionary{{"P_legendary_inventory", "x"}}, false);
    EventParams::EntryRequirement requirement;
    requirement.m_tag = "legendary";
    requirement.m_scope = EventParams::EntryRequirement::eScope::inventory;
    // The result is the key and not its text "x". Only the inventory key has a text here; for the
    // team scope there is none, and the key ends at the tag.
    EXPECT_EQ(requirement.GetEntryRequirementString("P_"), "P_legendary_inventory");
    requirement.m_scope = EventParams::EntryRequirement::eScope::team;
    EXPECT_EQ(requirement.GetEntryRequirementString("P_"), "P_legendary");
}

TEST_F(ModeParams, AnEventsMatchesTakeItsModsInTurn) {
    EventParams::EventDefinition event;
    // An event without mods has to answer with nothing, since there is no list to take a turn in.
    EXPECT_FALSE(event.GetGameplayModsFullString(7));

    event.m_gameplayMods.resize(3);
    // The match number wraps around the list: 7 modulo 3 is 1, the second mod.
    EXPECT_EQ(event.GetNextGameplayMod(7), &event.m_gameplayMods[1]);
}

}  // namespace
}  // namespace Tests
