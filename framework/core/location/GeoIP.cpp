#include "framework/core/location/GeoIP.h"

#include <cmath>

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Preferences.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/core/location/LocationServices.h"
#include "framework/core/utils/NetworkUtils.h"

namespace KW {

using Engine::Dictionary;
using Engine::Vector2;

namespace {

constexpr std::string_view ADDRESS_KEY = "LastGoodIpAddress";

Engine::Global<Engine::Handle<GeoIP>> g_instance;

const Engine::Value& Member(const Dictionary& object, std::string_view key) {
    const Engine::Value& value = object.Get(key);
    if (value.IsNull()) throw Engine::ConversionError("No " + std::string(key));
    return value;
}

Vector2 ReadFreeGeoIP(const Dictionary& reply) {
    return {Member(reply, "longitude").ToFloat(), Member(reply, "latitude").ToFloat()};
}

Vector2 ReadKeyCDN(const Dictionary& reply) {
    return ReadFreeGeoIP(Member(Member(reply, "data").AsDictionary(), "geo").AsDictionary());
}

Vector2 ReadHostIP(const Dictionary& reply) {
    const auto degrees = [&](const char* key) {
        return Engine::ParseFloat(Member(reply, key).AsText()).value_or(0.0f);
    };
    return {degrees("lng"), degrees("lat")};
}

/// Services answer (0, 0) for an address that they do not know.
bool IsPlausible(Vector2 lonLat) {
    return std::abs(lonLat.x) <= 180.0f && std::abs(lonLat.y) <= 90.0f && lonLat != Vector2(0.0f);
}

std::optional<Vector2> ReadPosition(std::string_view body, Vector2 (*read)(const Dictionary&)) {
    try {
        const Vector2 lonLat = read(Engine::Json::Parse(body).value_or(nullptr).AsDictionary());
        return IsPlausible(lonLat) ? std::optional(lonLat) : std::nullopt;
    } catch (const Engine::ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

Engine::Handle<GeoIP> GeoIP::Instance() { return *g_instance; }

void GeoIP::Lookup_KeyCDN(const std::string& ipAddress) {
    StartLookup(LocationServices::Get().keyCdn, "/geo.json?host=" + AddressOrOwn(ipAddress), ReadKeyCDN);
}

void GeoIP::Lookup_FreeGeoIP(const std::string& ipAddress) {
    StartLookup(LocationServices::Get().freeGeoIp, "/json/" + AddressOrOwn(ipAddress), ReadFreeGeoIP);
}

void GeoIP::Lookup_HostIP(const std::string& ipAddress) {
    const std::string& address = AddressOrOwn(ipAddress);
    const std::string subject = address.empty() ? "" : "ip=" + address + "&";
    StartLookup(LocationServices::Get().hostIp, "/get_json.php?" + subject + "position=true", ReadHostIP);
}

void GeoIP::Start() {
    if (Engine::Preferences::HasKey(ADDRESS_KEY)) {
        m_externalIP = Engine::Preferences::GetString(ADDRESS_KEY);
        m_status = eStatus::SUCCESS_CACHED;
    }
    *g_instance = this;
    StartRoutine(FetchAddress());
}

Engine::Routine GeoIP::FetchAddress() {
    co_await NetworkUtils::FetchPublicIP({this, &GeoIP::OnAddressFetched});
    m_isBusy = false;
    if (m_externalIP.empty()) m_status = eStatus::FAILED;
}

void GeoIP::OnAddressFetched(const std::string& address) {
    m_externalIP = address;
    m_status = eStatus::SUCCESS_REAL;
    Engine::Preferences::SetString(ADDRESS_KEY, address);
}

const std::string& GeoIP::AddressOrOwn(const std::string& ipAddress) const {
    return ipAddress.empty() ? m_externalIP : ipAddress;
}

void GeoIP::StartLookup(const std::string& host, const std::string& path, ReplyReader read) {
    if (!m_isBusy && !host.empty()) StartRoutine(Lookup({host + path, read}));
}

Engine::Routine GeoIP::Lookup(Query query) {
    m_isBusy = true;
    const auto request = Engine::Make<HttpRequest>(query.url);
    co_await request->Exchange();
    m_isBusy = false;
    if (!request->Error().empty()) co_return;

    if (const auto lonLat = ReadPosition(request->Text(), query.read)) {
        m_lastGoodGPS = *lonLat;
        m_hasGoodGPS = true;
    }
}

}  // namespace KW
