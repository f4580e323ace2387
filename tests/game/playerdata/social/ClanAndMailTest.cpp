/*
 * Tests clans and mail against the test server: who belongs to a clan, how its records are merged,
 * what the clan requests send and make of the reply, and how mail is marked, deleted and used to
 * announce rewards. Server pushes are imitated by commands, and replies are scripted for a handler
 * before a request is completed. The clan and mail suites share one fixture. Some tests depend on
 * the order of commands, since membership is accepted only for a clan that is already known.
 */
#include "engine/core/Text.h"
#include "framework/core/PerPlayerPrefs.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/mail/MailRequests.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace KW::Server;
using Brim::PlayerData;
using Engine::Dictionary;
using Engine::List;
using Engine::Make;

// Fixture for both suites in this file, with helpers to send commands about the current player and
// to script replies.
class ClanTest : public ModelTest {
protected:
    static Engine::Handle<PlayerClanData> Clans() { return PlayerClanData::Instance(); }
    static void Send(std::string_view id, std::string_view json) {
        // Puts the player's id in place of ME. This is a plain text match, so the JSON must not
        // contain those letters in another word.
        Command(id, Engine::Replace(json, "ME", Player()->PlayerId()));
    }
    void Answer(const std::string& id, const Dictionary& reply) {
        m_server.Control("handler", {{"id", id}, {"reply", reply}});
    }
};

TEST_F(ClanTest, MembershipNeedsTheClanFirstAndEndsWhenItDropsThePlayer) {
    constexpr auto kMember = R"({"clan_id": "c", "player_id": "ME", "role": 2})";
    constexpr auto kClan = R"({"clan_id": "c", "owner": {"player_id": "boss"}, "join_criteria": "A"})";
    // The clan is not known yet, so this membership is ignored, and it is not picked up when the
    // clan arrives. It has to be sent again.
    Send("setClanMemberData", kMember);
    Send("setClanData", kClan);
    EXPECT_FALSE(Clans()->IsPlayerInClan());

    Send("setClanMemberData", kMember);
    EXPECT_EQ(Clans()->GetOwnRole(), 2);
    // The single letter "A" is the short form of the criteria in clan data.
    EXPECT_EQ(Clans()->GetCurrentViewedClan()->m_joinCriteria, ClanData::eJoinCriteria::APPLICATION);

    // The same clan record again, now with the player as a member. It does not list the player,
    // which ends the membership and clears the viewed clan, but the clan itself stays known.
    Send("setClanData", kClan);
    EXPECT_FALSE(Clans()->IsPlayerInClan());
    EXPECT_EQ(Clans()->CurrentViewedClanId, "");
    EXPECT_TRUE(Clans()->TryGetClanData("c"));
}

TEST_F(ClanTest, MembersSurviveUpdatesAndLapseAtTheThreshold) {
    // The null member must be skipped. The kick threshold is in days: 7 * 86400 is 604800 seconds.
    constexpr auto kClan = R"({"clan_id": "c", "inactive_update": true, "inactive_kick": 7,
                               "members": [null, {"player_id": "a", "updated_ts": 1000}]})";
    Send("setClanData", kClan);
    const auto member = Clans()->TryGetClanData("c")->GetMember("a");
    Send("setClanData", kClan);
    // Compares references, so the second update has to keep the existing member and not build an
    // equal one.
    EXPECT_EQ(Clans()->TryGetClanData("c")->m_members, std::vector{member});
    EXPECT_TRUE(member->GetIsActive(1000 + 604799));
    // The threshold itself already counts as inactive; one second less does not.
    EXPECT_FALSE(member->GetIsActive(1000 + 604800));
}

