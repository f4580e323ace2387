#include "engine/core/Format.h"
#include "tests/localserver/LocalServerTest.h"
#include "tests/support/framework/RawSocket.h"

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

    /// A clan that the player owns, with the others as its rookies.
    std::string ClanOf(const Dictionary& owner, const std::vector<Dictionary>& rookies) {
        const std::string clanId = Create(owner, "Clan " + std::to_string(++m_clans));
        for (const Dictionary& rookie : rookies)
            EXPECT_EQ(Status(rookie, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "SUCCESS");
        return clanId;
    }
    int RoleOf(const Dictionary& who, const std::string& clanId) {
        const Dictionary clan = Clan(m_player, clanId);
        for (const Value& member : clan.At("members").AsList())
            if (member.AsDictionary().At("player_id") == who.At("player_id"))
                return member.AsDictionary().At("role").ToInt();
        return -1;
    }

    /// A socket of the player's, in these rooms.
    std::unique_ptr<RawSocket> SocketIn(const Dictionary& who, const std::vector<std::string>& rooms) {
        const Value url = OwnReply("findSocketServerLogic").At("urls").AsList().At(0);
        auto socket = std::make_unique<RawSocket>(
            Engine::Format("{0}&player_id={1}&authtoken={2}&lang=en", url, who.At("player_id"), who.At("authtoken")));
        EXPECT_EQ(socket->Next(), "opened");
        EXPECT_EQ(socket->Next(), R"(["authenticated",{}])");
        for (const std::string& room : rooms) {
            socket->Send(Engine::Json::Write(List{"chat/join_room", Dictionary{{"room_id", room}}}));
            EXPECT_THAT(NextChat(*socket), testing::HasSubstr("chat/joined_room"));
        }
        return socket;
    }
    /// The next frame that is not a pushed command.
    static std::string NextChat(RawSocket& socket) {
        for (;;)
            if (std::string next = socket.Next(); !next.starts_with(R"(["action")")) return next;
    }
    int Post(const Dictionary& who, const std::string& room, const std::string& text) {
        return Fetch(Prepare("emitChatMessage", {{"player_id", who.At("player_id")},
                                                 {"authtoken", who.At("authtoken")},
                                                 {"data", Dictionary{{"room_id", room},
                                                                     {"player_id", who.At("player_id")},
                                                                     {"message", text},
                                                                     {"n", ++m_nonce}}}}))
            .status;
    }
    /// What a poll of the room shows the player.
    int Readable(const Dictionary& who, const std::string& room) {
        const Dictionary history =
            As(who, "pollChatHistory", {{"rooms", Dictionary{{room, 0.0}}}}).At("pollChatHistory").AsDictionary();
        const Value& messages = history.At("history").AsDictionary().Get(room);
        return messages.IsList() ? messages.AsList().Count() : -1;
    }

    int m_clans = 0;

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

    // A made-up clan's officers answer an application at once.
    const List byApplication = OwnReply("findClanByName", {{"clan_name", "fourth and"}}).At("clans").AsList();
    ASSERT_EQ(byApplication.Count(), 1);
    const std::string other = byApplication.At(0).AsDictionary().At("clan_id").AsText();
    EXPECT_EQ(Status(m_other, "requestClanInvite", {{"clan_id", other}, {"msg", "Hi"}}), "SUCCESS");
    EXPECT_EQ(OwnClanOf(m_other), other);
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
    // A clan's symbol is one that has a crest to show.
    for (const int symbol : {-1, 12})
        EXPECT_EQ(Status(m_other, "createClan",
                         {{"name", "ODD ONES"},
                          {"motto", ""},
                          {"join_criteria", "EVERYONE"},
                          {"symbol", symbol},
                          {"lang_code", "en"},
                          {"reject_bad_words", true}}),
                  "INVALID")
            << symbol;
    for (const char* criteria : {"DISBANDED", "100001", "E"})
        EXPECT_EQ(Fetch(Prepare("createClan", {{"name", "ODD ONES"},
                                               {"motto", ""},
                                               {"join_criteria", criteria},
                                               {"symbol", 1},
                                               {"lang_code", "en"},
                                               {"reject_bad_words", true}}))
                      .status,
                  400)
            << criteria;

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

TEST_F(ClanServer, APlayerFoundsOneClanADayInALanguageCodeOfAFewLetters) {
    const auto found = [&](const Dictionary& who, const std::string& name, const std::string& language) {
        return Status(who, "createClan",
                      {{"name", name},
                       {"motto", ""},
                       {"join_criteria", "EVERYONE"},
                       {"symbol", 1},
                       {"lang_code", language},
                       {"reject_bad_words", true}});
    };
    EXPECT_EQ(found(m_other, "Long Tongues", std::string(2000, 'x')), "INVALID");
    EXPECT_EQ(found(m_player, "First Light", "pt-BR"), "SUCCESS");
    EXPECT_EQ(found(m_player, "Second Light", "en"), "INVALID");
    EXPECT_EQ(found(m_other, "Other Light", "en"), "SUCCESS") << "the day is each player's own";

    m_server.Control("clock", {{"advance", 86400 + 1}});
    EXPECT_EQ(found(m_player, "Second Light", "en"), "SUCCESS");
    const auto named = [&](const char* name) {
        return As(m_other, "findClanByName", {{"clan_name", name}}).At("findClanByName").AsDictionary().At("clans");
    };
    EXPECT_EQ(named("light").AsList().Count(), 2) << "the first is no more, its only member having left it";
    EXPECT_TRUE(named("tongues").AsList().IsEmpty());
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

TEST_F(ClanServer, ANameAndMottoAreAsLongAsTheClansGameDataLetsThem) {
    const std::string clanId = Create(m_player, "Veterans");
    const auto statuses = [&](const std::string& name, const std::string& motto) {
        const Dictionary status =
            As(m_player, "setClanSettings", {{"clan_id", clanId}, {"name", name}, {"motto", motto}})
                .At("setClanSettings")
                .AsDictionary()
                .At("status")
                .AsDictionary();
        return status.Get("NAME").ToString() + " " + status.Get("MOTTO").ToString();
    };
    // The game data's limits, which the client's fields keep to.
    EXPECT_EQ(statuses(std::string(16, 'A'), std::string(100, 'b')), "SUCCESS SUCCESS");
    EXPECT_EQ(statuses(std::string(17, 'A'), std::string(101, 'b')), "NAME_NOT_PERMITTED MOTTO_NOT_PERMITTED");
    // Other limits in the game data are the server's too.
    m_server.Control("gamedata",
                     {{"id", "clans"}, {"set", Dictionary{{"clan_name_limit", 8}, {"clan_motto_limit", 4}}}});
    EXPECT_EQ(statuses("Eightchr", "Wins"), "SUCCESS SUCCESS");
    EXPECT_EQ(statuses("Ninechars", "Fives"), "NAME_NOT_PERMITTED MOTTO_NOT_PERMITTED");
}

TEST_F(ClanServer, AClansLevelRuleCountsTheLevelAsTheCoachReadsIt) {
    const std::string clanId = Create(m_player, "Veterans");
    const Dictionary statuses = As(m_player, "setClanSettings", {{"clan_id", clanId}, {"level_criteria", 10}})
                                    .At("setClanSettings")
                                    .AsDictionary()
                                    .At("status")
                                    .AsDictionary();
    ASSERT_EQ(statuses.At("LEVEL").AsText(), "SUCCESS");
    // The server counts levels from 0; a coach shown level 10 is kept at 9.
    for (const auto& [kept, status] : {std::pair{8, "LOW_LEVEL"}, std::pair{9, "SUCCESS"}}) {
        m_server.Control("document",
                         {{"name", "level"}, {"player_id", Id(m_third)}, {"set", Dictionary{{"level", kept}}}});
        EXPECT_EQ(Status(m_third, "joinClan", {{"clan_id", clanId}, {"invited", false}}), status) << kept;
    }
}

TEST_F(ClanServer, OnlyOfficersWhoOutrankAMemberActOnHim) {
    const std::string clanId = ClanOf(m_player, {m_other, m_third});
    const Dictionary outsider = m_server.Control("account");
    const auto act = [&](const Dictionary& who, const char* id, const char* targetKey, const Dictionary& target,
                         Dictionary fields) {
        fields.Set("clan_id", clanId);
        fields.Set(targetKey, target.At("player_id"));
        return Status(who, id, fields);
    };
    struct Action {
        const char* id;
        const char* targetKey;
        Dictionary fields;
    };
    const Action actions[] = {
        {"promotePlayerInClan", "promote_id", {{"role", 1}}},
        {"demotePlayerInClan", "demote_id", {{"role", 0}}},
        {"chatBanPlayerInClan", "ban_id", {{"ban_time", "H"}, {"ban_msg", ""}}},
        {"kickPlayerFromClan", "kick_id", {{"kick_msg", ""}, {"kick_reason", "N"}, {"kick_reapply", false}}},
    };
    for (const Action& action : actions) {
        EXPECT_EQ(act(outsider, action.id, action.targetKey, m_other, action.fields), "INVALID_PLAYER") << action.id;
        EXPECT_EQ(act(m_third, action.id, action.targetKey, m_other, action.fields), "INVALID_PERMISSIONS")
            << action.id;
        EXPECT_EQ(act(m_other, action.id, action.targetKey, m_player, action.fields), "INVALID_PERMISSIONS")
            << action.id;
        EXPECT_EQ(act(m_player, action.id, action.targetKey, outsider, action.fields), "INVALID_PLAYER_TARGET")
            << action.id;
    }
    EXPECT_EQ(RoleOf(m_other, clanId), 0);
    EXPECT_EQ(RoleOf(m_third, clanId), 0);

    // A leader raises a rookie to member, but no higher, and cannot touch another leader.
    EXPECT_EQ(act(m_player, "promotePlayerInClan", "promote_id", m_other, {{"role", 2}}), "SUCCESS");
    EXPECT_EQ(act(m_other, "promotePlayerInClan", "promote_id", m_third, {{"role", 2}}), "INVALID_PERMISSIONS");
    EXPECT_EQ(act(m_other, "promotePlayerInClan", "promote_id", m_third, {{"role", 1}}), "SUCCESS");
    EXPECT_EQ(act(m_other, "demotePlayerInClan", "demote_id", m_third, {{"role", 1}}), "INVALID_PLAYER_TARGET");
    EXPECT_EQ(act(m_player, "promotePlayerInClan", "promote_id", m_third, {{"role", 2}}), "SUCCESS");
    EXPECT_EQ(act(m_other, "kickPlayerFromClan", "kick_id", m_third,
                  {{"kick_msg", ""}, {"kick_reason", "N"}, {"kick_reapply", false}}),
              "INVALID_PERMISSIONS");
    EXPECT_EQ(act(m_player, "demotePlayerInClan", "demote_id", m_third, {{"role", 0}}), "SUCCESS");
    EXPECT_EQ(RoleOf(m_third, clanId), 0);

    // The gamer card tells each viewer what he may do.
    const Dictionary card = As(m_other, "getGamerCard", {{"profile_id", Id(m_third)}, {"owned_guilds", List()}})
                                .At("getGamerCard")
                                .AsDictionary();
    EXPECT_EQ(card.At("clan_id").AsText(), clanId);
    EXPECT_TRUE(card.At("can_promote").ToBool() && card.At("can_chat_ban").ToBool());
    EXPECT_FALSE(card.At("can_demote").ToBool());
    const Dictionary upward = As(m_third, "getGamerCard", {{"profile_id", Id(m_player)}, {"owned_guilds", List()}})
                                  .At("getGamerCard")
                                  .AsDictionary();
    EXPECT_FALSE(upward.At("can_promote").ToBool() || upward.At("can_demote").ToBool() ||
                 upward.At("can_chat_ban").ToBool());
}

TEST_F(ClanServer, TheCardOfAPlayerInNoClanSaysWhenHeWasLastSeenAndHisTrophies) {
    const Dictionary card = As(m_other, "getGamerCard", {{"profile_id", Id(m_third)}, {"owned_guilds", List()}})
                                .At("getGamerCard")
                                .AsDictionary();
    EXPECT_FALSE(card.At("in_clan").ToBool());
    // The time of his log-in, which a new account has just had.
    const double created =
        m_server.Control("document", {{"name", "profile"}, {"player_id", Id(m_third)}}).At("create_time").ToDouble();
    EXPECT_GE(card.Get("last_active").ToDouble(), created);
    EXPECT_GT(created, 0);
    EXPECT_EQ(card.Get("trophies"), Value(0));
}

TEST_F(ClanServer, AKickedPlayerIsPutOutOfTheRoomsAtOnceAndNeitherReadsNorPostsThere) {
    const std::string clanId = ClanOf(m_player, {m_other});
    const std::string chat = "clan:" + clanId;
    const std::string notices = "clan_notif:" + clanId;
    const auto owner = SocketIn(m_player, {chat});
    const auto member = SocketIn(m_other, {chat, "global_chat"});

    // Both ways, each seen by both.
    EXPECT_EQ(Post(m_player, chat, "welcome"), 200);
    EXPECT_THAT(NextChat(*member), testing::HasSubstr("welcome"));
    EXPECT_EQ(Post(m_other, chat, "thanks"), 200);
    EXPECT_THAT(NextChat(*owner), testing::HasSubstr("welcome"));
    EXPECT_THAT(NextChat(*owner), testing::HasSubstr("thanks"));
    EXPECT_THAT(NextChat(*member), testing::HasSubstr("thanks"));

    EXPECT_EQ(Status(m_player, "kickPlayerFromClan",
                     {{"clan_id", clanId},
                      {"kick_id", m_other.At("player_id")},
                      {"kick_msg", "Bye"},
                      {"kick_reason", "S"},
                      {"kick_reapply", false}}),
              "SUCCESS");
    EXPECT_EQ(Post(m_player, chat, "secret"), 200);
    EXPECT_EQ(Post(m_player, "global_chat", "public"), 200);
    EXPECT_THAT(NextChat(*member), testing::HasSubstr("public"));

    // However he asks, nor may one who never was a member.
    const auto outsider = SocketIn(m_third, {});
    for (const auto& [who, socket] : {std::pair{m_other, member.get()}, {m_third, outsider.get()}}) {
        EXPECT_EQ(Post(who, chat, "let me in"), 403);
        EXPECT_EQ(Readable(who, chat), -1);
        EXPECT_EQ(Readable(who, notices), -1);
        for (const std::string& room : {chat, notices}) {
            socket->Send(Engine::Json::Write(List{"chat/join_room", Dictionary{{"room_id", room}}}));
            EXPECT_THAT(NextChat(*socket), testing::HasSubstr("may not enter")) << room;
        }
        socket->Send(Engine::Json::Write(List{
            "chat/msg",
            Dictionary{{"room_id", chat}, {"player_id", who.At("player_id")}, {"message", "by socket"}, {"n", 1}}}));
        EXPECT_THAT(NextChat(*socket), testing::HasSubstr("may not enter"));
    }
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "NO_REAPPLY");
    EXPECT_EQ(Status(m_other, "kickPlayerFromClan",
                     {{"clan_id", clanId},
                      {"kick_id", m_player.At("player_id")},
                      {"kick_msg", ""},
                      {"kick_reason", "N"},
                      {"kick_reapply", true}}),
              "INVALID_PLAYER");
    EXPECT_EQ(Readable(m_player, chat), 3);
}

TEST_F(ClanServer, AKickedPlayerComesBackOnlyWhenHisKickAndTheClanBothAllowIt) {
    const std::string clanId = ClanOf(m_player, {m_other});
    ASSERT_EQ(Status(m_player, "kickPlayerFromClan",
                     {{"clan_id", clanId},
                      {"kick_id", m_other.At("player_id")},
                      {"kick_msg", ""},
                      {"kick_reason", "I"},
                      {"kick_reapply", true}}),
              "SUCCESS");
    const auto setReapply = [&](bool allowed) {
        As(m_player, "setClanSettings", {{"clan_id", clanId}, {"kick_reapply", allowed}});
    };
    setReapply(false);
    const Dictionary seen = Clan(m_other, clanId);
    EXPECT_TRUE(seen.At("is_blocked").ToBool() && seen.At("can_reapply").ToBool());
    EXPECT_FALSE(seen.At("kick_reapply").ToBool());
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "NO_REAPPLY");
    EXPECT_EQ(Status(m_other, "requestClanInvite", {{"clan_id", clanId}, {"msg", "Sorry"}}), "CLAN_INVITE_ONLY");
    EXPECT_EQ(OwnClanOf(m_other), "");

    setReapply(true);
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", false}}), "SUCCESS");
    EXPECT_EQ(OwnClanOf(m_other), clanId);
}

