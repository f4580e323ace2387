/*
 * Checks the rules behind the clan, inbox, settings and gamer card screens. The plain tests call
 * ordering, wording and link functions directly with fixed data and need no client. The fixtures
 * are aliases of ClientTest that only give the groups their names: they fill small rows built from
 * XML, or open real dialogs against the test server, and read back what is shown. Several tests
 * fill the same row or dialog twice, because what the first filling leaves behind is the thing
 * under test.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/socket/ChatRoom.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRecords.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/ui/shell/widgets/SettingsDialogGroup.h"
#include "game/ui/social/InboxScreen.h"
#include "game/ui/social/clans/ClanChatWidgets.h"
#include "game/ui/social/clans/ClanDisplay.h"
#include "game/ui/social/clans/ClanJoining.h"
#include "game/ui/social/clans/ClanLeaguePage.h"
#include "game/ui/social/clans/GamerCardDialog.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using Brim::ClanMemberListWidget;
using Brim::SettingsDialogGroup;
using KW::Server::ClanMember;
using KW::Server::eJoinClanResult;

// A fixed present, in seconds, handed to the comparison so that the order never depends on the
// real clock.
constexpr double kNow = 1'000'000;
constexpr double kDay = 86400;

// Builds a member last updated updatedAgo seconds before kNow, who counts as away once
// inactiveAfter seconds have passed since. With 2 * kDay the time stamp is 1,000,000 - 172,800 =
// 827,200, which is past the default limit of one day.
Ref<ClanMember> Member(const std::string& id, int score, int power, double updatedAgo, double inactiveAfter = kDay) {
    const auto member = Make<ClanMember>();
    member->m_playerId = id;
    member->m_score = score;
    member->m_teamPower = power;
    member->m_updatedTs = kNow - updatedAgo;
    member->m_inactiveTs = inactiveAfter;
    return member;
}

// Takes the list by value, so the caller's order is untouched. The sort is stable: members that
// compare as equal keep the order they were given in, and the expected lists stay exact.
std::vector<std::string> Sorted(std::vector<Ref<ClanMember>> members) {
    std::ranges::stable_sort(
        members, [](const auto& a, const auto& b) { return ClanMemberListWidget::CompareMembers(*a, *b, kNow); });
    std::vector<std::string> ids;
    for (const auto& member : members) ids.push_back(member->m_playerId);
    return ids;
}

TEST(ClanMembers, ActiveOnesLeadByScoreThenPowerAndTheAwayFollowMostRecentFirst) {
    // The scores of 900 and 800 do not help the two who are away; they come last, two days before
    // five. Among the active, 90 leads, the tie at 50 goes to power 2000 over 1000, and "low"
    // stays behind with 10 in spite of its power of 3000.
    const std::vector<std::string> order = Sorted(
        {Member("away-long", 900, 5000, 5 * kDay), Member("low", 10, 3000, 60), Member("away", 800, 100, 2 * kDay),
         Member("tied-weak", 50, 1000, 60), Member("top", 90, 500, 60), Member("tied-strong", 50, 2000, 60)});
    EXPECT_EQ(order, (std::vector<std::string>{"top", "tied-strong", "tied-weak", "low", "away", "away-long"}));
}

TEST(ClanMembers, OneNeverUpdatedOrWithoutALimitCountsAsActive) {
    // "never" gets the time stamp kNow - kNow = 0, which stands for no update at all rather than
    // one long ago. "unlimited" is nine days old, but its limit of -1 switches the check off. Both
    // are active, so scores 2 and 1 come before the 100 of the one away.
    const std::vector<std::string> order = Sorted(
        {Member("away", 100, 0, 2 * kDay), Member("never", 1, 0, kNow), Member("unlimited", 2, 0, 9 * kDay, -1)});
    EXPECT_EQ(order, (std::vector<std::string>{"unlimited", "never", "away"}));
}

TEST(ClanJoining, AReplyThatSaysNothingKnownIsARefusalAndTheRestAsTheScreenShowsThem) {
    const struct {
        eJoinClanResult result;
        // Makes a difference for INVALID_JOIN, which is silent without it. UNKNOWN is given the
        // same sentence even when this is false.
        bool explainInvalidJoin;
        // Empty when there is no refusal to tell. The ids do not follow the enum's names
        // throughout, as TOO_MANY_PLAYERS shows, so they are spelled out here.
        std::string sentence;
    } cases[] = {
        {eJoinClanResult::SUCCESS, true, ""},
        {eJoinClanResult::ALREADY_IN_CLAN, true, ""},
        {eJoinClanResult::INVALID_JOIN, false, ""},
        {eJoinClanResult::INVALID_JOIN, true, "TEXT_ClanJoinMessage_INVALID_JOIN"},
        {eJoinClanResult::UNKNOWN, false, "TEXT_ClanJoinMessage_INVALID_JOIN"},
        {eJoinClanResult::PLAYER_IS_BANNED, false, "TEXT_Blocked_From_Clan"},
        {eJoinClanResult::TOO_MANY_PLAYERS, false, "TEXT_ClanJoinMessage_TOO_MANY_PLAYER"},
    };
    for (const auto& [result, explain, sentence] : cases)
        EXPECT_EQ(Brim::ClanJoining::RefusalOf(result, explain), sentence) << EnumName(result) << explain;
}

TEST(SettingsGroups, ACurrentValueNotListedShowsTheFirstAtOnceAndCountsAsUnchanged) {
    SettingsDialogGroup<float> group;
    std::vector<float> heard;
    // 0 is not in the list, so the group falls back to 3 and tells the listener within this very
    // call. HasChanged then measures from 3 and not from 0.
    group.SetValues(0, true, {3, 7, 14}, [&](float days) { heard.push_back(days); });
    EXPECT_EQ(heard, std::vector<float>{3});
    EXPECT_EQ(group.Value(), 3);
    EXPECT_FALSE(group.HasChanged());

    // Already at the first value, Prev neither moves nor tells the listener. Of the three calls of
    // Next, two go to 7 and 14 and the last stops at the end without wrapping round.
    group.OnValuePrev();
    group.OnValueNext();
    group.OnValueNext();
    group.OnValueNext();
    EXPECT_EQ(heard, (std::vector<float>{3, 7, 14}));
    EXPECT_TRUE(group.HasChanged());
}

TEST(InboxLinks, OpenOnlyOnTheWebOrInTheStore) {
    // The scheme alone decides, whatever its case. An address without a scheme is refused as well,
    // even if a browser would open it, and so is an empty one.
    for (const auto& [url, allowed] : {std::pair{"https://example.org/news", true},
                                       {"HTTP://example.org", true},
                                       {"market://details?id=app", true},
                                       {"javascript:alert(1)", false},
                                       {"file:///etc/passwd", false},
                                       {"intent://open", false},
                                       {"example.org/page", false},
                                       {"", false}})
        EXPECT_EQ(Brim::InboxScreen::IsLinkAllowed(url), allowed) << url;
}

using SettingsGroupButtons = ClientTest;

TEST_F(SettingsGroupButtons, StepOnlyWhereThereIsAValueToStepToAndOnlyForAnEditor) {
    const auto root = InstantiateXml("<Row><Row name='Group'><Button name='Prev'/><Button name='Next'/></Row></Row>");
    const Handle<Engine::Component> owner = root->GetComponent<Engine::Transform>();
    SettingsDialogGroup<int> group;
    // Finds the group by its name below the owner and takes its Prev and Next buttons, so these
    // names in the XML must match.
    group.Bind(*owner, "Group");
    ASSERT_TRUE(group.buttonPrev && group.buttonNext);
    const auto steps = [&] { return std::pair(group.buttonPrev->Interactable(), group.buttonNext->Interactable()); };
    std::vector<int> heard;
    const auto listen = [&](int value) { heard.push_back(value); };

    // Filled twice, each button still steps once a press.
    group.SetValues(1, true, {1, 2, 3}, listen);
    group.SetValues(1, true, {1, 2, 3}, listen);
    EXPECT_EQ(steps(), std::pair(false, true));
    group.buttonNext->onClick.Raise();
    // Two calls come from filling the group twice and one from the press. Had the second filling
    // hooked up the button again, one press would have stepped on to 3 and added a fourth entry.
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(steps(), std::pair(true, true));
    group.buttonNext->onClick.Raise();
    EXPECT_EQ(steps(), std::pair(true, false));

    // A single value leaves nowhere to step, even for an editor.
    group.SetValues(1, true, {1}, listen);
    EXPECT_EQ(steps(), std::pair(false, false));
    // The value 2 has a neighbour on both sides, so here it is the false, for someone who may not
    // edit, that turns both buttons off.
    group.SetValues(2, false, {1, 2, 3}, listen);
    EXPECT_EQ(steps(), std::pair(false, false));
}

using ClanNotices = ClientTest;

TEST_F(ClanNotices, NameAPlayerWithoutANameByTheDefaultOne) {
    const auto row = InstantiateXml("<Row><ClanChatSystemItem/><Variables type='' text=''/></Row>");
    const auto notice = [&](const std::string& name, const std::string& target) {
        const auto message = Make<KW::Server::ChatRoom::Message>("promote");
        message->Data = Dictionary{{"type", "promote"}, {"name", name}, {"target_name", target}};
        row->GetComponent<Brim::ClanChatSystemItem>()->OnInitItem(0, Value(message));
        return row->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("text").ToString();
    };
    EXPECT_EQ(notice("Rival Coach", "Night Owl"), "Rival Coach promoted Night Owl.");
    // An empty name is replaced on either side of the sentence, for the one who promotes and for
    // the one promoted.
    EXPECT_EQ(notice("Rival Coach", ""), "Rival Coach promoted Coach.");
    EXPECT_EQ(notice("", "Night Owl"), "Coach promoted Night Owl.");
}

TEST_F(ClanNotices, AChatLineReadsAsWrittenUnlessItWasDeleted) {
    const auto row = InstantiateXml(
        "<Row><ClanChatMessageItem/><Variables message='' name='' avatar='' player_id='' is_player='false'/></Row>");
    const auto shown = [&](const Dictionary& data) {
        const auto message = Make<KW::Server::ChatRoom::Message>("msg");
        message->Data = data;
        row->GetComponent<Brim::ClanChatMessageItem>()->OnInitItem(0, Value(message));
        return row->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("message").ToString();
    };
    // What a player types is never taken for a text of the game's own.
    EXPECT_EQ(shown({{"message", "TEXT_OK"}, {"name", "Rival Coach"}}), "TEXT_OK");
    // The deleted flag is what turns the text id into its sentence. Without the flag, the id above
    // stays just as it was typed.
    EXPECT_EQ(shown({{"message", "TEXT_MessageDeleted"}, {"deleted", true}}), "This message was deleted.");
}

TEST_F(ClanNotices, AChatRowTakenForAnotherPlayersLineKeepsNothingOfThePlayersOwn) {
    const auto row =
        InstantiateXml("<Row><ClanChatMessageItem/><Variables message='' name='' avatar='' is_player='false'/></Row>");
    const auto show = [&](const std::string& sender, const Dictionary& data) {
        const auto message = Make<KW::Server::ChatRoom::Message>("msg");
        message->m_playerId = sender;
        message->Data = data;
        row->GetComponent<Brim::ClanChatMessageItem>()->OnInitItem(0, Value(message));
        const auto& dd = *row->GetComponent<KW::Frontend::UIDataDictionary>();
        return dd.GetString("name") + "|" + dd.GetString("avatar") + "|" + dd.GetString("is_player");
    };
    // The message below carries no avatar, so helmet_7 can reach the row only from the player's
    // own data.
    Player()->SetPlayerAvatar("helmet_7");
    EXPECT_EQ(show(Player()->PlayerId(), {{"message", "Hello"}, {"name", "Coach"}}), "Coach|helmet_7|True");
    // Another's line that carries no avatar shows none, rather than the player's.
    EXPECT_EQ(show("rival", {{"message", "Hi"}, {"name", "Rival Coach"}}), "Rival Coach||False");
}

using ClanLeagueRewards = ClientTest;

TEST_F(ClanLeagueRewards, ARowScrolledOntoAnotherTierShowsThatTiersPlaceAndPrizesOnly) {
    // Five tiers of places, then three of scores; the owners' table has prizes for the first two tiers only.
    std::string players;
    // Tiers 0 to 4 are given by rank, tiers 5 to 7 by scores of 300, 200 and 100. Gems fall from
    // 80 to 10, so no two tiers have the same prize.
    for (int tier = 0; tier < 8; ++tier) {
        const std::string items = R"("items": [{"type": "resource", "resource_type": "gems", "num": )" +
                                  std::to_string(10 * (8 - tier)) + "}]";
        players += std::string(tier ? ", " : "") +
                   (tier < 5 ? R"({"rank": )" + std::to_string(tier)
                             : R"({"type": "SCORE_THRESHOLD", "score": )" + std::to_string(100 * (8 - tier))) +
                   ", " + items + "}";
    }
    KW::DictReader tables(R"({"players": {"tiers": [)" + players + R"(]}, "owners": {"tiers": [
        {"rank": 0, "items": [{"type": "resource", "resource_type": "gems", "num": 500}]},
        {"rank": 1, "items": [{"type": "resource", "resource_type": "gems", "num": 400}]}]}})");
    const auto league = Brim::PlayerData::GetClanLeagueData();
    // Reads the tables straight into the player's league data. This has to come before the dialog
    // is opened, which shows what it finds there.
    tables.Serialise("players", league->m_playerLeagueRewards);
    tables.Serialise("owners", league->m_charterLeagueRewards);

    Flow().SendFlowEvent("ON_SHOW_CLAN_LEAGUE_REWARDS", "card_dialogs");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ViewClanLeagueRewardsDialog"; }));
    Settle();
    const auto dialog = Screens()
                            .GetComponentOnScreen<Brim::ViewClanLeagueRewardsDialog>("ViewClanLeagueRewardsDialog")
                            ->GetSceneObject();
    // The last tiers come into view on rows that showed the first ones.
    const auto scroll = dialog->GetComponentInChildren<Engine::ScrollView>(true);
    ASSERT_TRUE(StepUntil([&] { return scroll->GetSceneObject()->ActiveInHierarchy(); }));
    // 0 is the bottom of the list. The frames after it give the rows time to be filled with the
    // tiers that are now in view.
    scroll->SetVerticalNormalizedPosition(0);
    Step(3);

    std::map<int, std::vector<std::string>> texts;
    std::map<int, Value> ownerPrizes;
    for (const auto& dd : dialog->GetComponentsInChildren<KW::Frontend::UIDataDictionary>()) {
        // Only prize rows declare this variable, and a row kept inactive for later use may still
        // hold an old tier.
        if (!dd->Declares("rarity_rewards") || !dd->GetSceneObject()->ActiveInHierarchy()) continue;
        const bool byScore = dd->GetString("type") == "SCORE_THRESHOLD";
        // Undoes the formula the scores were made with: 300 gives 8 - 3 = 5 and 100 gives 8 - 1 =
        // 7. Rows by rank carry their tier as it is.
        const int tier = byScore ? 8 - dd->GetInt("score") / 100 : dd->GetInt("rank");
        ownerPrizes[tier] = dd->GetVariable("rarity_rewards");
        for (const auto& text : dd->GetComponentsInChildren<Engine::Text>())
            if (text->GetSceneObject()->ActiveInHierarchy()) texts[tier].push_back(text->GetText());
    }
    // The last tier in view proves that the list did scroll. Otherwise the loop might see only
    // rows on their first filling.
    ASSERT_TRUE(texts.contains(7));
    for (const auto& [tier, shown] : texts) {
        const bool hasPlace =
            std::ranges::any_of(shown, [](const std::string& text) { return text.starts_with("Rank"); });
        EXPECT_EQ(hasPlace, tier < 5) << tier;
        if (tier >= 5) EXPECT_TRUE(std::ranges::count(shown, std::to_string(100 * (8 - tier)) + " points or more"));
        // The owners' table ends after tier 1. A row that showed tier 0 or 1 before must therefore
        // hold null now, not the owners' 500 or 400 gems.
        EXPECT_EQ(ownerPrizes[tier].IsNull(), tier >= 2) << tier;
    }
}

using GamerCards = ClientTest;

TEST_F(GamerCards, ACardWhoseFetchIsRefusedWaitsNoLongerThanThePlayerItWasOpenedFor) {
    // The refusal starts the game afresh, and the dialog, which stays in the screen manager, is still waiting as the
    // player it was opened for goes and the next is made.
    const std::string other = m_server.Control("account").At("player_id").AsText();
    // Only the first fetch fails, so the second Show further down gets a proper answer.
    m_server.Control("fail", {{"match", "getGamerCard"}, {"status", 400}, {"count", 1}});
    Brim::GamerCardDialog::Show(other);
    const Handle<Brim::PlayerData> before = Player();
    // The handle turns false once the player object is destroyed, which marks the restart as under
    // way. Waiting for the frontend any earlier could find the old one still up.
    ASSERT_TRUE(StepUntil([&] { return !before; }));
    WaitForFrontend();

    Brim::GamerCardDialog::Show(other);
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "GamerCardDialog"; }));
    // If the dialog still took itself to be waiting for the refused fetch, it would send no new
    // one and the profile would never reach the cache.
    EXPECT_TRUE(StepUntil([&] { return Brim::PlayerData::GetPlayerProfileCache()->HasPlayer(other); }));
}

TEST_F(GamerCards, ACoachsLevelReadsCountedFromOne) {
    const std::string other = m_server.Control("account").At("player_id").AsText();
    m_server.Control("document", {{"name", "level"}, {"player_id", other}, {"set", Dictionary{{"level", 6}}}});
    Brim::GamerCardDialog::Show(other);
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "GamerCardDialog"; }));
    const auto card = Brim::PlayerData::GetPlayerProfileCache();
    const auto dd = Screens().GetCurrentScreen()->GetComponent<KW::Frontend::UIDataDictionary>();
    // The dialog fills in from the cache, and stops showing that it is busy, once the reply is in it.
    ASSERT_TRUE(StepUntil([&] { return card->HasPlayer(other) && dd->GetVariable("busy") == Engine::Value(false); }));
    // The server counts levels from zero, so its 6 is shown as 7.
    EXPECT_EQ(dd->GetVariable("level").ToInt(), 7);
}

}  // namespace
}  // namespace Tests
