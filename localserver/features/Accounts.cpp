#include "localserver/features/Accounts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr double kSecondsPerHour = 3600;

void SetUpNewFeatures(Request& request) {
    const Dictionary setUp = request.Player().Document("features");
    const Dictionary before = setUp.Copy();
    for (const FeatureRegistry::Hook& hook : FeatureRegistry::Instance().newAccountHooks) {
        if (before.Has(hook.feature)) continue;
        hook.run(request);
        setUp.Set(hook.feature, true);
    }
}

/// Returns the payload of "setAuthToken".
Dictionary SignIn(Request& request, const std::string& playerId) {
    const Dictionary identity{{"player_id", playerId},
                              {"authtoken", request.Server().credentials.IssueToken(playerId)}};
    request.SetPlayer(playerId);
    request.Command("setAuthToken", identity);

    SetUpNewFeatures(request);
    request.DropPushes();
    request.Reply({{"status", "SUCCESS"}, {"segment", 0}});
    request.Reply(request.Player().Document(kProfile));
    for (const FeatureRegistry::Hook& hook : FeatureRegistry::Instance().loginHooks) hook.run(request);
    return identity;
}

bool TurnAwayOldClient(Request& request) {
    if (!request.Server().status.needsUpdate) return false;
    request.Reply({{"status", "INVALID_CLIENT_VERSION"}, {"store_url", request.Server().url}});
    return true;
}

bool TurnAwayBanned(Request& request, Documents& player) {
    const Dictionary ban = player.Document("ban");
    const double hoursLeft = (ban.Get("until").ToDouble() - request.Now()) / kSecondsPerHour;
    if (hoursLeft <= 0) return false;
    request.Reply({{"status", "BANNED"}, {"message", ban.Get("message")}, {"ban_time", hoursLeft}});
    return true;
}

void Login(Request& request) {
    if (TurnAwayOldClient(request)) return;
    const std::optional<std::string> playerId = request.Server().credentials.PlayerWithKey(request.Text("secretkey"));
    if (!playerId) Decline("ACCOUNT_NOT_FOUND");
    if (!TurnAwayBanned(request, *request.FindPlayer(*playerId))) SignIn(request, *playerId);
}

/// The longest device id that a new account is counted under; a platform's are far shorter.
constexpr size_t kLongestDeviceId = 256;

/// A device makes a few accounts at once and then one every few minutes, as a player who starts afresh would; all
/// devices together make a few dozen at once and then two a minute. An old player's log-in is never bounded.
void TurnAwayAccountFlood(Request& request) {
    const std::string device = request.Field<std::string>("device_id", "");
    if (device.size() > kLongestDeviceId) Reject("The device id is longer than 256 bytes");
    NewAccountBounds& bounds = request.Server().newAccounts;
    const double wait = std::max(bounds.perDevice.SecondsToWait(device, request.Now()),
                                 bounds.overall.SecondsToWait("", request.Now()));
    if (wait > 0) {
        const int minutes = static_cast<int>(std::ceil(wait / 60));
        Reject(fmt::format("Too many new accounts have been made here. Try again in {} minute{}.", minutes,
                           minutes == 1 ? "" : "s"),
               TOO_MANY_REQUESTS);
    }
    bounds.perDevice.Take(device, request.Now());
    bounds.overall.Take("", request.Now());
}

void Register(Request& request) {
    if (TurnAwayOldClient(request)) return;
    TurnAwayAccountFlood(request);
    CreateAccount(request);
}

void StartProfile(Request& request) {
    request.Player().Replace(kProfile, {{"name", ""}, {"is_linked", false}, {"create_time", request.Now()}});
}

void Resume(Request& request) { request.Reply({{"name", request.Player().Document(kProfile).Get("name")}}); }

/// The empty reply says it all: game data goes out with any request that lists its versions, and a device that is
/// given no performance tier keeps its own.
void Acknowledge(Request&) {}

/// A device that draws without a graphics processor keeps its textures in the machine's own memory, where kits of
/// the full size cost four times what they show at a phone's or a laptop's resolution. It keeps its own tier, and
/// bakes its kits at the smaller size from the next match on, the first one included.
void TuneDevice(Request& request) {
    // The operators may hold every device to one tier, as the service does for a model it has measured.
    const Value tier = request.Shared().Document("device_performance").Get("perf");
    if (tier.IsText()) request.Reply({{"perf", tier}});
    const std::string graphics = request.Field<std::string>("gfx_device", "");
    if (graphics.starts_with("llvmpipe") || graphics.starts_with("softpipe"))
        request.Reply({{"overrides", Dictionary{{"KIT_TEX_SIZE", 512}}}});
}

const Feature kAccounts = Feature("accounts")
                              .OnNewAccount(StartProfile, FIRST)
                              .HandleForAnyone("createAccount", Register)
                              .HandleForAnyone("login", Login)
                              .HandleForAnyone("getGameParams", Acknowledge)
                              .Handle("getDevicePerformance", TuneDevice)
                              .Handle("resumeGame", Resume);

}  // namespace

Dictionary CreateAccount(Request& request) {
    const auto [id, secretKey] = request.Server().credentials.AddPlayer();
    request.Command("setSecretKey", {{"secretkey", secretKey}});
    const Dictionary identity = SignIn(request, id);
    identity.Set("secretkey", secretKey);
    return identity;
}

void Ban(Request& request, Documents& player, const std::string& message, double hours) {
    player.Replace("ban", {{"message", message}, {"until", request.Now() + hours * kSecondsPerHour}});
    request.Server().credentials.RevokeTokens(player.Id());
    request.AfterCommit([&sockets = request.Server().sockets, id = player.Id()] { sockets.Disconnect(id); });
}

}  // namespace Brim::LocalServer