TEST_F(ClanServer, AChatBanKeepsAMemberOutOfTheChatButNotTheNotices) {
    const std::string clanId = ClanOf(m_player, {m_other});
    const std::string chat = "clan:" + clanId;
    const auto member = SocketIn(m_other, {chat, "global_chat"});
    const Dictionary banned =
        As(m_player, "chatBanPlayerInClan",
           {{"clan_id", clanId}, {"ban_id", m_other.At("player_id")}, {"ban_time", "D"}, {"ban_msg", ""}});
    EXPECT_EQ(banned.At("chatBanPlayerInClan").AsDictionary().At("status").AsText(), "SUCCESS");
    EXPECT_EQ(Post(m_player, chat, "unheard"), 200);
    EXPECT_EQ(Post(m_player, "global_chat", "heard"), 200);
    EXPECT_THAT(NextChat(*member), testing::HasSubstr("heard"));
    EXPECT_EQ(Post(m_other, chat, "hello?"), 403);
    EXPECT_GE(Readable(m_other, "clan_notif:" + clanId), 1);

    // The ban ends with its day, or when it is lifted.
    m_server.Control("clock", {{"advance", 86401}});
    EXPECT_EQ(Post(m_other, chat, "back"), 200);
    As(m_player, "chatBanPlayerInClan",
       {{"clan_id", clanId}, {"ban_id", m_other.At("player_id")}, {"ban_time", "W"}, {"ban_msg", ""}});
    EXPECT_EQ(Post(m_other, chat, "again?"), 403);
    As(m_player, "chatBanPlayerInClan",
       {{"clan_id", clanId}, {"ban_id", m_other.At("player_id")}, {"ban_time", ""}, {"ban_msg", ""}});
    EXPECT_EQ(Post(m_other, chat, "again"), 200);
}

