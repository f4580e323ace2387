#pragma once

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The settings of the session service behind live matches.
class PhotonParams : public KW::GameParams<PhotonParams> {
public:
    PhotonParams() : GameParams("photon") {}

    void Serialise(KW::DictSerialiser& s) override;

    std::string m_productionAppId;
    std::string m_developAppId;
    int m_connectionTimeout = 30;  ///< Seconds.
    bool m_enableReconnect = true;
    int m_reconnectAttempts = 5;
    int m_reconnectDelay = 5000;  ///< Milliseconds.
    std::string m_region = "ussc";
    std::string m_sessionAddress;  ///< Host and port of the session service, given by the game server.
};

}  // namespace Brim
