// The publisher's identity accounts, which a player links a game profile to so that it can be restored elsewhere.
// Passwords are kept only as salted, stretched hashes, and neither they nor tokens are ever logged.
//
// It also plays the identity service's own web pages, for a sign-in in the system's browser: the authorization-code
// flow of native applications, with a proof key (S256) and a redirect to a loopback port. The game server's
// "getFusionAuthToken" trades the code, and the key's verifier, for the tokens.

#include <algorithm>
#include <optional>
#include <regex>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "framework/core/encoding/Encryption.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/Refusal.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Identity.h"

namespace Brim::LocalServer {
namespace {

using Engine::eHash;

/// Shared, one for each identity: "identity:" and the hash of its e-mail in lower case, so that no player's identities
/// fill a document that holds another's.
constexpr const char* kIdentityPrefix = "identity:";
/// Shared, from before identities had a document each: by e-mail in lower case. Read, and changed in place.
constexpr const char* kEarlierIdentities = "identities";
/// Shared, from before an identity kept its own tokens: e-mails by the hash of an access token. Only read.
constexpr const char* kEarlierTokens = "identity_tokens";
/// The player's own: when each identity that he made was made, oldest first.
constexpr const char* kMade = "identities_made";
/// What one player may make in a day of the server's clock: an address mistyped, and one more.
constexpr int kMostIdentitiesADay = 3;
constexpr double kSecondsPerDay = 24 * 3600;
/// The access tokens that an identity keeps, the newest: one for each device that signs in with it, and more.
constexpr int kTokensKept = 8;
constexpr const char* kGrants = "identity_grants";  ///< Shared: sign-ins that wait for consent, by ticket.
constexpr const char* kCodes = "identity_codes";    ///< Shared: codes not yet traded, by their hash.
constexpr double kGrantSeconds = 600;               ///< How long a sign-in page's ticket and a code last.
constexpr size_t kLongestField = 512;               ///< Any one field of the web pages.
/// The applications that may ask for a sign-in.
constexpr std::string_view kClientIds[] = {"brim-desktop"};
constexpr int kStretching = 4096;
constexpr size_t kSaltBytes = 16;
constexpr size_t kTokenBytes = 24;
// Stretching runs over the whole password, so its length is bounded before anything else is done with it.
constexpr size_t kLongestPassword = 128;
constexpr size_t kLongestEmail = 254;
constexpr size_t kLongestDetail = 32;  ///< A country or a date of birth.
/// The unpacked "creds" field: the longest of each of its texts, every character escaped, and room to spare. A field
/// that declares more is refused before it is unpacked, so a small field cannot make the server unpack megabytes.
constexpr size_t kLongestCredentials = 4096;

std::string Hex(std::string_view bytes) { return Engine::ToHex(bytes); }

std::string PasswordHash(const std::string& salt, const std::string& password) {
    std::string hash = password;
    for (int round = 0; round < kStretching; ++round) {
        hash += password;
        hash = Engine::Hmac(eHash::SHA256, salt, hash);
    }
    return Hex(hash);
}

std::string TokenKey(const std::string& token) { return Hex(Engine::Hash(eHash::SHA256, token)); }

/// The "creds" field: packed JSON, as the client writes it.
Dictionary Credentials(Request& request) {
    std::optional<Engine::Value> parsed;
    try {
        parsed = Engine::Json::Parse(KW::Encryption::Decompress(request.Text("creds"), kLongestCredentials));
    } catch (const std::exception& error) {
        Reject(std::string("The credentials are not packed JSON: ") + error.what());
    }
    if (!parsed || !parsed->IsDictionary()) Reject("The credentials are not a JSON object");
    const Dictionary& credentials = parsed->AsDictionary();
    const std::tuple<const char*, const char*, size_t> bounds[] = {{"p", "password", kLongestPassword},
                                                                   {"e", "e-mail address", kLongestEmail},
                                                                   {"c", "country", kLongestDetail},
                                                                   {"b", "date of birth", kLongestDetail}};
    for (const auto& [key, what, longest] : bounds) {
        const Value& value = credentials.Get(key);
        if (!value.IsNull() && !value.IsText()) Reject("The " + std::string(what) + " is not text");
        if (value.IsText() && value.AsText().size() > longest)
            Reject("The " + std::string(what) + " is longer than " + std::to_string(longest) + " bytes");
    }
    return credentials;
}

std::string EmailOf(const Dictionary& credentials) {
    return Engine::ToLower(Engine::Trim(credentials.Get("e").ToString()));
}

/// The identity's own document; empty when there is none.
Dictionary IdentityOf(Request& request, const std::string& email) {
    const Dictionary own = request.Shared().Document(kIdentityPrefix + TokenKey(email));
    if (!own.IsEmpty()) return own;
    const Value earlier = request.Shared().Document(kEarlierIdentities).Get(email);
    return earlier.IsDictionary() ? earlier.AsDictionary() : Dictionary();
}

void StoreIdentity(Request& request, const std::string& email, const std::string& password, const Dictionary& details) {
    const std::string salt = Hex(Engine::RandomBytes(kSaltBytes));
    request.Shared().Replace(kIdentityPrefix + TokenKey(email), {{"email", email},
                                                                 {"salt", salt},
                                                                 {"hash", PasswordHash(salt, password)},
                                                                 {"country", details.Get("c")},
                                                                 {"birthdate", details.Get("b")},
                                                                 {"mailing_list", details.Get("m").ToBool()},
                                                                 {"player_id", ""}});
}

bool IsPasswordOf(Request& request, const std::string& email, const std::string& password) {
    const Dictionary known = IdentityOf(request, email);
    if (known.IsEmpty()) return false;
    return PasswordHash(known.Get("salt").ToString(), password) == known.Get("hash").ToString();
}

/// An access token names its identity, which keeps the hashes of its newest ones.
void ReplyWithTokens(Request& request, const std::string& email) {
    const std::string access = TokenKey(email) + "." + Hex(Engine::RandomBytes(kTokenBytes));
    const std::string refresh = Hex(Engine::RandomBytes(kTokenBytes));
    const Dictionary identity = request.Shared().Document(kIdentityPrefix + TokenKey(email));
    if (identity.IsEmpty()) {
        // One made before identities had documents of their own moves into its own.
        const Dictionary earlier = IdentityOf(request, email);
        for (const auto& [key, value] : earlier) identity.Set(key, value);
        identity.Set("email", email);
        request.Shared().Document(kEarlierIdentities).Remove(email);
    }
    List tokens = identity.Get("tokens").IsList() ? identity.At("tokens").AsList() : List();
    tokens.Add(TokenKey(access));
    if (tokens.Count() > kTokensKept) tokens.Items().erase(tokens.Items().begin());
    identity.Set("tokens", tokens);
    request.Reply({{"status", "SUCCESS"}, {"access_token", access}, {"refresh_token", refresh}});
}

/// The identity that an access token was given for; empty for none.
Dictionary IdentityWithToken(Request& request, const std::string& access) {
    const size_t dot = access.find('.');
    if (dot == std::string::npos) {
        const std::string email = request.Shared().Document(kEarlierTokens).Get(TokenKey(access)).ToString();
        return email.empty() ? Dictionary() : IdentityOf(request, email);
    }
    const Dictionary identity = request.Shared().Document(kIdentityPrefix + access.substr(0, dot));
    const Value& tokens = identity.Get("tokens");
    if (!tokens.IsList() || std::ranges::count(tokens.AsList().Items(), Value(TokenKey(access))) == 0) return {};
    return identity;
}

/// Makes room for one more identity of the player's making today, or says that there is none.
bool MayMakeIdentity(Request& request) {
    const Dictionary made = request.Player().Document(kMade);
    List times = made.Get("times").IsList() ? made.At("times").AsList() : List();
    std::erase_if(times.Items(), [&](const Value& time) { return time.ToDouble() <= request.Now() - kSecondsPerDay; });
    if (times.Count() >= kMostIdentitiesADay) return false;
    times.Add(request.Now());
    made.Set("times", times);
    return true;
}

void LoginIdentity(Request& request) {
    const Dictionary credentials = Credentials(request);
    if (!IsPasswordOf(request, EmailOf(credentials), credentials.Get("p").ToString()))
        return request.Reply({{"status", "FAILED"}});
    ReplyWithTokens(request, EmailOf(credentials));
}

void CreateIdentity(Request& request) {
    const Dictionary credentials = Credentials(request);
    const std::string email = EmailOf(credentials);
    const std::string password = credentials.Get("p").ToString();
    if (email.find('@') == std::string::npos || password.empty()) return request.Reply({{"status", "FAILED"}});
    if (!IdentityOf(request, email).IsEmpty()) return request.Reply({{"status", "ACCOUNT_EXISTS"}});
    if (!MayMakeIdentity(request)) return request.Reply({{"status", "FAILED"}});

    StoreIdentity(request, email, password, credentials);
    ReplyWithTokens(request, email);
}

/// No mail leaves this machine; the request is only recorded.
void ResetPassword(Request& request) {
    const std::string email = Engine::ToLower(Engine::Trim(request.Text("email")));
    if (email.size() > kLongestEmail) Reject("The e-mail address is longer than " + std::to_string(kLongestEmail));
    const Dictionary identity = IdentityOf(request, email);
    if (identity.IsEmpty()) return request.Reply({{"status", "ACCOUNT_NOT_FOUND"}});
    identity.Set("reset_asked", request.Now());
    request.Reply({{"status", "SUCCESS"}});
}

// The web pages of the sign-in.

/// A sign-in as the application asked for it. Its redirect is checked before anything is sent there.
struct Authorization {
    std::string clientId;
    std::string redirectUri;
    std::string state;
    std::string challenge;

