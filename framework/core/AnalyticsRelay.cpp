/*
 * Forwards analytics calls to subscribers: Log and SetBaseParam each raise a global event, and
 * OnLog and OnSetBaseParam hand out those same events to subscribe to. Nothing is queued here, so
 * listeners must subscribe before the calls they want to hear.
 */
#include "framework/core/AnalyticsRelay.h"

#include "engine/core/Global.h"

namespace KW::AnalyticsRelay {
namespace {

Engine::Global<Engine::Event<std::string, Engine::Dictionary>> g_log;
Engine::Global<Engine::Event<std::string, Engine::Value>> g_setBaseParam;

}  // namespace

void Log(std::string_view eventId, const Engine::Dictionary& eventDict) {
    g_log->Raise(std::string(eventId), eventDict);
}

void SetBaseParam(std::string_view key, const Engine::Value& value) { g_setBaseParam->Raise(std::string(key), value); }

Engine::Event<std::string, Engine::Dictionary>& OnLog() { return *g_log; }

Engine::Event<std::string, Engine::Value>& OnSetBaseParam() { return *g_setBaseParam; }

}  // namespace KW::AnalyticsRelay