TEST_F(ClanServer, AnApplicationIsAnsweredByAnOfficerOnly) {
    const std::string clanId = Create(m_player, "Picky Ones", "APPLICATION");
    EXPECT_EQ(Status(m_other, "requestClanInvite", {{"clan_id", clanId}, {"msg", "Let me in"}}), "SUCCESS");
    const List invites = Clan(m_player, clanId).At("invites").AsList();
    ASSERT_EQ(invites.Count(), 1);
    EXPECT_EQ(invites.At(0).AsDictionary().At("data").AsDictionary().At("msg").AsText(), "Let me in");
    EXPECT_TRUE(Clan(m_third, clanId).At("invites").AsList().IsEmpty());

    const Dictionary answer{{"clan_id", clanId}, {"requesting_player_id", m_other.At("player_id")}, {"accepted", true}};
    EXPECT_EQ(Status(m_third, "respondClanInvite", answer), "INVALID_PERMISSIONS");
    EXPECT_EQ(OwnClanOf(m_other), "");
    As(m_player, "respondClanInvite", answer);
    EXPECT_EQ(OwnClanOf(m_other), clanId);
    EXPECT_TRUE(Clan(m_player, clanId).At("invites").AsList().IsEmpty());
}

TEST_F(ClanServer, AnInvitationComesByMailAndIsTakenOnce) {
    const std::string clanId = Create(m_player, "By Invitation", "INVITE_ONLY");
    As(m_player, "setPlayerName", {{"name", "Head Coach"}});
    EXPECT_EQ(Status(m_third, "invitePlayerToClan", {{"clan_id", clanId}, {"invite_id", m_other.At("player_id")}}),
              "INVALID_PERMISSIONS");
    As(m_other, "setPlayerSettings", {{"invites_allowed", false}});
    EXPECT_EQ(Status(m_player, "invitePlayerToClan", {{"clan_id", clanId}, {"invite_id", m_other.At("player_id")}}),
              "INVITES_DISALLOWED");
    As(m_other, "setPlayerSettings", {{"invites_allowed", true}});
    EXPECT_EQ(Status(m_player, "invitePlayerToClan", {{"clan_id", clanId}, {"invite_id", m_other.At("player_id")}}),
              "SUCCESS");

    const List mail = As(m_other, "fetchMail").At("SetMail").AsDictionary().At("mail").AsList();
    const auto invitation = std::ranges::find_if(
        mail, [](const Value& m) { return m.AsDictionary().At("screen_id").AsText() == "clan_invite"; });
    ASSERT_NE(invitation, mail.end());
    const Dictionary& data = invitation->AsDictionary().At("data").AsDictionary();
    EXPECT_EQ(data.At("clan_id").AsText(), clanId);
    // Its message names who invites, and to which clan.
    EXPECT_EQ(data.At("message"),
              Value(List{"TEXT_Mail_ClanInvite_Message", "Head Coach", Clan(m_other, clanId).At("name")}));

    // The league's season ends some time: the inbox asks before it joins.
    EXPECT_GT(As(m_other, "getClanLeagueData", {{"clan_id", clanId}})
                  .At("setClanLeagueData")
                  .AsDictionary()
                  .At("finish_ts")
                  .ToDouble(),
              0);
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", true}}), "SUCCESS");
    EXPECT_EQ(OwnClanOf(m_other), clanId);
    EXPECT_EQ(Status(m_other, "leaveClan", {{"clan_id", clanId}}), "SUCCESS");
    EXPECT_EQ(Status(m_other, "joinClan", {{"clan_id", clanId}, {"invited", true}}), "INVALID_JOIN");
}