    Dictionary ToDictionary() const {
        return {{"client_id", clientId}, {"redirect_uri", redirectUri}, {"state", state}, {"challenge", challenge}};
    }
};

std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string QueryEscape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += {'%', kDigits[c >> 4], kDigits[c & 15]};
        }
    }
    return escaped;
}

/// A form's fields, with "+" for a blank as browsers send them.
HttpRequest FormOf(const HttpRequest& http) {
    HttpRequest form;
    std::string body = http.body;
    for (char& c : body) c = c == '+' ? ' ' : c;
    form.SetTarget("?" + body);
    return form;
}

std::string FieldOf(const HttpRequest& fields, std::string_view name) {
    std::string value = fields.Query(name);
    if (value.size() > kLongestField) Reject("The field " + std::string(name) + " is too long");
    return value;
}

/// Native applications receive the code on a loopback port of their own choosing, at its root.
/// A loopback port of a desktop, or the app's own address, which a phone's web view inside the game catches.
bool IsLoopbackRedirect(const std::string& uri) {
    static const std::regex loopback(R"(http://(localhost|127\.0\.0\.1|\[::1\]):[0-9]{1,5}/)");
    return uri == "orvane://auth" || std::regex_match(uri, loopback);
}

/// A challenge is the hash of a verifier of 43 to 128 characters, in base 64 for URLs: 43 characters.
bool IsChallenge(const std::string& challenge) {
    static const std::regex digest(R"([A-Za-z0-9_-]{43})");
    return std::regex_match(challenge, digest);
}

