#include "framework/core/utils/NetworkUtils.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/platform/Regex.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/TaskManager.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/core/location/LocationServices.h"

namespace KW::NetworkUtils {
namespace {

Engine::Global<std::string> g_publicIP;
Engine::Global<bool> g_askingPublicIP;  ///< One question to the echo service at a time.

/// The answer goes on into URLs and requests, and a captive portal answers with a web page.
bool LooksLikeAddress(std::string_view text) {
    static const Engine::Regex address(R"(\A([0-9]{1,3}(\.[0-9]{1,3}){3}|[0-9A-Fa-f]{0,4}:[0-9A-Fa-f:.]{1,43})\z)");
    return address.IsMatch(text);
}

/// Keeps the echo service's answer; a caller that asks while it is on its way waits for this one.
Engine::Routine AskForPublicIP() {
    const auto keep = [](const std::string& address) { *g_publicIP = address; };
    co_await FetchPublicIP(Engine::Callback<std::string>::Unowned(keep));
    *g_askingPublicIP = false;
}

}  // namespace

std::string GetLocalIP() {
    std::vector<std::string> addresses = Engine::LocalAddresses();
    std::erase_if(addresses, [](const std::string& address) { return !address.starts_with("192.168."); });
    return addresses.empty() ? "127.0.0.1" : std::ranges::min(addresses);
}

std::string GetPublicIP(bool forceUseCached) {
    if (g_publicIP->empty() && !forceUseCached && !*g_askingPublicIP) {
        *g_askingPublicIP = true;
        TaskManager::RunOnMainThread(AskForPublicIP());
    }
    return *g_publicIP;
}

Engine::Routine FetchPublicIP(Engine::Callback<std::string> onAddress) {
    const std::string host = LocationServices::Get().ipEcho;
    if (host.empty()) co_return;

    const auto request = Engine::Make<HttpRequest>(host + "/ip");
    co_await request->Exchange();
    const std::string answer = Engine::Trim(request->Text());
    if (request->Error().empty() && LooksLikeAddress(answer)) onAddress(answer);
}

}  // namespace KW::NetworkUtils
