/*
 * Takes a player from a clan invitation to membership while the client keeps running. The test
 * plays two parties: the booted client under test, and a clan owner who has no client and exists
 * only as an account whose signed HTTP requests are written by hand. The owner founds the clan and
 * invites the player; the client then fetches its mail, loads the clan's league data and joins, in
 * that order.
 */
#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "framework/core/SyncedTime.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using Brim::PlayerData;
using Engine::Dictionary;
using KW::Server::PlayerClanData;

/// A booted client, and another player who runs a clan, whose requests the test makes by hand.
class ClanInvitation : public ClientTest {
protected:
    /// The request's own reply, asked as the clan's owner.
    Dictionary AsOwner(const std::string& id, const Dictionary& fields) {
        const Dictionary body = fields.Copy();
        // Incremented before use, so the clan's creation goes out with 1 and the invitation with
        // 2.
        body.Set("nonce", ++m_nonce);
        body.Set("session_ts", 1000.0);
        body.Set("player_id", m_clanOwner.At("player_id"));
        body.Set("authtoken", m_clanOwner.At("authtoken"));
        const Engine::HttpReply reply =
            Engine::HttpExchange::Fetch(m_server.Signed("api/" + id, Engine::Json::Write(body)));
        EXPECT_EQ(reply.status, 200) << reply.body;
        const Engine::List entries = Engine::Json::Parse(reply.body)->AsList();
        // A reply is a list of entries, and the one that counts bears the request's own id. Its
        // data is JSON held as text inside the JSON reply, hence the second parse.
        for (const Engine::Value& entry : entries)
            if (entry.AsDictionary().At("ID").AsText() == id)
                return Engine::Json::Parse(entry.AsDictionary().At("data").AsText())->AsDictionary();
        // Reached when no entry bears the request's id.
        return {};
    }

    Dictionary m_clanOwner = m_server.Control("account");
    int m_nonce = 0;
};

TEST_F(ClanInvitation, AcceptingAsTheInboxDoesJoinsTheClanWithoutARestart) {
    const std::string clanId = AsOwner("createClan", {{"name", "INVITERS"},
                                                      {"motto", ""},
                                                      {"join_criteria", "INVITE_ONLY"},
                                                      {"symbol", 0},
                                                      {"lang_code", "en"},
                                                      {"reject_bad_words", true}})
                                   .At("clan_id")
                                   .AsText();
    EXPECT_EQ(
        AsOwner("invitePlayerToClan", {{"clan_id", clanId}, {"invite_id", Player()->PlayerId()}}).At("status").AsText(),
        "SUCCESS");

    // The invitation waits in the inbox by the next reply.
    PlayerData::GetMailbox()->FetchMail();
    Settle();
    const auto invitation = PlayerData::GetMailbox()->GetFirstMailAtLocation("invites", true);
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->Data().At("clan_id").AsText(), clanId);
    EXPECT_EQ(invitation->Data().At("name").AsText(), "INVITERS");

    // The inbox counts down to the end of the clan's season before it joins.
    bool hasLeague = false;
    // The callback writes to a local by reference, so the test steps frames until it has run
    // before it reads the league.
    PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData({&m_owner, [&] { hasLeague = true; }}, clanId);
    ASSERT_TRUE(StepUntil([&] { return hasLeague; }));
    const auto league = PlayerData::GetClanLeagueData()->GetValidClanLeagueData(clanId);
    ASSERT_TRUE(league);
    EXPECT_GT(league->FinishTime(), KW::SyncedTime::GetCurrentTimeInSeconds());

    // The clan was founded as INVITE_ONLY, so the join passes true here, where the chat tests pass
    // false for clans open to everyone.
    const auto join = Engine::Make<KW::Server::JoinClanLogic>(clanId, true);
    ASSERT_TRUE(Complete(join));
    EXPECT_EQ(join->GetResult(), KW::Server::JoinClanLogic::eResult::SUCCESS);
    EXPECT_EQ(PlayerClanData::Instance()->GetPlayerClanId(), clanId);
    // Still in the frontend after the join, with no reboot in between.
    EXPECT_EQ(Manager()->GameState(), Brim::eGameState::Frontend);
    // Joining uses up the invitation: it is gone without the test fetching the mail again.
    EXPECT_FALSE(PlayerData::GetMailbox()->GetFirstMailAtLocation("invites", false));
}

}  // namespace
}  // namespace Tests
