#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace KW {

/// The player's rough position as (longitude, latitude), worked out once a run from the device's public address. The
/// last run's position serves until then. The device's location sensors are never used.
class GPSController : public Engine::Component {
public:
    enum class eStatus { UNINITIALISED, INITIALISING, FAILED, SUCCESSFUL_CACHED, SUCCESSFUL_IP, SUCCESSFUL_GPS };

    static void Describe(Engine::Type<GPSController>& type);
    static Engine::Handle<GPSController> Instance();

    eStatus GetStatus() const { return m_status; }
    /// Whether `GetLonLat` means anything.
    bool GetSuccessful() const { return m_status >= eStatus::SUCCESSFUL_CACHED; }
    bool IsIPBusy() const { return m_ipBusy; }
    Engine::Vector2 GetLonLat() const { return m_lonLat; }

    /// For development: a fixed position in place of any lookup.
    bool m_useFakeGPS = false;
    Engine::Vector2 m_FakeLonLat{-74.0064f, 40.7142f};

private:
    void Awake() override;
    void Start() override;
    Engine::Routine FindLocationFromIP();

    eStatus m_status = eStatus::UNINITIALISED;
    Engine::Vector2 m_lonLat{0.0f};
    bool m_ipBusy = false;
};

}  // namespace KW
