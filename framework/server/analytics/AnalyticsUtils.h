#pragma once

#include <string>

#include "engine/core/Value.h"

/// What analytics events and the attribution service are told about the device.
namespace KW::AnalyticsUtils {

/// A new dictionary each time, with the values of the first call.
Engine::Dictionary GetClientDeviceParams();
/// The device as it is now, for the event stream's context.
Engine::Dictionary GetDeviceContext();
Engine::Dictionary GetAttributionParams();
/// Writes the best identifier under its own key, with its type as "k" and its value again as "u".
void AddAttributionDeviceInfo(const Engine::Dictionary& attributes);
/// "mobile", "wifi" or "offline".
std::string GetEventStreamNetworkType();
/// The local offset from UTC in whole hours, such as "-03".
std::string GetTimezoneOffset();
std::string GetReachability();
/// "changelist" and "client_version".
Engine::Dictionary GetVersionParams();
/// A first draft of the JSON schema of a new event, for whoever adds one.
std::string GenerateSchema(const std::string& eventId, const Engine::Dictionary& eventDict);

}  // namespace KW::AnalyticsUtils