HttpResponse Html(const std::string& title, const std::string& content, int status = OK) {
    static constexpr std::string_view kStyle =
        "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;background:#0A1024;"
        "color:#F4F7FF;font:16px Inter,system-ui,sans-serif}"
        "main{width:420px;padding:32px;background:#141E3F;border:1px solid #34457F;border-radius:12px}"
        "h1{margin:0 0 8px;font:32px 'Bebas Neue',Impact,sans-serif;letter-spacing:1px}"
        "p{color:#9AA8D1;line-height:1.5}label{display:block;margin:16px 0 4px;color:#9AA8D1;font-size:13px;"
        "text-transform:uppercase;letter-spacing:1px}"
        "input{box-sizing:border-box;width:100%;height:48px;padding:0 12px;background:#0A1024;color:#F4F7FF;"
        "border:1px solid #34457F;border-radius:12px;font-size:16px}"
        ".row{display:flex;gap:12px;margin-top:24px}button{flex:1;height:48px;border-radius:12px;border:1px solid "
        "#34457F;background:#1F2C58;color:#F4F7FF;font:20px 'Bebas Neue',Impact,sans-serif;cursor:pointer}"
        "button.go{background:#C8F53A;border-color:#C8F53A;color:#0A1024}"
        ".error{padding:12px;border-radius:12px;background:#3a1424;color:#FF4D5E}ul{color:#F4F7FF}";
    return {status,
            "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + Escape(title) +
                "</title><style>" + std::string(kStyle) + "</style></head><body><main><h1>" + Escape(title) + "</h1>" +
                content + "</main></body></html>",
            "text/html; charset=utf-8"};
}

HttpResponse Redirect(const Authorization& asked, const std::string& query) {
    return {
        302, "", "text/plain", {{"Location", asked.redirectUri + "?" + query + "&state=" + QueryEscape(asked.state)}}};
}

/// Checks what the application asked for. Without a sound client and redirect, nothing may be sent to the redirect.
std::optional<std::string> ProblemWith(const Authorization& asked) {
    if (std::ranges::find(kClientIds, asked.clientId) == std::end(kClientIds)) return "This application is not known.";
    if (!IsLoopbackRedirect(asked.redirectUri))
        return "This application asked to be answered at an address that is not its own.";
    if (!IsChallenge(asked.challenge)) return "This application did not send a proof key.";
    return std::nullopt;
}

