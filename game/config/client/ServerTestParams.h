#pragma once

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// A game-data entry that exists to show that the server's game data reaches the client; nothing reads its value.
class ServerTestParams : public KW::GameParams<ServerTestParams> {
public:
    ServerTestParams() : GameParams("server_test") {}

    void Serialise(KW::DictSerialiser& s) override { s.Serialise("test_value", m_testValue); }

    int m_testValue = 0;
};

}  // namespace Brim
