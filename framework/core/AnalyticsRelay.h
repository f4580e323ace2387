#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Value.h"

/// Carries analytics from the layers below the analytics component up to it. What nobody listens for is dropped.
/// Main thread only.
namespace KW::AnalyticsRelay {

/// An event for every provider, under the schema registered for its name.
void Log(std::string_view eventId, const Engine::Dictionary& eventDict = {});
/// A parameter for all later events.
void SetBaseParam(std::string_view key, const Engine::Value& value);

Engine::Event<std::string, Engine::Dictionary>& OnLog();
Engine::Event<std::string, Engine::Value>& OnSetBaseParam();

}  // namespace KW::AnalyticsRelay
