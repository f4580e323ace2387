#include <chrono>
#include <filesystem>

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "framework/core/encoding/Encryption.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

class Identity : public LocalServerTest {
protected:
    static std::string Packed(const Dictionary& credentials) {
        return KW::Encryption::Compress(Engine::Json::Write(credentials));
    }
    Dictionary Create(const std::string& email, const std::string& password) {
        return OwnReply(
            "createFusionAuthAccount",
            {{"creds", Packed({{"e", email}, {"p", password}, {"c", "US"}, {"b", "2001-02-28"}, {"m", true}})}});
    }
    Dictionary Login(const std::string& email, const std::string& password) {
        return OwnReply("loginFusionAuth", {{"creds", Packed({{"e", email}, {"p", password}})}});
    }
    /// Links the current player, with a policy unless it is empty.
    Dictionary Link(const Value& accessToken, const std::string& policy = {}) {
        Dictionary fields{{"access_token", accessToken}, {"refresh_token", "r"}};
        if (!policy.empty()) fields.Set("merge_policy", policy);
        return OwnReply("linkAccount", fields);
    }
    void BecomeNewPlayer() { m_player = m_server.Control("account"); }
};

TEST_F(Identity, SignsInOnlyWithThePasswordItWasMadeWithWhichItNeverStores) {
    const Dictionary created = Create("Coach@Example.com", "Secret#123");
    ASSERT_EQ(created.At("status"), Value("SUCCESS"));
    EXPECT_FALSE(created.At("access_token").AsText().empty());
    EXPECT_EQ(Create("coach@example.com", "Other#456").At("status"), Value("ACCOUNT_EXISTS"));

    EXPECT_EQ(Login("coach@example.com", "Secret#123").At("status"), Value("SUCCESS"));
    for (const auto& [email, password] :
         {std::pair{"coach@example.com", "Secret#124"}, {"nobody@example.com", "Secret#123"}})
        EXPECT_EQ(Login(email, password).At("status"), Value("FAILED")) << email << " " << password;

    for (const auto& file : std::filesystem::directory_iterator(m_server.DataDir()))
        EXPECT_FALSE(Engine::Contains(Engine::ReadFile(file).value_or(""), "Secret#123")) << file;
}

TEST_F(Identity, RefusesALongPasswordOrAddressBeforeStretchingIt) {
    const auto started = std::chrono::steady_clock::now();
    // Packed, a megabyte of one letter fits easily in a request.
    const Engine::HttpReply reply =
        Fetch(Prepare("createFusionAuthAccount",
                      {{"creds", Packed({{"e", "coach@example.com"}, {"p", std::string(1 << 20, 'a')}})}}));
    EXPECT_EQ(reply.status, 400);
    EXPECT_THAT(reply.body, testing::HasSubstr("password is longer than 128"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    EXPECT_EQ(Fetch(Prepare("loginFusionAuth", {{"creds", Packed({{"e", std::string(300, 'e')}, {"p", "x"}})}})).status,
              400);
    // What an account keeps of its player is bounded too.
    for (const Dictionary& details : {Dictionary{{"c", std::string(1000, 'c')}}, Dictionary{{"b", Dictionary()}}}) {
        Dictionary credentials{{"e", "coach@example.com"}, {"p", "Secret#123"}};
        for (const auto& [key, value] : details) credentials.Set(key, value);
        EXPECT_EQ(Fetch(Prepare("createFusionAuthAccount", {{"creds", Packed(credentials)}})).status, 400);
    }
    EXPECT_EQ(Create("coach@example.com", std::string(128, 'a')).At("status"), Value("SUCCESS"));
}

TEST_F(Identity, APasswordResetNeedsAKnownAccount) {
    Create("coach@example.com", "Secret#123");
    EXPECT_EQ(OwnReply("resetFusionAuthPassword", {{"email", "coach@example.com"}}).At("status"), Value("SUCCESS"));
    EXPECT_EQ(OwnReply("resetFusionAuthPassword", {{"email", "else@example.com"}}).At("status"),
              Value("ACCOUNT_NOT_FOUND"));
}

TEST_F(Identity, ALinkedAccountConflictsWithAnotherCareerUntilItIsRestored) {
    const std::string firstPlayer = m_player.At("player_id").AsText();
    const Value token = Create("coach@example.com", "Secret#123").At("access_token");
    EXPECT_EQ(Link("no such token").At("status"), Value("UNKNOWN_PLAYER"));
    EXPECT_EQ(Link(token).At("status"), Value("SUCCESS"));
    EXPECT_EQ(Link(token).At("status"), Value("ACCOUNT_ALREADY_LINKED"));

    BecomeNewPlayer();
    const Value secondToken = Login("coach@example.com", "Secret#123").At("access_token");
    const Dictionary conflict = Link(secondToken);
    EXPECT_EQ(conflict.At("status"), Value("CONFLICT"));
    EXPECT_EQ(conflict.At("conflict_id"), Value(firstPlayer));
    EXPECT_EQ(conflict.At("conflict_email"), Value("coach@example.com"));

    const Dictionary restored = Link(secondToken, "RESTORE");
    ASSERT_EQ(restored.At("status"), Value("RESTORED"));
    m_player = m_server.Control("account");
    const Dictionary login = Call("login", {{"secretkey", restored.At("secretkey")}});
    EXPECT_EQ(login.At("setAuthToken").AsDictionary().At("player_id"), Value(firstPlayer));
}

TEST_F(Identity, CredentialsThatAreNotPackedJsonAreRefused) {
    for (const char* creds : {"plain text", ""})
        EXPECT_EQ(Fetch(Prepare("loginFusionAuth", {{"creds", creds}})).status, 400) << creds;
}

}  // namespace
}  // namespace Brim::LocalServer