HttpResponse Refusal(const std::string& problem) {
    return Html("Cannot sign in",
                "<p class=\"error\">" + Escape(problem) +
                    "</p><p>Close this window, go back to the game and start the sign-in again.</p>",
                BAD_REQUEST);
}

std::string HiddenFields(const Dictionary& fields) {
    std::string html;
    for (const auto& [name, value] : fields)
        html += "<input type=\"hidden\" name=\"" + Escape(name) + "\" value=\"" + Escape(value.ToString()) + "\">";
    return html;
}

HttpResponse SignInPage(const Authorization& asked, const std::string& email, const std::string& error) {
    const std::string problem = error.empty() ? "" : "<p class=\"error\">" + Escape(error) + "</p>";
    return Html("Sign in", "<p>Sign in to your account to link your Brim career to it.</p>" + problem +
                               "<form method=\"post\" action=\"authorize\">" + HiddenFields(asked.ToDictionary()) +
                               "<label for=\"email\">E-mail</label><input id=\"email\" name=\"email\" type=\"email\" "
                               "autocomplete=\"username\" value=\"" +
                               Escape(email) +
                               "\"><label for=\"password\">Password</label><input id=\"password\" name=\"password\" "
                               "type=\"password\" autocomplete=\"current-password\"><div class=\"row\">"
                               "<button name=\"action\" value=\"cancel\">Cancel</button>"
                               "<button class=\"go\" name=\"action\" value=\"sign_in\">Sign in</button></div></form>");
}

HttpResponse ConsentPage(const std::string& ticket, const std::string& email) {
    return Html("Allow Brim?",
                "<p>Signed in as " + Escape(email) +
                    ". Brim asks to:</p><ul><li>know your e-mail address</li><li>stay signed in, so that your "
                    "career stays linked</li></ul><form method=\"post\" action=\"consent\">" +
                    HiddenFields({{"ticket", ticket}}) +
                    "<div class=\"row\"><button name=\"action\" value=\"deny\">Don't allow</button>"
                    "<button class=\"go\" name=\"action\" value=\"allow\">Allow</button></div></form>");
}

Authorization AuthorizationIn(const HttpRequest& fields) {
    return {FieldOf(fields, "client_id"), FieldOf(fields, "redirect_uri"), FieldOf(fields, "state"),
            FieldOf(fields, "code_challenge")};
}

/// Runs the work as one transaction of the shared documents.
template <class Work>
HttpResponse InTransaction(Backend& backend, const char* what, Work work) {
    Request request(backend, what, {});
    HttpResponse response;
    request.Run([&](Request& r) { response = work(r); });
    request.Commit();
    return response;
}

/// Adds a grant or a code to its document, and takes out those that have expired, which nobody can use.
void AddUnexpired(Request& request, const char* document, const std::string& key, const Dictionary& grant) {
    const Dictionary entries = request.Shared().Document(document);
    for (const auto& [old, entry] : entries.Copy())
        if (!entry.IsDictionary() || entry.AsDictionary().Get("expires").ToDouble() < request.Now())
            entries.Remove(old);
    entries.Set(key, grant);
}

HttpResponse AuthorizePage(Backend&, const HttpRequest& http) {
    const Authorization asked = AuthorizationIn(http);
    if (FieldOf(http, "response_type") != "code")
        return Refusal("This application asked for something other than a code.");
    if (FieldOf(http, "code_challenge_method") != "S256") return Refusal("This application did not send a proof key.");
    if (const auto problem = ProblemWith(asked)) return Refusal(*problem);
    return SignInPage(asked, "", "");
}

HttpResponse SignIn(Backend& backend, const HttpRequest& http) {
    const HttpRequest form = FormOf(http);
    const Authorization asked{FieldOf(form, "client_id"), FieldOf(form, "redirect_uri"), FieldOf(form, "state"),
                              FieldOf(form, "challenge")};
    if (const auto problem = ProblemWith(asked)) return Refusal(*problem);
    if (FieldOf(form, "action") == "cancel") return Redirect(asked, "error=login_cancelled");

    const std::string email = Engine::ToLower(Engine::Trim(FieldOf(form, "email")));
    return InTransaction(backend, "identitySignIn", [&](Request& request) {
        if (!IsPasswordOf(request, email, FieldOf(form, "password")))
            return SignInPage(asked, email,
                              "That e-mail and password do not match an account. Check them and try again, or "
                              "make an account in the game.");
        const std::string ticket = Hex(Engine::RandomBytes(kTokenBytes));
        Dictionary grant = asked.ToDictionary();
        grant.Set("email", email);
        grant.Set("expires", request.Now() + kGrantSeconds);
        AddUnexpired(request, kGrants, TokenKey(ticket), grant);
        return ConsentPage(ticket, email);
    });
}

