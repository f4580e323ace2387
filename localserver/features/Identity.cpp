// The publisher's identity accounts, which a player links a game profile to so that it can be restored elsewhere.
// Passwords are kept only as salted, stretched hashes, and neither they nor tokens are ever logged.

#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "framework/core/encoding/Encryption.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/Refusal.h"
#include "localserver/features/Accounts.h"

namespace Brim::LocalServer {
namespace {

using Engine::eHash;

constexpr const char* kIdentities = "identities";   ///< Shared: by e-mail in lower case.
constexpr const char* kTokens = "identity_tokens";  ///< Shared: e-mails by the hash of an access token.
constexpr const char* kResets = "password_resets";  ///< Shared: when each e-mail last asked for one.
constexpr int kStretching = 4096;
constexpr size_t kSaltBytes = 16;
constexpr size_t kTokenBytes = 24;
// Stretching runs over the whole password, so its length is bounded before anything else is done with it.
constexpr size_t kLongestPassword = 128;
constexpr size_t kLongestEmail = 254;
constexpr size_t kLongestDetail = 32;  ///< A country or a date of birth.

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
        parsed = Engine::Json::Parse(KW::Encryption::Decompress(request.Text("creds")));
    } catch (const std::exception&) {
        Reject("The credentials are not packed JSON");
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

void ReplyWithTokens(Request& request, const std::string& email) {
    const std::string access = Hex(Engine::RandomBytes(kTokenBytes));
    const std::string refresh = Hex(Engine::RandomBytes(kTokenBytes));
    request.Shared().Document(kTokens).Set(TokenKey(access), email);
    request.Reply({{"status", "SUCCESS"}, {"access_token", access}, {"refresh_token", refresh}});
}

void LoginIdentity(Request& request) {
    const Dictionary credentials = Credentials(request);
    const Value identity = request.Shared().Document(kIdentities).Get(EmailOf(credentials));
    const bool known = identity.IsDictionary();
    const std::string salt = known ? identity.AsDictionary().Get("salt").ToString() : "";
    if (!known || PasswordHash(salt, credentials.Get("p").ToString()) != identity.AsDictionary().Get("hash").ToString())
        return request.Reply({{"status", "FAILED"}});
    ReplyWithTokens(request, EmailOf(credentials));
}

void CreateIdentity(Request& request) {
    const Dictionary credentials = Credentials(request);
    const std::string email = EmailOf(credentials);
    const std::string password = credentials.Get("p").ToString();
    if (email.find('@') == std::string::npos || password.empty()) return request.Reply({{"status", "FAILED"}});
    const Dictionary identities = request.Shared().Document(kIdentities);
    if (identities.Has(email)) return request.Reply({{"status", "ACCOUNT_EXISTS"}});

    const std::string salt = Hex(Engine::RandomBytes(kSaltBytes));
    identities.Set(email, Dictionary{{"salt", salt},
                                     {"hash", PasswordHash(salt, password)},
                                     {"country", credentials.Get("c")},
                                     {"birthdate", credentials.Get("b")},
                                     {"mailing_list", credentials.Get("m").ToBool()},
                                     {"player_id", ""}});
    ReplyWithTokens(request, email);
}

/// No mail leaves this machine; the request is only recorded.
void ResetPassword(Request& request) {
    const std::string email = Engine::ToLower(Engine::Trim(request.Text("email")));
    if (email.size() > kLongestEmail) Reject("The e-mail address is longer than " + std::to_string(kLongestEmail));
    if (!request.Shared().Document(kIdentities).Has(email)) return request.Reply({{"status", "ACCOUNT_NOT_FOUND"}});
    request.Shared().Document(kResets).Set(email, request.Now());
    request.Reply({{"status", "SUCCESS"}});
}

void LinkToPlayer(Request& request, const Dictionary& identity) {
    identity.Set("player_id", request.Player().Id());
    request.Player().Document(kProfile).Set("is_linked", true);
    request.Reply({{"status", "SUCCESS"}});
}

void LinkAccount(Request& request) {
    const std::string email = request.Shared().Document(kTokens).Get(TokenKey(request.Text("access_token"))).ToString();
    const Value found = request.Shared().Document(kIdentities).Get(email);
    if (email.empty() || !found.IsDictionary()) return request.Reply({{"status", "UNKNOWN_PLAYER"}});
    const Dictionary& identity = found.AsDictionary();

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
                              .Handle("linkAccount", LinkAccount);

}  // namespace
}  // namespace Brim::LocalServer
