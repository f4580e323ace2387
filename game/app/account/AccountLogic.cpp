/*
 * Builds the requests that concern the player's account and device, and acts on the server's
 * answers. Constructors put what the caller knows, such as tokens, into the request, while GetData
 * adds facts about the device when it is called. A successful sign-in or new account sends the
 * device performance request, whose answer sets the quality tier and resolution. Linking may
 * instead end in a reboot as another account, and coming back from a long pause has a request of
 * its own.
 */
#include "game/app/account/AccountLogic.h"

#include "engine/core/Text.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/Locale.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/Analytics.h"
#include "game/app/crashes/CrashReporterManager.h"
#include "game/app/notifications/NotificationManager.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;
using KW::DeviceSettings;
using KW::DictReader;
using KW::DictWriter;
using KW::Server::ServerController;
namespace ClientFacts = KW::Server::ClientFacts;

namespace {

void WriteTokens(DictWriter& writer, const std::string& accessToken, const std::string& refreshToken) {
    writer.Serialise("access_token", accessToken);
    writer.Serialise("refresh_token", refreshToken);
}

// The order matters: the restored account's key must be in place and the old session's token gone
// before the reboot signs in again. An empty key leaves the current one.
void RestartAsRestoredAccount(const std::string& secretKey) {
    const auto server = ServerController::Instance();
    if (!secretKey.empty()) server->SetSecretKey(secretKey);
    server->ClearAuthToken();
    GameManager::Instance()->RebootPlayer();
}

}  // namespace

LoginLogic::LoginLogic(const std::string& accessToken, const std::string& refreshToken) {
    WriteTokens(m_data, accessToken, refreshToken);
}

// The framework's own fields go first, then the game's. The crash text is sent at each sign-in,
// and is empty if none is stored.
void LoginLogic::GetData(DictWriter& writer) {
    KW::Server::LoginLogic::GetData(writer);
    writer.Serialise("crash_data", GameManager::GetCrashData());
    writer.Serialise("is_sentry_crash", CrashReporterManager::CrashedLastRun());
    ClientFacts::WriteTextureCompression(writer);
    const auto notifications = NotificationManager::Instance();
    // Without a notification manager both answers are false.
    writer.Serialise("notif_perm_requested", notifications && notifications->PermissionEverRequested());
    writer.Serialise("notif_perm_granted", notifications && notifications->PermissionGranted());
}

// The base class must read the answer first, since GetResult depends on it. The device request
// goes out only after success, and returning true does not mean that the sign-in worked.
bool LoginLogic::HandleResponse(const std::string& json) {
    KW::Server::LoginLogic::HandleResponse(json);
    if (GetResult() == eResult::SUCCESS) Make<GetDevicePerformanceLogic>()->Submit();
    return true;
}

CreateAccountLogic::CreateAccountLogic(const std::string& accessToken, const std::string& refreshToken) {
    WriteTokens(m_data, accessToken, refreshToken);
}

bool CreateAccountLogic::HandleResponse(const std::string& json) {
    KW::Server::CreateAccountLogic::HandleResponse(json);
    DictReader reply(json);
    // Reads the status into m_result, which picks what else to take from the reply: a ban's
    // details, the store's address or, on success, nothing more.
    reply.Serialise("status", m_result);
    if (m_result == eResult::BANNED) ReadBan(reply);
    if (m_result == eResult::INVALID_CLIENT_VERSION) ReadStoreURL(reply);
    if (m_result == eResult::SUCCESS) Make<GetDevicePerformanceLogic>()->Submit();
    return true;
}

LinkAccountLogic::LinkAccountLogic(const std::string& accessToken, const std::string& refreshToken,
                                   eMergePolicy mergePolicy)
    : TransactionLogic(ORDER_DEPENDENT) {
    WriteTokens(m_data, accessToken, refreshToken);
    // NONE leaves the key out altogether, rather than sending a policy of that name.
    if (mergePolicy != eMergePolicy::NONE) m_data.Serialise("merge_policy", mergePolicy);
}

