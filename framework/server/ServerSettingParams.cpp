/*
 * Looks up a handler's time limit in a list that the entry reads from game data, and falls back to
 * a fixed default.
 */
#include "framework/server/ServerSettingParams.h"

namespace KW {

KW_REGISTER_PARAMS(ServerSettingParams);

namespace {

constexpr int kDefaultTimeoutMs = 10000;

}  // namespace

int ServerSettingParams::GetHanderTimeout(std::string_view handlerId) {
    if (const auto params = Instance()) {
        // The first match wins if an id is listed twice.
        for (const HandlerTimeout& timeout : params->m_handlerTimeouts)
            if (timeout.m_handlerId == handlerId) return timeout.m_timeoutMs;
    }
    return kDefaultTimeoutMs;
}

void ServerSettingParams::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("handler_timeouts", m_handlerTimeouts);
}

void ServerSettingParams::HandlerTimeout::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_handlerId);
    serialiser.Serialise("timeout", m_timeoutMs);
}

}  // namespace KW