TEST_F(ClanTest, AnOwnerOrMemberWithoutANameGoesByTheDefaultOne) {
    // The owner's name and a member's name arrive under different keys, so the fallback is checked
    // for both. An empty name is treated like a missing one.
    Send("setClanData", R"({"clan_id": "c", "owner": {"player_id": "boss", "name": ""},
                            "members": [{"player_id": "boss", "n": ""}]})");
    const auto clan = Clans()->TryGetClanData("c");
    EXPECT_EQ(clan->GetOwnerName(), "TEXT_DefaultPlayerName");
    EXPECT_EQ(clan->GetMember("boss")->m_name, "TEXT_DefaultPlayerName");
}

TEST_F(ClanTest, StaleHelpUpdatesAreIgnored) {
    Send("setClanHelp", R"({"help_uid": "h", "version": 5, "ts": 10, "help_collects": 1})");
    // The version decides first: 3 is older than 5, even though the timestamp is later.
    Send("setClanHelp", R"({"help_uid": "h", "version": 3, "ts": 20, "help_collects": 2})");
    // Same version and same timestamp, so it is not newer and the first value of 1 stays.
    Send("setClanHelp", R"({"help_uid": "h", "version": 5, "ts": 10, "help_collects": 3})");
    EXPECT_EQ(Clans()->GetHelpData("h")->m_numToCollect, 1);
}

TEST_F(ClanTest, CreatingTidiesTheNameAndViewsTheClan) {
    Answer("createClan", {{"status", "SUCCESS"}, {"clan_id", "new"}});
    Complete(Make<CreateClanLogic>(" owls ", " hoot ", ClanData::eJoinCriteria::EVERYONE, 1, "en", true));
    const Dictionary sent = RequestsTo("api/createClan").at(0).fields;
    // Spaces at the ends are removed and the name is put in capitals before it is sent.
    EXPECT_EQ(sent.At("name"), "OWLS");
    EXPECT_EQ(sent.At("join_criteria"), "EVERYONE");
    // The id comes from the reply, as the client cannot know it beforehand.
    EXPECT_EQ(Clans()->CurrentViewedClanId, "new");
}

TEST_F(ClanTest, AStatusThatDoesNotParseIsNoSuccess) {
    Answer("joinClan", {{"status", "CLOSED_FOR_LUNCH"}});
    const auto join = Make<JoinClanLogic>("c", false);
    Complete(join);
    // A status outside the enum gives UNKNOWN and one logged error that quotes it, so it cannot be
    // mistaken for success.
    EXPECT_EQ(join->GetResult(), JoinClanLogic::eResult::UNKNOWN);
    EXPECT_EQ(TakeErrors("CLOSED_FOR_LUNCH"), 1);
}

TEST_F(ClanTest, LeavingAndHelpingNameTheOwnClanAsItIsWhenEachIsSent) {
    Send("setClanData", R"({"clan_id": "c", "owner": {"player_id": "boss"}})");
    Send("setClanMemberData", R"({"clan_id": "c", "player_id": "ME", "role": 2})");
    // Built while the player is in the clan but completed after leaving, to show at which moment
    // the clan id is read.
    const auto help = Make<HelpClanMemberLogic>("boss", "h");
    Answer("leaveClan", {{"status", "SUCCESS"}});
    Answer("helpClanMember", {});

    // The reply brings no commands: the clan was dropped as the request went.
    Complete(Make<LeaveClanLogic>());
    EXPECT_FALSE(Clans()->IsPlayerInClan());
    Complete(help);
    // The id was read before the clan was dropped, so the request to leave still names it.
    EXPECT_EQ(RequestsTo("api/leaveClan").at(0).fields.At("clan_id"), "c");
    EXPECT_EQ(RequestsTo("api/helpClanMember").at(0).fields.At("clan_id"), "") << "built in the clan, sent after it";
}