TEST_F(ClanServer, OnlyTheOwnerOrAnEditingLeaderChangesTheSettings) {
    const std::string clanId = ClanOf(m_player, {m_other});
    const auto set = [&](const Dictionary& who, Dictionary fields) {
        fields.Set("clan_id", clanId);
        return As(who, "setClanSettings", fields).At("setClanSettings").AsDictionary().At("status");
    };
    EXPECT_EQ(set(m_other, {{"join_criteria", "I"}}).ToString(), "INVALID_PERMISSIONS");
    EXPECT_EQ(set(m_third, {{"join_criteria", "I"}}).ToString(), "INVALID_PERMISSIONS");

    const Dictionary statuses =
        set(m_player, {{"leader_edit", true}, {"power_criteria", 1250}, {"level_criteria", 7}, {"name", "Renamed"}})
            .AsDictionary();
    EXPECT_EQ(statuses.At("EDIT").AsText(), "SUCCESS");
    EXPECT_EQ(statuses.At("POWER").AsText(), "SUCCESS");
    EXPECT_EQ(statuses.At("LEVEL").AsText(), "INVALID");
    EXPECT_EQ(statuses.At("NAME").AsText(), "SUCCESS");
    EXPECT_EQ(Clan(m_player, clanId).At("name").AsText(), "Renamed");

    As(m_player, "promotePlayerInClan", {{"clan_id", clanId}, {"promote_id", m_other.At("player_id")}, {"role", 2}});
    const Dictionary byLeader = set(m_other, {{"join_criteria", "A"}, {"leader_edit", false}}).AsDictionary();
    EXPECT_EQ(byLeader.At("JOIN").AsText(), "SUCCESS");
    EXPECT_EQ(byLeader.At("EDIT").AsText(), "INVALID");
    const Dictionary clan = Clan(m_third, clanId);
    EXPECT_EQ(clan.At("join_criteria").AsText(), "A");
    EXPECT_TRUE(clan.At("leader_edit").ToBool());
    EXPECT_EQ(clan.At("power_criteria").ToInt(), 1250);
    EXPECT_EQ(set(m_other, {{"name", "IRON LINEMEN"}}).AsDictionary().At("NAME").AsText(), "NOT_AVAILABLE");
}

