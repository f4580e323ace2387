#include "framework/core/location/GPSController.h"

#include <array>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/location/GeoIP.h"

namespace KW {

namespace Preferences = Engine::Preferences;

ENGINE_REGISTER(GPSController);

namespace {

constexpr std::string_view LONGITUDE_KEY = "LastGoodGpsLon";
constexpr std::string_view LATITUDE_KEY = "LastGoodGpsLat";
constexpr std::array LOOKUPS = {&GeoIP::Lookup_KeyCDN, &GeoIP::Lookup_FreeGeoIP, &GeoIP::Lookup_HostIP};

Engine::Global<Engine::Handle<GPSController>> g_instance;

bool IsGeoIPIdle() { return GeoIP::Instance() && !GeoIP::Instance()->IsBusy(); }

}  // namespace

void GPSController::Describe(Engine::Type<GPSController>& type) {
    type.Field("m_useFakeGPS", &GPSController::m_useFakeGPS).Field("m_FakeLonLat", &GPSController::m_FakeLonLat);
}

Engine::Handle<GPSController> GPSController::Instance() { return *g_instance; }

void GPSController::Awake() {
    *g_instance = this;
    GetSceneObject()->AddComponent<GeoIP>();
}

void GPSController::Start() {
    if (m_useFakeGPS) {
        m_lonLat = m_FakeLonLat;
        m_status = eStatus::SUCCESSFUL_GPS;
        return;
    }
    m_status = eStatus::INITIALISING;
    if (Preferences::HasKey(LONGITUDE_KEY) && Preferences::HasKey(LATITUDE_KEY)) {
        m_lonLat = {Preferences::GetFloat(LONGITUDE_KEY), Preferences::GetFloat(LATITUDE_KEY)};
        m_status = eStatus::SUCCESSFUL_CACHED;
    }
    StartRoutine(FindLocationFromIP());
}

Engine::Routine GPSController::FindLocationFromIP() {
    co_await Engine::WaitUntil(IsGeoIPIdle);
    const Engine::Handle<GeoIP> geoIP = GeoIP::Instance();

    m_ipBusy = true;
    for (const auto lookup : LOOKUPS) {
        std::invoke(lookup, *geoIP, std::string());
        co_await Engine::WaitUntil(IsGeoIPIdle);
        if (geoIP->HasGoodLonLat()) break;
    }
    m_ipBusy = false;

    if (geoIP->HasGoodLonLat()) {
        m_lonLat = geoIP->GetLastGoodLonLat();
        m_status = eStatus::SUCCESSFUL_IP;
        Preferences::SetFloat(LONGITUDE_KEY, m_lonLat.x);
        Preferences::SetFloat(LATITUDE_KEY, m_lonLat.y);
    } else if (m_status == eStatus::INITIALISING) {
        m_status = eStatus::FAILED;
    }
}

}  // namespace KW
