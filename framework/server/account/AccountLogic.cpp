/*
 * Fills the account requests with facts about the client and reads what the server answers. The
 * requests build their fields from the shared ClientFacts writers, so a fact keeps the same key
 * wherever it is sent. When a login or a new account succeeds, the reply sets the analytics stream
 * first and then goes to the player data; a refusal leaves both untouched.
 */
#include "framework/server/account/AccountLogic.h"

#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/Locale.h"
#include "framework/core/location/GPSController.h"
#include "framework/core/utils/NetworkUtils.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "framework/presentation/textures/GLExtManager.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/analytics/trackers/SessionTracker.h"
#include "framework/server/player/PlayerDataBase.h"

namespace KW::Server {

using namespace Engine;

namespace {

// The stream falls back on 0 when the reply names none.
void ReadAnalyticsStream(DictReader& reply) { AnalyticsRelay::SetBaseParam("stream_id", reply.Read("bi_stream", 0)); }

}  // namespace

void ClientFacts::WriteIdentity(DictWriter& writer) {
    writer.Serialise("device_id", Device::Instance().GetDeviceID());
    writer.Serialise("platform", PlatformName(SystemInfo::Get().platform));
    writer.Serialise("gv", ServerSettings::GameVersion());
}

void ClientFacts::WriteLanguage(DictWriter& writer) {
    const auto localization = Frontend::LocalizationInit::Instance();
    // The key is written even without a localization, with an empty text.
    writer.Serialise("lang", localization ? localization->Lang() : "");
}

void ClientFacts::WriteDeviceModel(DictWriter& writer) {
    const SystemInfo& system = SystemInfo::Get();
    // In the editor a fixed name replaces the model of the machine.
    writer.Serialise("device_model", system.platform == ePlatform::Editor ? "Editor" : system.deviceModel);
}

void ClientFacts::WriteScreenAndMemory(DictWriter& writer) {
    writer.Serialise("screen_width", Screen::Width());
    writer.Serialise("screen_height", Screen::Height());
    writer.Serialise("total_ram", Device::Instance().GetTotalRAM());
}

void ClientFacts::WriteDataVersions(DictWriter& writer) {
    ServerGameParams::Instance()->SerialiseDataVersions("data_versions", writer);
}

void ClientFacts::WriteLocation(DictWriter& writer) {
    // The position is sent only after the GPS has succeeded, with x before y to match the order in
    // the key.
    const auto gps = GPSController::Instance();
    if (gps && gps->GetSuccessful())
        writer.Serialise("geo_lon_lat", std::vector{gps->GetLonLat().x, gps->GetLonLat().y});
}

void ClientFacts::WritePublicAddress(DictWriter& writer) {
    const std::string address = NetworkUtils::GetPublicIP(true);
    if (!address.empty()) writer.Serialise("ip_address", address);
}

void ClientFacts::WriteTextureCompression(DictWriter& writer) {
    if (const auto extensions = Frontend::GLExtManager::Instance())
        writer.Serialise("tex_comp", extensions->GetTextureCompression());
}

// CreateAccountLogic sends exactly these fields; LoginLogic adds its own after them.
void BaseAccountLogic::GetData(DictWriter& writer) {
    const DeviceBase& device = Device::Instance();
    ClientFacts::WriteIdentity(writer);
    writer.Serialise("build", device.GetBuildNumber());
    ClientFacts::WriteLanguage(writer);
    writer.Serialise("device_country", Locale::GetCountry());
    writer.Serialise("os_version", device.GetOSVersion());
    ClientFacts::WriteLocation(writer);
    ClientFacts::WriteDataVersions(writer);
    ClientFacts::WriteScreenAndMemory(writer);
    writer.Serialise("gles_ver", device.GetGlesVersion());
    ClientFacts::WritePublicAddress(writer);
}

// LoginLogic calls this for BANNED alone. After another result the getters keep their defaults, an
// empty message and 0 hours.
void BaseAccountLogic::ReadBan(DictReader& reply) {
    reply.Serialise("message", m_message);
    reply.Serialise("ban_time", m_banRemainingInHours);
}

void BaseAccountLogic::ReadStoreURL(DictReader& reply) { reply.Serialise("store_url", m_storeURL); }

void LoginLogic::GetData(DictWriter& writer) {
    BaseAccountLogic::GetData(writer);
    // The key singles out the account to open, which a request for a new account cannot name.
    writer.Serialise("secretkey", ServerController::Instance()->GetSecretKey());
    ClientFacts::WriteDeviceModel(writer);
}

// A refusal can arrive with HTTP status 200, so HasSucceded may be true for a banned player:
// callers must look at GetResult as well. Results without a branch here are only stored.
bool LoginLogic::HandleResponse(const std::string& json) {
    DictReader reply(json);
    reply.Serialise("status", m_result);
    if (m_result == eResult::BANNED) ReadBan(reply);
    if (m_result == eResult::INVALID_CLIENT_VERSION) ReadStoreURL(reply);
    if (m_result == eResult::SUCCESS) {
        // The stream is set before the player data is read, so it is in place for whatever
        // ReadLogin sets off.
        ReadAnalyticsStream(reply);
        PlayerDataBase::Instance()->ReadLogin(reply);
    }
    // True keeps the entry from being run as a client command too.
    return true;
}

bool CreateAccountLogic::HandleResponse(const std::string& json) {
    DictReader reply(json);
    // A refusal made no account: there is none to report, and the player's parts must not start asking about it.
    if (reply.Read<std::string>("status") != "SUCCESS") return true;
    // Comes before the event below, so that the stream is already a base parameter when
    // "account_created" is logged.
    ReadAnalyticsStream(reply);
    // Without a session tracker the event is skipped, but the account is still read.
    if (SessionTracker::Instance()) AnalyticsRelay::Log("account_created");
    PlayerDataBase::Instance()->ReadLogin(reply);
    return true;
}

// The data versions let the server work out which data differs. Unlike an account request, this
// one leaves out the build, screen, memory and public address.
void GetGameParamsLogic::GetData(DictWriter& writer) {
    ClientFacts::WriteIdentity(writer);
    ClientFacts::WriteLanguage(writer);
    ClientFacts::WriteDataVersions(writer);
    ClientFacts::WriteDeviceModel(writer);
    ClientFacts::WriteLocation(writer);
}

}  // namespace KW::Server