TEST_F(ClanServer, WithItsInactivityRulesOnAClanLetsGoOfThoseAwayTooLong) {
    const std::string clanId = ClanOf(m_player, {m_other, m_third});
    As(m_player, "promotePlayerInClan", {{"clan_id", clanId}, {"promote_id", m_other.At("player_id")}, {"role", 2}});
    As(m_player, "setClanSettings", {{"clan_id", clanId}, {"inactive_kick", 7.0}, {"inactive_demote", 3.0}});
    m_server.Control("clock", {{"advance", 4 * 86400}});
    As(m_third, "getPlayerClanData");
    As(m_player, "getPlayerClanData");
    EXPECT_EQ(RoleOf(m_other, clanId), 1);
    m_server.Control("clock", {{"advance", 3 * 86400}});
    As(m_player, "getPlayerClanData");
    EXPECT_EQ(RoleOf(m_other, clanId), -1);
    EXPECT_EQ(RoleOf(m_third, clanId), 0);
    EXPECT_EQ(RoleOf(m_player, clanId), 3);
    EXPECT_EQ(OwnClanOf(m_other), "");
}

TEST_F(ClanServer, AMessageIsDeletedByItsSenderOrAnOfficer) {
    const std::string clanId = ClanOf(m_player, {m_other, m_third});
    const std::string chat = "clan:" + clanId;
    ASSERT_EQ(Post(m_other, chat, "rude"), 200);
    const Dictionary stored =
        m_server.Control("document", {{"name", "chat:" + chat}}).At("messages").AsList().At(0).AsDictionary();
    const Dictionary which{
        {"room_id", chat}, {"msg_id", m_other.At("player_id")}, {"msg_ts", stored.At("ts")}, {"msg_n", stored.At("n")}};
    const auto remove = [&](const Dictionary& who) {
        const Dictionary fields = which.Copy();
        fields.Set("player_id", who.At("player_id"));
        fields.Set("authtoken", who.At("authtoken"));
        return Fetch(Prepare("chatMessageDelete", fields)).status;
    };
    EXPECT_EQ(remove(m_third), 403);
    EXPECT_EQ(remove(m_server.Control("account")), 403);
    EXPECT_EQ(m_server.Control("document", {{"name", "chat:" + chat}})
                  .At("messages")
                  .AsList()
                  .At(0)
                  .AsDictionary()
                  .At("message")
                  .AsText(),
              "rude");
    const Dictionary deleted = As(m_player, "chatMessageDelete", which);
    EXPECT_EQ(deleted.At("setClanMessage").AsDictionary().At("message").AsText(), "TEXT_MessageDeleted");
    EXPECT_EQ(remove(m_other), 200);

    // Once out of the clan, not even his own.
    ASSERT_EQ(Status(m_player, "kickPlayerFromClan",
                     {{"clan_id", clanId},
                      {"kick_id", m_other.At("player_id")},
                      {"kick_msg", ""},
                      {"kick_reason", "S"},
                      {"kick_reapply", false}}),
              "SUCCESS");
    EXPECT_EQ(remove(m_other), 403);
}

