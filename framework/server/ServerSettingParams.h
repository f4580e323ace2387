#pragma once

#include <string>
#include <vector>

#include "framework/server/ServerGameParamsEntry.h"

namespace KW {

/// The time limits of requests, by handler.
class ServerSettingParams : public GameParams<ServerSettingParams> {
public:
    ServerSettingParams() : GameParams("server_settings") {}

    /// In milliseconds: ten seconds for a handler that is not listed, and before the entry exists.
    static int GetHanderTimeout(std::string_view handlerId);

    void Serialise(DictSerialiser& serialiser) override;

private:
    struct HandlerTimeout {
        void Serialise(DictSerialiser& serialiser);

        std::string m_handlerId;
        int m_timeoutMs = 0;
    };

    std::vector<HandlerTimeout> m_handlerTimeouts;
};

}  // namespace KW