// RESTORED means that the account belongs to another secret key, so the game restarts with that
// one. CONFLICT only stores the other account's details for whoever reads this logic afterwards.
// An account that was linked already counts as linked now. With another status, m_result alone
// tells the outcome.
bool LinkAccountLogic::HandleResponse(const std::string& json) {
    DictReader reply(json);
    reply.Serialise("status", m_result);
    if (m_result == eResult::RESTORED) {
        RestartAsRestoredAccount(reply.Read<std::string>("secretkey"));
    } else if (m_result == eResult::CONFLICT) {
        reply.Serialise("conflict_id", m_conflictId);
        reply.Serialise("conflict_email", m_conflictEmail);
        reply.Serialise("conflict_name", m_conflictName);
    } else if (m_result == eResult::SUCCESS || m_result == eResult::ACCOUNT_ALREADY_LINKED) {
        PlayerData::Instance()->OnAccountLinked();
    }
    return true;
}

// Names are sent in lower case, so the same hardware reads the same however a driver spells it.
void GetDevicePerformanceLogic::GetData(DictWriter& writer) {
    const SystemInfo& system = SystemInfo::Get();
    writer.Serialise("platform", PlatformName(system.platform));
    writer.Serialise("gfx_device", ToLower(system.graphics.deviceName));
    writer.Serialise("gfx_vendor", ToLower(system.graphics.vendor));
    writer.Serialise("num_cores", system.processorCount);
    writer.Serialise("ram", system.systemMemoryMB);
    writer.Serialise("vram", system.graphics.memoryMB);
    writer.Serialise("device", ToLower(system.deviceModel));
    writer.Serialise("screen_width", DeviceSettings::GetOriginalScreenWidth());
    writer.Serialise("screen_height", DeviceSettings::GetOriginalScreenHeight());
    writer.Serialise("screen_dpi", DeviceSettings::GetOriginalScreenDPI());
    writer.Serialise("screen_refresh", KW::Device::Instance().GetScreenRefreshRateRounded());
    // Only Android sends this second name for the device, beside the engine's own.
    if (system.platform == ePlatform::Android)
        writer.Serialise("native_device", KW::Device::Instance().GetDeviceModel());
}

bool GetDevicePerformanceLogic::HandleResponse(const std::string& json) {
    using KW::eDevicePerformance;
    DictReader reply(json);
    // A missing tier becomes UNKNOWN and then falls back to the current one. A reply of {"res":
    // 720} thus keeps the tier and caps the width at 720.
    eDevicePerformance tier = reply.Read("perf", eDevicePerformance::UNKNOWN);
    if (tier == eDevicePerformance::UNKNOWN) tier = DeviceSettings::CurrentPerformance();
    // The default of -1 stands for no cap given, so nothing is applied; 0 is passed on like other
    // widths.
    if (const int width = reply.Read("res", -1); width >= 0) DeviceSettings::ApplyResolutionCap(width);
    const Value overrides = reply.GetValue("overrides");
    // Overrides that are absent or not a dictionary go in as nullopt. This runs even when the tier
    // is still unknown.
    DeviceSettings::Instance()->SetPerformanceSettings(
        tier, overrides.IsDictionary() ? std::optional(overrides.AsDictionary()) : std::nullopt);
    // Tested after the fallback, so a tier known from before is reported too.
    if (tier != eDevicePerformance::UNKNOWN) Analytics::DoUserUpdate();
    return true;
}

// Writes out the client's facts afresh, because device, language or data versions may have changed
// during the pause. The pause's length and the game state come from RefreshAfterPause instead, as
// they were when it made this request.
void ResumeGameLogic::GetData(DictWriter& writer) {
    writer.Serialise("secretkey", ServerController::Instance()->GetSecretKey());
    ClientFacts::WriteIdentity(writer);
    ClientFacts::WriteLanguage(writer);
    writer.Serialise("device_country", KW::Locale::GetCountry());
    ClientFacts::WriteLocation(writer);
    ClientFacts::WriteScreenAndMemory(writer);
    ClientFacts::WriteDeviceModel(writer);
    ClientFacts::WriteTextureCompression(writer);
    writer.Serialise("gles_ver", KW::Device::Instance().GetGlesVersion());
    ClientFacts::WritePublicAddress(writer);
    writer.Serialise("os_version", KW::Device::Instance().GetOSVersion());
    writer.Serialise("pause_time", m_pauseTime);
    writer.Serialise("game_state", m_gameState);
    ClientFacts::WriteDataVersions(writer);
}

// Only the name is taken from the answer. The player data must exist by now, which holds because a
// refresh starts only from the signed-in front end.
bool ResumeGameLogic::HandleResponse(const std::string& json) {
    PlayerData::Instance()->SetPlayerName(DictReader(json).Read<std::string>("name"));
    return true;
}

}  // namespace Brim