TEST_F(ClanServer, WinsCountForTheClanAndTheWeeksEndPaysItsMembersAndCharterOwner) {
    const std::string clanId = ClanOf(m_player, {m_other});
    for (const Dictionary& who : {m_player, m_other}) {
        As(who, "startQuickMatch", {{"node_index", 0}});
        As(who, "finishQuickMatch",
           {{"node_index", 0}, {"player_score", 14}, {"opponent_score", 7}, {"forfeit", false}});
    }
    const auto row = [&](const Dictionary& table) {
        for (const Value& score : table.At("scores").AsList())
            if (score.AsDictionary().At("clan_id").AsText() == clanId) return score.AsDictionary();
        return Dictionary();
    };
    const Dictionary table =
        As(m_other, "getClanLeagueData", {{"clan_id", clanId}}).At("setClanLeagueData").AsDictionary();
    EXPECT_EQ(row(table).At("score").ToInt(), 20);
    const Dictionary clan = Clan(m_player, clanId);
    for (const Value& member : clan.At("members").AsList()) EXPECT_EQ(member.AsDictionary().At("score").ToInt(), 10);

    m_server.Control(
        "document",
        {{"name", "resources"}, {"player_id", m_third.At("player_id")}, {"set", Dictionary{{"gems", 600}}}});
    const Dictionary bought = As(m_third, "buyCharterLeague");
    ASSERT_EQ(bought.At("buyCharterLeague").AsDictionary().Get("status").ToString(), "SUCCESS");
    const std::string charterId = bought.At("setOwnedCharterLeague").AsDictionary().At("ids").AsList().At(0).AsText();
    EXPECT_FALSE(Clan(m_third, charterId).At("helmet_info").AsDictionary().At("HelmetName").AsText().empty());

    m_server.Control("clock", {{"set", table.At("finish_ts").ToDouble() + 60}});
    // Each member hears that his clan's table has ended: the one who asks first at once, the other with his next reply.
    for (const Dictionary& who : {m_player, m_other}) {
        const Dictionary reply = As(who, "getPlayerNameSuggestions");
        ASSERT_TRUE(reply.Has("clearClanLeagueData")) << who.At("player_id").ToString();
        EXPECT_EQ(reply.At("clearClanLeagueData").AsDictionary().At("clan_id").AsText(), clanId);
    }
    EXPECT_FALSE(As(m_player, "getPlayerNameSuggestions").Has("clearClanLeagueData"));
    const auto tagged = [&](const Dictionary& who, const std::string& prefix) {
        const List mail = As(who, "fetchMail").At("SetMail").AsDictionary().At("mail").AsList();
        return std::ranges::count_if(
            mail, [&](const Value& m) { return m.AsDictionary().At("tag").AsText().starts_with(prefix); });
    };
    EXPECT_EQ(tagged(m_player, "clan_season_rewards:"), 1);
    EXPECT_EQ(tagged(m_other, "clan_season_rewards:"), 1);
    EXPECT_EQ(tagged(m_third, "clan_rarity_rewards:" + charterId), 1);
    EXPECT_EQ(tagged(m_third, "clan_season_rewards:"), 0);

    // The next week starts from nothing, and pays nothing twice.
    const Dictionary next =
        As(m_other, "getClanLeagueData", {{"clan_id", clanId}}).At("setClanLeagueData").AsDictionary();
    EXPECT_EQ(row(next).At("score").ToInt(), 0);
    EXPECT_GT(next.At("finish_ts").ToDouble(), table.At("finish_ts").ToDouble());
    EXPECT_EQ(tagged(m_player, "clan_season_rewards:"), 1);
}

