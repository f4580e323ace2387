/*
 * Checks how the server keeps identities made of an email address and a password, and how players
 * sign in with them and link them. Identity sends packed credentials to the game API; the access
 * token that comes back from Create or Login is what Link needs to tie the identity to the current
 * player. IdentityPages gets its token through the sign-in pages instead: Authorize posts the
 * forms, CodeIn takes the code from the redirect, and Trade turns it into a token with the
 * verifier behind the challenge. Refusals matter as much as successes here, so limits are tried on
 * both sides and secrets are looked for in the stored files.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "framework/core/encoding/Encryption.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

class Identity : public LocalServerTest {
protected:
    // Credentials travel as compressed JSON in the single text field "creds".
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
        // The field is left out altogether when there is no policy, and a link to an identity that
        // belongs to another player then reports a conflict.
        if (!policy.empty()) fields.Set("merge_policy", policy);
        return OwnReply("linkAccount", fields);
    }
    // Later requests come from a new account, while the earlier player stays on the server. A test
    // that needs the old player_id must save it first.
    void BecomeNewPlayer() { m_player = m_server.Control("account"); }
};

TEST_F(Identity, SignsInOnlyWithThePasswordItWasMadeWithWhichItNeverStores) {
    // Made with capitals in the address and used in small letters below: both spellings are one
    // identity, so a second Create is refused even with another password.
    const Dictionary created = Create("Coach@Example.com", "Secret#123");
    ASSERT_EQ(created.At("status"), Value("SUCCESS"));
    EXPECT_FALSE(created.At("access_token").AsText().empty());
    EXPECT_EQ(Create("coach@example.com", "Other#456").At("status"), Value("ACCOUNT_EXISTS"));

    EXPECT_EQ(Login("coach@example.com", "Secret#123").At("status"), Value("SUCCESS"));
    // A wrong password and an unknown address get the same status.
    for (const auto& [email, password] :
         {std::pair{"coach@example.com", "Secret#124"}, {"nobody@example.com", "Secret#123"}})
        EXPECT_EQ(Login(email, password).At("status"), Value("FAILED")) << email << " " << password;

    // Looks for the plain password in the raw bytes of the files, whatever their format.
    for (const auto& file : std::filesystem::directory_iterator(m_server.DataDir()))
        EXPECT_FALSE(Engine::Contains(Engine::ReadFile(file).value_or(""), "Secret#123")) << file;
}

TEST_F(Identity, RefusesALongPasswordOrAddressBeforeStretchingIt) {
    // Packed, a megabyte of one letter fits easily in a request, and so do 32 MB of spaces: neither is unpacked, for
    // each declares more than the longest of credentials would take. Only the server's answers are timed.
    const std::vector<std::string> bombs{Packed({{"e", "coach@example.com"}, {"p", std::string(1 << 20, 'a')}}),
                                         KW::Encryption::Compress(std::string(32 << 20, ' '))};
    // Started after the bombs are packed, so that the cost of packing them here is left out.
    const auto started = std::chrono::steady_clock::now();
    // At 2000 letters this password is small enough to be unpacked, so it is the check of its own
    // length that refuses it.
    const Engine::HttpReply reply = Fetch(Prepare(
        "createFusionAuthAccount", {{"creds", Packed({{"e", "coach@example.com"}, {"p", std::string(2000, 'a')}})}}));
    EXPECT_EQ(reply.status, 400);
    EXPECT_THAT(reply.body, testing::HasSubstr("password is longer than 128"));
    for (const std::string& packed : bombs) {
        // 64 << 10 is 65,536 bytes, so the 32 MiB of spaces must have shrunk to less than 1/512
        // for the test to mean anything.
        ASSERT_LT(packed.size(), size_t{64} << 10);
        const Engine::HttpReply unpacked = Fetch(Prepare("createFusionAuthAccount", {{"creds", packed}}));
        EXPECT_EQ(unpacked.status, 400);
        EXPECT_THAT(unpacked.body, testing::HasSubstr("declares an impossible length"));
    }
    // All three refusals together have to fit in one second, which they would not if the server
    // first did the costly work that the sizes ask for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    EXPECT_EQ(Fetch(Prepare("loginFusionAuth", {{"creds", Packed({{"e", std::string(300, 'e')}, {"p", "x"}})}})).status,
              400);
    // What an account keeps of its player is bounded too.
    for (const Dictionary& details : {Dictionary{{"c", std::string(1000, 'c')}}, Dictionary{{"b", Dictionary()}}}) {
        // The address and password are good ones, so only the added detail, one too long and one
        // not a text, can be the cause of the refusal.
        Dictionary credentials{{"e", "coach@example.com"}, {"p", "Secret#123"}};
        for (const auto& [key, value] : details) credentials.Set(key, value);
        EXPECT_EQ(Fetch(Prepare("createFusionAuthAccount", {{"creds", Packed(credentials)}})).status, 400);
    }
    // Exactly 128 is still accepted. The address being free also shows that none of the refused
    // requests above left an account behind.
    EXPECT_EQ(Create("coach@example.com", std::string(128, 'a')).At("status"), Value("SUCCESS"));
}

TEST_F(Identity, APlayerMakesAFewIdentitiesADayAndNoneStandsInAnothersWay) {
    m_server.Control("clock", {{"frozen", true}});
    const auto create = [&](int n) { return Create(std::to_string(n) + "@example.com", "Secret#123").At("status"); };
    for (int n = 0; n < 3; ++n) EXPECT_EQ(create(n), "SUCCESS") << n;
    EXPECT_EQ(create(3), "FAILED");
    // One second short of a full day the player is still refused; the next second completes the 24
    // hours.
    m_server.Control("clock", {{"advance", 24 * 3600 - 1}});
    EXPECT_EQ(create(3), "FAILED");
    m_server.Control("clock", {{"advance", 1}});
    EXPECT_EQ(create(3), "SUCCESS");
    EXPECT_EQ(create(0), "ACCOUNT_EXISTS");

    // The identities made stay whole, and another player makes his own meanwhile.
    BecomeNewPlayer();
    // The limit belongs to the player who makes the identities, so a new player is not held back
    // by it.
    EXPECT_EQ(Create("honest@example.com", "Secret#123").At("status"), "SUCCESS");
    EXPECT_EQ(Login("1@example.com", "Secret#123").At("status"), "SUCCESS");
}

TEST_F(Identity, KeepsTheNewestAccessTokensOfEachSignIn) {
    const Value first = Create("coach@example.com", "Secret#123").At("access_token");
    Value newest;
    // Eight more sign-ins after the Create push the first token out, while the last one still
    // works. A token with one letter added matches none.
    for (int signIn = 0; signIn < 8; ++signIn) newest = Login("coach@example.com", "Secret#123").At("access_token");
    EXPECT_EQ(Link(first).At("status"), "UNKNOWN_PLAYER");
    EXPECT_EQ(Link(newest.AsText() + "x").At("status"), "UNKNOWN_PLAYER");
    EXPECT_EQ(Link(newest).At("status"), "SUCCESS");
}

TEST_F(Identity, APasswordResetNeedsAKnownAccount) {
    Create("coach@example.com", "Secret#123");
    EXPECT_EQ(OwnReply("resetFusionAuthPassword", {{"email", "coach@example.com"}}).At("status"), Value("SUCCESS"));
    EXPECT_EQ(OwnReply("resetFusionAuthPassword", {{"email", "else@example.com"}}).At("status"),
              Value("ACCOUNT_NOT_FOUND"));
}

TEST_F(Identity, ALinkedAccountConflictsWithAnotherCareerUntilItIsRestored) {
    // Saved now because BecomeNewPlayer replaces m_player, and the conflict and the restored
    // log-in are compared with it.
    const std::string firstPlayer = m_player.At("player_id").AsText();
    const Value token = Create("coach@example.com", "Secret#123").At("access_token");
    EXPECT_EQ(Link("no such token").At("status"), Value("UNKNOWN_PLAYER"));
    EXPECT_EQ(Link(token).At("status"), Value("SUCCESS"));
    // The same player linking again is told so and gets no conflict.
    EXPECT_EQ(Link(token).At("status"), Value("ACCOUNT_ALREADY_LINKED"));

    BecomeNewPlayer();
    const Value secondToken = Login("coach@example.com", "Secret#123").At("access_token");
    // The identity is already tied to the first player's career, so without a policy nothing is
    // decided and the reply names that player.
    const Dictionary conflict = Link(secondToken);
    EXPECT_EQ(conflict.At("status"), Value("CONFLICT"));
    EXPECT_EQ(conflict.At("conflict_id"), Value(firstPlayer));
    EXPECT_EQ(conflict.At("conflict_email"), Value("coach@example.com"));

    const Dictionary restored = Link(secondToken, "RESTORE");
    ASSERT_EQ(restored.At("status"), Value("RESTORED"));
    // The log-in is sent from yet another account, so it is the restored secret key alone that
    // leads back to the first player.
    m_player = m_server.Control("account");
    const Dictionary login = Call("login", {{"secretkey", restored.At("secretkey")}});
    EXPECT_EQ(login.At("setAuthToken").AsDictionary().At("player_id"), Value(firstPlayer));
}

// Text that cannot be unpacked is a bad request with status 400, and not a failed sign-in.
TEST_F(Identity, CredentialsThatAreNotPackedJsonAreRefused) {
    for (const char* creds : {"plain text", ""})
        EXPECT_EQ(Fetch(Prepare("loginFusionAuth", {{"creds", creds}})).status, 400) << creds;
}

}  // namespace
}  // namespace Brim::LocalServer

namespace Brim::LocalServer {
namespace {

/// Plays the browser on the service's sign-in pages, for an application that waits on a loopback port.
class IdentityPages : public Identity {
protected:
    static constexpr const char* kRedirect = "http://localhost:8166/";

    // The forms below write this password as Secret%23123, because "#" has to be percent-encoded
    // in a form.
    IdentityPages() { Create("coach@example.com", "Secret#123"); }

    // Makes the S256 challenge of a proof key: the hash goes out with the sign-in, and the
    // verifier itself is shown only when the code is traded.
    static std::string Challenge(const std::string& verifier) {
        return Engine::ToBase64Url(Engine::Hash(Engine::eHash::SHA256, verifier));
    }
    Engine::HttpReply Post(const std::string& page, const std::string& form) const {
        Engine::HttpCall call{.url = m_server.Url() + "identity/oauth2/" + page, .method = "POST", .body = form};
        call.headers.Set("content-type", "application/x-www-form-urlencoded");
        // The redirect has to be read and not followed: its location carries the code, and the
        // tests run no application on the loopback port.
        call.followRedirects = false;
        return Fetch(call);
    }
    /// Signs in and answers the consent; returns where the browser is sent.
    std::string Authorize(const std::string& challenge, const std::string& password, const char* consent) const {
        // The redirect_uri is kRedirect in percent-encoded form. The two must stay the same, as
        // Trade sends kRedirect unless told otherwise.
        const std::string asked = "client_id=brim-desktop&redirect_uri=http%3A%2F%2Flocalhost%3A8166%2F&state=s1&"
                                  "challenge=" +
                                  challenge;
        const Engine::HttpReply signedIn =
            Post("authorize", asked + "&email=coach%40example.com&password=" + password + "&action=sign_in");
        const size_t ticket = signedIn.body.find("name=\"ticket\" value=\"");
        // No ticket means that the sign-in was refused; the page itself is returned so that a test
        // can read what it says.
        if (ticket == std::string::npos) return signedIn.body;
        // 21 is the length of the text searched for above, so the value starts right after its
        // opening quote and runs to the next quote.
        const std::string value = signedIn.body.substr(ticket + 21, signedIn.body.find('"', ticket + 21) - ticket - 21);
        return Post("consent", "ticket=" + value + "&action=" + consent).headers.Find("location").value_or("");
    }
    static std::string CodeIn(const std::string& location) {
        // The 5 skips "code=". In "?code=abc&state=s1" the result is "abc"; with no "&" behind the
        // code, substr takes the rest of the text. A location without a code gives an empty text.
        const size_t at = location.find("code=");
        return at == std::string::npos ? "" : location.substr(at + 5, location.find('&', at) - at - 5);
    }
    Dictionary Trade(const std::string& code, const std::string& verifier, const std::string& redirect = kRedirect) {
        return OwnReply("getFusionAuthToken",
                        {{"auth_code", code}, {"redirect", redirect}, {"code_verifier", verifier}});
    }
};

TEST_F(IdentityPages, ACodeIsTradedOnceAndOnlyWithItsOwnVerifierAndRedirect) {
    const std::string verifier(43, 'v');
    const std::string code = CodeIn(Authorize(Challenge(verifier), "Secret%23123", "allow"));
    ASSERT_FALSE(code.empty());
    // The wrong verifier has the same length as the right one, so it is refused for its content.
    EXPECT_EQ(Trade(code, std::string(43, 'w')).At("status"), Value("FAILED"));
    // A failed trade spends the code too.
    EXPECT_EQ(Trade(code, verifier).At("status"), Value("FAILED"));

    const std::string second = CodeIn(Authorize(Challenge(verifier), "Secret%23123", "allow"));
    // Needs a fresh code, since the first is spent, and differs from the redirect it was issued
    // for only in the port.
    EXPECT_EQ(Trade(second, verifier, "http://localhost:9999/").At("status"), Value("FAILED"));
    const std::string third = CodeIn(Authorize(Challenge(verifier), "Secret%23123", "allow"));
    // The third code is traded with everything right, which shows that the failures above were due
    // to what was changed. Its token links like one from Login, and trading the code again fails.
    const Dictionary traded = Trade(third, verifier);
    ASSERT_EQ(traded.At("status"), Value("SUCCESS"));
    EXPECT_EQ(Link(traded.At("access_token")).At("status"), Value("SUCCESS"));
    EXPECT_EQ(Trade(third, verifier).At("status"), Value("FAILED"));
}

TEST_F(IdentityPages, AWrongPasswordSaysWhatToDoAndARefusalGoesBackWithoutACode) {
    const std::string challenge = Challenge(std::string(43, 'v'));
    EXPECT_THAT(Authorize(challenge, "Wrong%231234", "allow"), testing::HasSubstr("Check them and try again"));
    // The application gets its own state back with the error, so it can tell which sign-in was
    // turned down.
    EXPECT_EQ(Authorize(challenge, "Secret%23123", "deny"), std::string(kRedirect) + "?error=access_denied&state=s1");
}

TEST_F(IdentityPages, NothingIsSentToARedirectThatIsNotTheApplicationsOwnLoopback) {
    // One redirect is on a foreign host, one adds a path to the right address, and one has a host
    // name that merely begins with "localhost". Comparing only the start of the address would let
    // the last two through.
    for (const char* redirect : {"https%3A%2F%2Fevil.example%2F", "http%3A%2F%2Flocalhost%3A8166%2Fx",
                                 "http%3A%2F%2Flocalhost.evil.example%3A80%2F"}) {
        const Engine::HttpReply page =
            Get(std::string("identity/oauth2/authorize?client_id=brim-desktop&") +
                "response_type=code&code_challenge_method=S256&code_challenge=" + Challenge("v") +
                "&state=s&redirect_uri=" + redirect);
        EXPECT_EQ(page.status, 400) << redirect;
        // The form is posted without going through the page, so the handler of the form has to
        // check the redirect itself. Even a cancel may not send the browser there.
        const Engine::HttpReply cancel =
            Post("authorize", std::string("client_id=brim-desktop&state=s&challenge=") + Challenge("v") +
                                  "&action=cancel&redirect_uri=" + redirect);
        EXPECT_EQ(cancel.status, 400) << redirect;
        EXPECT_TRUE(cancel.headers.Find("location").value_or("").empty()) << redirect;
    }
    // The redirect is the right one here; only the challenge and its method are missing, and that
    // is enough for a refusal.
    const Engine::HttpReply noProofKey =
        Get("identity/oauth2/authorize?client_id=brim-desktop&response_type=code&redirect_uri="
            "http%3A%2F%2Flocalhost%3A8166%2F&state=s");
    EXPECT_EQ(noProofKey.status, 400);
}

}  // namespace
}  // namespace Brim::LocalServer