TEST_F(ClanTest, AJoinRefusedStillViewsTheClanAndKeepsTheUpsellCount) {
    KW::PerPlayerPrefs::SetInt("clan_upsell_counter", 3);
    // The refusal comes first, since a success sets the counter to 0 and would leave nothing to
    // keep.
    for (const auto& [status, counter] : {std::pair{"LOW_POWER", 3}, {"SUCCESS", 0}}) {
        // Cleared for each pass, so the second cannot succeed on the value left by the first.
        Clans()->CurrentViewedClanId.clear();
        Answer("joinClan", {{"status", status}});
        Complete(Make<JoinClanLogic>("c", false));
        EXPECT_EQ(Clans()->CurrentViewedClanId, "c") << status;
        EXPECT_EQ(KW::PerPlayerPrefs::GetInt("clan_upsell_counter"), counter) << status;
    }
}

TEST_F(ClanTest, AFoundClanThatIsNoRecordIsAnEmptyEntryAndFoundClansThatAreNoListAreNone) {
    // Pairs what the server sends as clans with whether each entry found is a record. The number 5
    // keeps its place as an entry, while a plain string or nothing yields no entries.
    const std::pair<Engine::Value, std::vector<bool>> cases[] = {
        {List{Dictionary{{"clan_id", "c"}}, 5}, {true, false}},
        {"c", {}},
        {Engine::Value(), {}},
    };
    for (const auto& [clans, isRecord] : cases) {
        // The null case leaves the key out of the reply altogether.
        Answer("findClanByName", clans.IsNull() ? Dictionary{} : Dictionary{{"clans", clans}});
        const auto find = Make<FindClanByNameLogic>("owls");
        Complete(find);
        std::vector<bool> found;
        for (const Engine::Value& clan : find->GetClanDatas()) found.push_back(clan.IsDictionary());
        EXPECT_EQ(found, isRecord) << clans.ToString();
    }
}

using MailTest = ClanTest;

TEST_F(MailTest, ReadMarksOutliveRefreshesUntilTheMailIsSentAnew) {
    const auto mailbox = PlayerData::GetMailbox();
    // Rewrites the server's mail and fetches it again. The record carries no read mark, so a mark
    // that survives is the client's own.
    const auto serve = [&](int ts) {
        ServerDocument("mail", {{"mail", List{Dictionary{{"tag", "a"}, {"ts", ts}}, Dictionary{{"tag", "b"}}}}});
        mailbox->FetchMail();
        Settle();
    };
    serve(1);
    Answer("updateMail", {{"status", "SUCCESS"}});
    // Passing true finds mail that has not been read. Completing this update marks "a" as read.
    Complete(Make<UpdateMailLogic>(mailbox->GetMailWithTag("a", true), false));
    EXPECT_EQ(RequestsTo("api/updateMail").at(0).fields.At("tags"), Engine::Value(List{"a"}));
    Command("DeleteMail", R"({"tags": ["b"]})");
    EXPECT_FALSE(mailbox->GetMailWithTag("b", false));

    serve(1);
    // The same timestamp means the same mail, so it stays read; with timestamp 2 the tag counts as
    // sent anew and the mark no longer applies.
    EXPECT_FALSE(mailbox->GetMailWithTag("a", true));
    serve(2);
    EXPECT_TRUE(mailbox->GetMailWithTag("a", true));
}

TEST_F(MailTest, ExpiredMailIsHiddenFromTheInboxButStillAnnouncesRewards) {
    // One mail serves two leagues: its tag names the tiered league, and a location names charter
    // league "c". The list of rewards is empty, but its presence is enough.
    Command("SetMail", R"({"mail": [{"tag": "tiered_league_rewards:3", "rewards": {"items": []},
                                     "locations": ["inbox", "clan_rarity_season:c"]}]})");
    EXPECT_EQ(PlayerData::GetMailbox()->GetNumMail("inbox", false), 0);
    EXPECT_TRUE(PlayerData::GetTieredLeagueData()->HasRewards());
    EXPECT_FALSE(PlayerData::GetCharterLeagueData()->HasRewards("c"));
    // The mail has not changed since the check before; what is new is that the player owns league
    // "c".
    Command("setOwnedCharterLeague", R"({"ids": ["c"]})");
    EXPECT_TRUE(PlayerData::GetCharterLeagueData()->HasRewards());
}

}  // namespace
}  // namespace Tests