TEST_F(ClanServer, AMemberHelpsAnotherOnceAndOnlyInHisOwnClan) {
    ASSERT_EQ(Status(m_player, "joinClan", {{"clan_id", "mc1"}, {"invited", false}}), "SUCCESS");
    const List helps = As(m_player, "getPlayerClanData").At("setAllClanHelps").AsDictionary().At("helps").AsList();
    ASSERT_FALSE(helps.IsEmpty());
    const Dictionary help = helps.At(0).AsDictionary();
    const Dictionary fields{{"member_id", help.At("player_id")}, {"clan_id", "mc1"}, {"help_uid", help.At("help_uid")}};

    EXPECT_EQ(Status(m_other, "helpClanMember", fields), "INVALID_PLAYER");
    const Dictionary helped = As(m_player, "helpClanMember", fields).At("setClanHelp").AsDictionary();
    EXPECT_EQ(helped.At("help_collects").ToInt(), 1);
    EXPECT_EQ(helped.At("helpers").AsList().Count(), 1);
    EXPECT_EQ(Status(m_player, "helpClanMember", fields), "INVALID");
}

TEST_F(ClanServer, AClanLeftOrFoundedOutOfAnotherShowsNoneOfTheOldClansHelpRequests) {
    ASSERT_EQ(Status(m_player, "joinClan", {{"clan_id", "mc1"}, {"invited", false}}), "SUCCESS");
    const Dictionary left = As(m_player, "leaveClan", {{"clan_id", "mc1"}});
    ASSERT_EQ(left.At("leaveClan").AsDictionary().Get("status").ToString(), "SUCCESS");
    EXPECT_TRUE(left.At("setAllClanHelps").AsDictionary().At("helps").AsList().IsEmpty());

    ASSERT_EQ(Status(m_player, "joinClan", {{"clan_id", "mc1"}, {"invited", false}}), "SUCCESS");
    const Dictionary founded = As(m_player, "createClan",
                                  {{"name", "Fresh Start"},
                                   {"motto", ""},
                                   {"join_criteria", "EVERYONE"},
                                   {"symbol", 1},
                                   {"lang_code", "en"},
                                   {"reject_bad_words", true}});

    ASSERT_EQ(founded.At("createClan").AsDictionary().Get("status").ToString(), "SUCCESS");
    EXPECT_TRUE(founded.At("setAllClanHelps").AsDictionary().At("helps").AsList().IsEmpty());
}

}  // namespace
}  // namespace Brim::LocalServer
