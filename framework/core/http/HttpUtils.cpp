#include "framework/core/http/HttpUtils.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/net/HttpStatus.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/device/Device.h"
#include "framework/core/http/HttpEncoder.h"

namespace KW::HttpUtils {
namespace {

constexpr char32_t kLastAscii = 127;

Engine::Global<std::string> g_facebookHost;

std::string FormEscape(std::string_view text) { return Engine::Replace(HttpEncoder::UrlEncode(text), "%20", "+"); }

/// The app changed the form of its links with one of its versions.
std::string FacebookAppLink(const std::string& url, int appVersion) {
    constexpr int kFirstVersionWithWebLinks = 3002850;
    const std::string page = Engine::TrimEnd(url, "/");
    return appVersion >= kFirstVersionWithWebLinks ? "fb://facewebmodal/f?href=" + page
                                                   : "fb://page/" + page.substr(page.rfind('/') + 1);
}

}  // namespace

bool IsRequestRetryable(int status) {
    using namespace Engine::HttpStatus;
    return status == RequestTimeout || status == TooEarly || status == TooManyRequests || IsServerError(status);
}

bool HasNetworkConnection() { return Engine::SystemInfo::Get().reachability != Engine::eReachability::NotReachable; }

void OpenWebPage(const std::string& url) {
    if (!OpenStorePage(url) && !OpenFacebookPage(url)) Engine::OpenUrl(url);
}

bool OpenStorePage(const std::string& url) {
    return url.starts_with("market://") && Device::Instance().OpenStorePage(url);
}

bool OpenFacebookPage(const std::string& url) {
    if (g_facebookHost->empty() || !Engine::Contains(url, *g_facebookHost + "/")) return false;
    if (Engine::SystemInfo::Get().platform != Engine::ePlatform::Android) return false;
    try {
        const Engine::JavaValue activity = Engine::AndroidActivity();
        const Engine::JavaValue app =
            activity.Call("getPackageManager").Call("getPackageInfo", "com.facebook.katana", 0);
        const std::string link = FacebookAppLink(url, app.Field("versionCode").As<int>());
        const Engine::JavaValue view = Engine::JavaClass("android.content.Intent").Field("ACTION_VIEW");
        const Engine::JavaValue uri = Engine::JavaClass("android.net.Uri").Call("parse", link);
        activity.Call("startActivity", Engine::AndroidBridge().NewObject("android.content.Intent", {view, uri}));
        return true;
    } catch (const Engine::JavaError&) {
        return false;
    }
}

void SetFacebookHost(std::string host) { *g_facebookHost = std::move(host); }

void ComposeEmail(std::string_view to, std::string_view subject, std::string_view body) {
    Engine::OpenUrl(
        Engine::Format("mailto:{0}?subject={1}&body={2}", to, EscapeEmailParam(subject), EscapeEmailParam(body)));
}

std::string EscapeEmailParam(std::string_view text) { return HttpEncoder::UrlEncode(text); }

std::string MakeURL(std::string_view host, const Parameters& parameters, bool secure) {
    std::string url = secure ? Engine::Replace(host, "http://", "https://") : std::string(host);
    char separator = '?';
    for (const auto& [key, value] : parameters) url += std::exchange(separator, '&') + key + "=" + FormEscape(value);
    return url;
}

Parameters DecodeQueryParameters(std::string_view query) {
    if (const size_t mark = query.find('?'); mark != std::string_view::npos) query.remove_prefix(mark);

    Parameters parameters;
    for (const std::string& piece : Engine::SplitNonEmpty(Engine::TrimStart(query, "?"), "&;")) {
        const std::vector<std::string> parts = Engine::SplitNonEmpty(piece, "=");
        if (parts.empty()) continue;
        const std::string value = Engine::Join({parts.begin() + 1, parts.end()}, "=");
        if (!parameters.emplace(parts.front(), value).second) parameters[parts.front()] += "," + value;
    }
    return parameters;
}

std::string GetQueryValue(std::string_view url, const std::string& key) {
    return HttpEncoder::UrlDecode(DecodeQueryParameters(url.substr(0, url.find('#')))[key]);
}

std::string GetJsonBytes(std::string_view text) {
    std::string bytes;
    for (size_t offset = 0; offset < text.size();) {
        const char32_t character = Engine::NextCodePoint(text, offset);
        bytes += character <= kLastAscii ? static_cast<char>(character) : '?';
    }
    return bytes;
}

bool CheckStringIsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte <= kLastAscii; });
}

}  // namespace KW::HttpUtils
