/*
 * Collects what is known about the device and the app into dictionaries for the event stream, the
 * attribution service and the log collector, and drafts schemas for new events. The cached client
 * parameters and the live device context share one set of hardware facts. For attribution, one
 * identifier is picked from an ordered list, with a fallback when the service offers no device
 * info. A Dictionary is a handle to shared contents, which is why helpers can fill one that they
 * receive as const.
 */
#include "framework/server/analytics/AnalyticsUtils.h"

#include <bit>
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/StringExtensions.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceAndroid.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/utils/NetworkUtils.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/analytics/IAttribution.h"
#include "framework/server/analytics/trackers/FramerateTracker.h"

namespace KW::AnalyticsUtils {
namespace {

using Engine::Dictionary;
using Engine::List;
using Engine::Value;

// Counted in UTF-16 units. The uncut name is sent beside it as "device_model_native".
constexpr size_t kLongestDeviceName = 71;
// The lower bound for "maxLength" in a drafted schema.
constexpr size_t kShortestMaxLength = 128;
constexpr int kShaderLevel = 35;  ///< What OpenGL ES 3.0 is known as.

// One identifier to look for and the identifiers that may go with it. An empty companion list
// means that it is sent alone.
struct IdentifierChoice {
    const char* type;
    std::vector<const char*> companions;  ///< The first that the device has is sent too.
};

/// Best first.
const IdentifierChoice kIdentifierChoices[] = {
    {"amid", {"aifa", "asid"}}, {"aifa", {}}, {"oaid", {"asid"}}, {"imei", {}}, {"asid", {}}};

// Filled by the first call of GetClientDeviceParams and not refreshed afterwards.
Engine::Global<Dictionary> g_clientDeviceParams;

bool IsAndroid() { return Engine::SystemInfo::Get().platform == Engine::ePlatform::Android; }

// An entry of `more` replaces one with the same key, so the order of calls decides which value
// stays.
void AddAll(const Dictionary& params, const Dictionary& more) {
    for (const auto& [key, value] : more) params.Set(key, value);
}

Dictionary HardwareParams() {
    const Engine::SystemInfo& system = Engine::SystemInfo::Get();
    return {{"processor_count", system.processorCount},
            {"processor_frequency", system.processorFrequencyMHz},
            {"processor_name", system.processorType},
            {"system_memory_size", system.systemMemoryMB},
            {"graphics_memory_size", system.graphics.memoryMB},
            {"graphics_device_name", system.graphics.deviceName},
            {"graphics_device_type", "OpenGLES3"},
            {"graphics_device_vendor", system.graphics.vendor},
            {"graphics_shader_level", kShaderLevel},
            {"device_model", system.deviceModel},
            {"screen_width", DeviceSettings::GetOriginalScreenWidth()},
            {"screen_height", DeviceSettings::GetOriginalScreenHeight()},
            {"refresh_rate", Device::Instance().GetScreenRefreshRateRounded()}};
}

Dictionary ReadClientDeviceParams() {
    const DeviceBase& device = Device::Instance();
    const Dictionary params{{"changelist", CoreAnalytics::Changelist()},
                            {"timezone_offset", GetTimezoneOffset()},
                            {"user_language", Frontend::Localization::Language()},
                            {"manufacturer", device.GetDeviceManufacturer()},
                            {"hardware_version", "1"}};
    AddAll(params, HardwareParams());
    AddAll(params, {{"browser_name", IsAndroid() ? "Android" : "iOS"},
                    {"browser_version", device.GetOSVersion()},
                    {"device_name", StringExtensions::TruncateUtf16(device.GetDeviceModel(), kLongestDeviceName)},
                    {"device_type", "Mobile"},
                    {"operating_system", IsAndroid() ? "Android OS" : "iOS"},
                    {"operating_system_version", device.GetOSVersion()},
                    {"device_model_native", device.GetDeviceModel()}});
    return params;
}

// For type "aifa" and value X this writes "aifa" = X, "k" = "AIFA" and "u" = X.
void ChooseIdentifier(const Dictionary& attributes, std::string_view type, const Value& value) {
    AddAll(attributes, {{std::string(type), value}, {"k", Engine::ToUpper(type)}, {"u", value}});
}

void AddAttributionDeviceInfoFallback(const Dictionary& attributes) {
    // On other platforms nothing is added, so the attributes then have neither "k" nor "u".
    if (IsAndroid()) ChooseIdentifier(attributes, "andi", DeviceAndroid::GetAndroidID());
}

// Derives the types from the sample values of one event and calls itself for nested dictionaries.
// Text, numbers and booleans may also be null in the schema. A value of another kind, such as a
// list, gets the description alone.
Dictionary GetPropertyList(const Dictionary& eventDict) {
    const Dictionary properties;
    for (const auto& [key, value] : eventDict) {
        const Dictionary property{{"description", "TODO: describe property here"}};
        if (value.IsText()) {
            property.Set("type", List{"string", "null"});
            // The sample's length is rounded up to a power of two, and to 128 at least: 20 units
            // give 128, 200 give 256, and 256 stays 256.
            property.Set("maxLength",
                         std::max(kShortestMaxLength, std::bit_ceil(StringExtensions::Utf16Length(value.AsText()))));
        } else if (value.IsNumber()) {
            property.Set("type", List{value.IsInteger() ? "integer" : "number", "null"});
        } else if (value.IsBool()) {
            property.Set("type", List{"boolean", "null"});
        } else if (value.IsDictionary()) {
            AddAll(property, {{"type", "object"}, {"properties", GetPropertyList(value.AsDictionary())}});
        }
        properties.Set(key, property);
    }
    return properties;
}

}  // namespace

Dictionary GetClientDeviceParams() {
    if (g_clientDeviceParams->IsEmpty()) *g_clientDeviceParams = ReadClientDeviceParams();
    // Callers get a copy because they may add to the result; through the shared handle their
    // changes would end up in the cache.
    return g_clientDeviceParams->Copy();
}

Dictionary GetDeviceContext() {
    // The tracker may not exist, in which case the bracket is reported as UNKNOWN.
    const auto framerate = FramerateTracker::Instance();
    const Dictionary context{{"manufacturer", Device::Instance().GetDeviceManufacturer()}};
    AddAll(context, HardwareParams());
    AddAll(context,
           {{"os_version", Device::Instance().GetOSVersion()},
            {"device_performance", DeviceSettings::CurrentPerformance()},
            {"fps_bracket", framerate ? framerate->GetFpsBracket() : FramerateTracker::eFramerateBracket::UNKNOWN}});
    return context;
}

Dictionary GetAttributionParams() {
    const DeviceBase& device = Device::Instance();
    const Dictionary attributes{{"lc", Frontend::Localization::Language()},
                                {"ve", device.GetOSVersion()},
                                {"ma", device.GetDeviceManufacturer()},
                                {"mo", device.GetDeviceModel()},
                                {"bd", device.GetBuildID()},
                                {"ip", NetworkUtils::GetPublicIP(true)}};
    // Adds to this same dictionary, so the identifier travels with the facts above.
    AddAttributionDeviceInfo(attributes);
    return attributes;
}

void AddAttributionDeviceInfo(const Dictionary& attributes) {
    const auto attribution = IAttribution::Instance();
    // A missing service and a service without device info are treated alike: both lead to the
    // fallback.
    const std::optional<Dictionary> info = attribution ? attribution->DeviceInfo() : std::nullopt;
    if (!info) return AddAttributionDeviceInfoFallback(attributes);

    AddAll(attributes, {{"i", info->Get("packageName")}, {"p", info->Get("platform")}});
    // An identifier counts as known only when its text is not empty.
    const auto isKnown = [&](const char* type) { return !info->Get(type).ToString().empty(); };
    // The first known type in list order wins. A device with "aifa" and "asid" but no "amid" sends
    // "aifa" alone, since that choice has no companions.
    const auto choice = std::ranges::find_if(kIdentifierChoices, isKnown, &IdentifierChoice::type);
    // With none of the listed types known, the service's "andi" value is sent without that test.
    if (choice == std::end(kIdentifierChoices)) return ChooseIdentifier(attributes, "andi", info->Get("andi"));

    ChooseIdentifier(attributes, choice->type, info->Get(choice->type));
    // The companion goes under its own key only; "k" and "u" keep describing the chosen
    // identifier. With "amid" and "asid" known but not "aifa", "asid" is the companion.
    if (const auto companion = std::ranges::find_if(choice->companions, isKnown); companion != choice->companions.end())
        attributes.Set(*companion, info->Get(*companion));
}

std::string GetEventStreamNetworkType() {
    switch (Engine::SystemInfo::Get().reachability) {
        case Engine::eReachability::ReachableViaCarrierDataNetwork: return "mobile";
        case Engine::eReachability::ReachableViaLocalAreaNetwork: return "wifi";
        // A state that is neither of the two above is reported as offline.
        default: return "offline";
    }
}

std::string GetTimezoneOffset() {
    const std::time_t now = static_cast<std::time_t>(Engine::Time::UtcNow());
    std::tm local{};
    // Fills a local buffer instead of the static one that localtime shares between callers. The
    // offset includes daylight saving time when it is in force.
    localtime_r(&now, &local);
    // The division drops part hours towards zero, and the format gives a sign and two digits:
    // -10800 seconds give "-03", and 19800 (five and a half hours) give "+05".
    return fmt::format("{:+03}", local.tm_gmtoff / 3600);
}

// Gives the engine's own name for the state, not the short words of GetEventStreamNetworkType.
std::string GetReachability() { return std::string(Engine::ReachabilityName(Engine::SystemInfo::Get().reachability)); }

// The two differ when the build has no version: "changelist" then holds a placeholder, while
// "client_version" is empty.
Dictionary GetVersionParams() {
    return {{"changelist", CoreAnalytics::Changelist()}, {"client_version", Engine::BuildInfo::Get().version}};
}

std::string GenerateSchema(const std::string& eventId, const Dictionary& eventDict) {
    // These four parts match the URI that CoreAnalytics::GameSchema builds for the same event with
    // version "1-0-0", so the draft can be registered under it.
    const Dictionary self{{"vendor", Engine::BuildInfo::Get().identifier},
                          {"name", eventId},
                          {"format", "jsonschema"},
                          {"version", "1-0-0"}};
    // The result depends on the sample: a field missing from `eventDict` is missing from the draft
    // as well. Because additional properties are allowed, an event that carries such a field still
    // fits the schema.
    return Engine::Json::Write(Dictionary{{"$schema", CoreAnalytics::FrameworkSchema("schema", "1-0-0")},
                                          {"description", "TODO: describe event here"},
                                          {"self", self},
                                          {"type", "object"},
                                          {"properties", GetPropertyList(eventDict)},
                                          {"additionalProperties", true}});
}

}  // namespace KW::AnalyticsUtils
