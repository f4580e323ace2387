#include "framework/core/utils/NetworkUtils.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/TaskManager.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/core/location/LocationServices.h"

namespace KW::NetworkUtils {
namespace {

Engine::Global<std::string> g_publicIP;
Engine::Global<bool> g_askingPublicIP;  ///< One question to the echo service at a time.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// Four numbers of one to three digits, between dots.
bool IsDottedQuad(std::string_view text) {
    for (int part = 1;; ++part) {
        const size_t digits = std::ranges::find_if_not(text, IsDigit) - text.begin();
        if (digits < 1 || digits > 3) return false;
        text.remove_prefix(digits);
        if (part == 4) return text.empty();
        if (!text.starts_with('.')) return false;
        text.remove_prefix(1);
    }
}

/// Up to four hexadecimal digits and a colon, then up to 43 more of hexadecimal digits, colons and dots.
bool IsColonForm(std::string_view text) {
    constexpr size_t kMostAfterColon = 43;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon > 4) return false;
    const std::string_view rest = text.substr(colon + 1);
    return std::ranges::all_of(text.substr(0, colon), IsHexDigit) && !rest.empty() && rest.size() <= kMostAfterColon &&
           std::ranges::all_of(rest, [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; });
}

/// The answer goes on into URLs and requests, and a captive portal answers with a web page. Checked by hand: the
/// first regular expression of a run sets up tables that cost more than the rest of the start's frame.
bool LooksLikeAddress(std::string_view text) { return IsDottedQuad(text) || IsColonForm(text); }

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
