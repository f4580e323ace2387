#pragma once

#include <limits>
#include <string>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace KW {

/// Learns the device's public address when it starts, and asks geolocation services where an address is.
/// Positions are (longitude, latitude). Nothing is called back: wait until it is not busy, then read the result.
class GeoIP : public Engine::Component {
public:
    enum class eStatus { INITIALISING, SUCCESS_CACHED, SUCCESS_REAL, FAILED };

    /// Empty until the component has started.
    static Engine::Handle<GeoIP> Instance();

    bool IsBusy() const { return m_isBusy; }
    /// Of the address fetch.
    eStatus GetStatus() const { return m_status; }
    const std::string& GetExternalIP() const { return m_externalIP; }
    bool HasGoodLonLat() const { return m_hasGoodGPS; }
    Engine::Vector2 GetLastGoodLonLat() const { return m_lastGoodGPS; }

    // Each does nothing while busy. With no address, it asks about the device's own.
    void Lookup_KeyCDN(const std::string& ipAddress = {});
    void Lookup_FreeGeoIP(const std::string& ipAddress = {});
    void Lookup_HostIP(const std::string& ipAddress = {});

private:
    /// Picks the longitude and latitude out of a service's reply. Throws `ConversionError` when they are not there.
    using ReplyReader = Engine::Vector2 (*)(const Engine::Dictionary& reply);
    struct Query {
        std::string url;
        ReplyReader read;
    };

    void Start() override;
    Engine::Routine FetchAddress();
    void OnAddressFetched(const std::string& address);
    const std::string& AddressOrOwn(const std::string& ipAddress) const;
    void StartLookup(const std::string& host, const std::string& path, ReplyReader read);
    Engine::Routine Lookup(Query query);

    std::string m_externalIP;
    bool m_isBusy = true;
    bool m_hasGoodGPS = false;
    Engine::Vector2 m_lastGoodGPS{std::numeric_limits<float>::lowest()};
    eStatus m_status = eStatus::INITIALISING;
};

}  // namespace KW