HttpResponse Consent(Backend& backend, const HttpRequest& http) {
    const HttpRequest form = FormOf(http);
    return InTransaction(backend, "identityConsent", [&](Request& request) {
        const Dictionary grants = request.Shared().Document(kGrants);
        const std::string key = TokenKey(FieldOf(form, "ticket"));
        const Value found = grants.Get(key);
        if (!found.IsDictionary() || found.AsDictionary().Get("expires").ToDouble() < request.Now())
            return Refusal("This sign-in has expired.");
        grants.Remove(key);
        const Dictionary& grant = found.AsDictionary();
        const Authorization asked{grant.Get("client_id").ToString(), grant.Get("redirect_uri").ToString(),
                                  grant.Get("state").ToString(), grant.Get("challenge").ToString()};
        if (FieldOf(form, "action") != "allow") return Redirect(asked, "error=access_denied");

        const std::string code = Hex(Engine::RandomBytes(kTokenBytes));
        AddUnexpired(request, kCodes, TokenKey(code), grant);
        return Redirect(asked, "code=" + code);
    });
}

/// The service keeps no session of its own in the browser, so there is nothing more to end.
HttpResponse SignedOutPage(Backend&, const HttpRequest&) {
    return Html("Signed out", "<p>You are signed out. You can close this window.</p>");
}

/// Trades a code for the tokens, once: the same client's redirect, and the verifier whose hash the sign-in carried.
void TradeCode(Request& request) {
    const Dictionary codes = request.Shared().Document(kCodes);
    const std::string key = TokenKey(request.Text("auth_code"));
    const Value found = codes.Get(key);
    if (!found.IsDictionary()) return request.Reply({{"status", "FAILED"}});
    codes.Remove(key);
    const Dictionary& grant = found.AsDictionary();
    const std::string verifier = request.Field<std::string>("code_verifier", "");
    const bool sound = grant.Get("expires").ToDouble() >= request.Now() &&
                       grant.Get("redirect_uri").ToString() == request.Text("redirect") && !verifier.empty() &&
                       verifier.size() <= kLongestField &&
                       Engine::ToBase64Url(Engine::Hash(eHash::SHA256, verifier)) == grant.Get("challenge").ToString();
    if (!sound) return request.Reply({{"status", "FAILED"}});
    ReplyWithTokens(request, grant.Get("email").ToString());
}

void LinkToPlayer(Request& request, const Dictionary& identity) {
    identity.Set("player_id", request.Player().Id());
    request.Player().Document(kProfile).Set("is_linked", true);
    request.Reply({{"status", "SUCCESS"}});
}

void LinkAccount(Request& request) {
    const Dictionary identity = IdentityWithToken(request, request.Text("access_token"));
    if (identity.IsEmpty()) return request.Reply({{"status", "UNKNOWN_PLAYER"}});
    const std::string email = identity.Get("email").ToString();

    const std::string owner = identity.Get("player_id").ToString();
    if (owner.empty()) return LinkToPlayer(request, identity);
    if (owner == request.Player().Id()) return request.Reply({{"status", "ACCOUNT_ALREADY_LINKED"}});
    if (request.Field<std::string>("merge_policy", "NONE") == "RESTORE") {
        const std::string key = request.Server().credentials.IssueKey(owner);
        return request.Reply({{"status", "RESTORED"}, {"secretkey", key}});
    }
    Documents* other = request.FindPlayer(owner);
    request.Reply({{"status", "CONFLICT"},
                   {"conflict_id", owner},
                   {"conflict_email", email},
                   {"conflict_name", other ? other->Document(kProfile).Get("name") : Value("")}});
}

const Feature kIdentity = Feature("identity")
                              .Handle("loginFusionAuth", LoginIdentity)
                              .Handle("createFusionAuthAccount", CreateIdentity)
                              .Handle("resetFusionAuthPassword", ResetPassword)
                              .Handle("linkAccount", LinkAccount)
                              .Handle("getFusionAuthToken", TradeCode)
                              .Serve("GET", "identity/oauth2/authorize", AuthorizePage)
                              .Serve("POST", "identity/oauth2/authorize", SignIn)
                              .Serve("POST", "identity/oauth2/consent", Consent)
                              .Serve("GET", "identity/oauth2/logout", SignedOutPage);

}  // namespace

void MakeIdentity(Request& request) {
    const std::string email = Engine::ToLower(Engine::Trim(request.Text("email")));
    StoreIdentity(request, email, request.Text("password"), {});
    request.Reply({{"email", email}});
}
}  // namespace Brim::LocalServer
