/*
 * Ties the keys of the "photon" entry to the session service's settings; the values are only
 * stored here, not applied.
 */
#include "game/config/client/PhotonParams.h"

namespace Brim {

KW_REGISTER_PARAMS(PhotonParams);

void PhotonParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("prod_id", m_productionAppId);
    s.Serialise("dev_id", m_developAppId);
    s.Serialise("connection_timeout", m_connectionTimeout);
    s.Serialise("enable_reconnect", m_enableReconnect);
    s.Serialise("reconnect_attempts", m_reconnectAttempts);
    // Milliseconds, unlike connection_timeout: the defaults are 5 seconds between attempts and a
    // 30-second timeout.
    s.Serialise("reconnect_delay", m_reconnectDelay);
    s.Serialise("region", m_region);
    s.Serialise("session_address", m_sessionAddress);
}

}  // namespace Brim
