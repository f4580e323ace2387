#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

class ClanServer : public LocalServerTest {
protected:
    /// The reply's entries, asked as that player.
    Dictionary As(const Dictionary& who, const std::string& id, const Dictionary& fields = {}) {
        const Dictionary all = fields.Copy();
        all.Set("player_id", who.At("player_id"));
        all.Set("authtoken", who.At("authtoken"));
        return Call(id, all);
    }
    std::string Status(const Dictionary& who, const std::string& id, const Dictionary& fields) {
        return As(who, id, fields).At(id).AsDictionary().Get("status").ToString();
    }

    std::string Create(const Dictionary& who, const std::string& name, const char* joinCriteria = "EVERYONE") {
        const Dictionary reply = As(who, "createClan",
                                    {{"name", name},
                                     {"motto", "Together"},
                                     {"join_criteria", joinCriteria},
                                     {"symbol", 2},
                                     {"lang_code", "en"},
                                     {"reject_bad_words", true}})
                                     .At("createClan")
                                     .AsDictionary();
        EXPECT_EQ(reply.Get("status").ToString(), "SUCCESS") << name;
        return reply.Get("clan_id").ToString();
    }

    /// The clan as the player is sent it.
    Dictionary Clan(const Dictionary& who, const std::string& clanId) {
        return As(who, "getClanCard", {{"clan_id", clanId}}).At("setClanData").AsDictionary();
    }
    static std::vector<std::string> MemberIds(const Dictionary& clan) {
        std::vector<std::string> ids;
        for (const Value& member : clan.At("members").AsList())
            ids.push_back(member.AsDictionary().At("player_id").AsText());
        return ids;
    }
    /// The clan of the player's own member record.
    std::string OwnClanOf(const Dictionary& who) {
        return As(who, "getPlayerClanData").At("setClanMemberData").AsDictionary().Get("clan_id").ToString();
    }

    static std::string Id(const Dictionary& who) { return who.At("player_id").AsText(); }

    Dictionary m_other = m_server.Control("account");
    Dictionary m_third = m_server.Control("account");
};

TEST_F(ClanServer, ANewPlayerFindsClansOfOthersToJoin) {
    const Dictionary recruiting =
        Call("getRecruitingClans", {{"in_tutorial", false}}).At("setRecruitingClans").AsDictionary();
    const List clans = recruiting.At("clans").AsList();
    ASSERT_GE(clans.Count(), 5);
    for (const Value& clan : clans) {
        EXPECT_NE(clan.AsDictionary().At("join_criteria").AsText(), "I");
        EXPECT_GT(clan.AsDictionary().At("num_members").ToInt(), 0);
        EXPECT_FALSE(clan.AsDictionary().At("owner").AsDictionary().At("name").AsText().empty());
    }

    const List found = OwnReply("findClanByName", {{"clan_name", "linemen"}}).At("clans").AsList();
    ASSERT_EQ(found.Count(), 1);
    const std::string clanId = found.At(0).AsDictionary().At("clan_id").AsText();
    EXPECT_EQ(Status(m_player, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "SUCCESS");
    EXPECT_EQ(OwnClanOf(m_player), clanId);
    EXPECT_TRUE(OwnReply("findClanByName", {{"clan_name", "no such clan"}}).At("clans").AsList().IsEmpty());
}

TEST_F(ClanServer, AFoundedClanIsFoundAndJoinedByAnotherAndLeftAgain) {
    const std::string clanId = Create(m_player, "  Night Owls ");
    EXPECT_EQ(Status(m_other, "createClan",
                     {{"name", "NIGHT OWLS"},
                      {"motto", ""},
                      {"join_criteria", "EVERYONE"},
                      {"symbol", 1},
                      {"lang_code", "en"},
                      {"reject_bad_words", true}}),
              "NAME_NOT_AVAILABLE");
    EXPECT_EQ(Status(m_other, "createClan",
                     {{"name", "<b>"},
                      {"motto", ""},
                      {"join_criteria", "EVERYONE"},
                      {"symbol", 1},
                      {"lang_code", "en"},
                      {"reject_bad_words", true}}),
              "NAME_NOT_PERMITTED");

    const List found =
        As(m_other, "findClanByName", {{"clan_name", "owls"}}).At("findClanByName").AsDictionary().At("clans").AsList();
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.At(0).AsDictionary().At("name").AsText(), "Night Owls");

    const Dictionary joined = As(m_other, "joinClan", {{"clan_id", clanId}, {"invited", false}});
    EXPECT_EQ(joined.At("joinClan").AsDictionary().At("status").AsText(), "SUCCESS");
    EXPECT_EQ(joined.At("setClanMemberData").AsDictionary().At("role").ToInt(), 0);
    EXPECT_THAT(MemberIds(Clan(m_player, clanId)), testing::UnorderedElementsAre(Id(m_player), Id(m_other)));
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "ALREADY_IN_CLAN");

    EXPECT_EQ(Status(m_other, "leaveClan", {{"clan_id", clanId}}), "SUCCESS");
    EXPECT_EQ(OwnClanOf(m_other), "");
    EXPECT_THAT(MemberIds(Clan(m_player, clanId)), testing::ElementsAre(Id(m_player)));
    EXPECT_EQ(Status(m_other, "leaveClan", {{"clan_id", clanId}}), "INVALID_PLAYER");

    // The owner is the last to go: the clan is no more.
    EXPECT_EQ(Status(m_player, "leaveClan", {{"clan_id", clanId}}), "SUCCESS");
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "DISBANDED");
    EXPECT_TRUE(As(m_other, "findClanByName", {{"clan_name", "owls"}})
                    .At("findClanByName")
                    .AsDictionary()
                    .At("clans")
                    .AsList()
                    .IsEmpty());
}

TEST_F(ClanServer, OnlyAnOpenClanIsJoinedUnasked) {
    const std::string byApplication = Create(m_player, "Careful Ones", "APPLICATION");
    const std::string byInvitation = Create(m_other, "Closed Circle", "INVITE_ONLY");
    for (const std::string& clanId : {byApplication, byInvitation}) {
        EXPECT_EQ(Status(m_third, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "INVALID_JOIN");
        // Nor by claiming an invitation that nobody sent.
        EXPECT_EQ(Status(m_third, "joinClan", {{"clan_id", clanId}, {"invited", true}}), "INVALID_JOIN");
    }
    EXPECT_EQ(OwnClanOf(m_third), "");
    EXPECT_EQ(Status(m_third, "joinClan", {{"clan_id", "nothing"}, {"invited", false}}), "INVALID_JOIN");
}

}  // namespace
}  // namespace Brim::LocalServer
