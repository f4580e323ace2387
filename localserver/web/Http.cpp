#include "localserver/web/Http.h"

#include <curl/curl.h>

#include <memory>

#include "engine/core/Text.h"

namespace Brim::LocalServer {
namespace {

std::string Unescape(std::string_view text) {
    if (text.empty()) return {};
    int length = 0;
    const std::unique_ptr<char, decltype(&curl_free)> plain(
        curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length), curl_free);
    return {plain.get(), static_cast<size_t>(length)};
}

/// Removes and returns what comes before the separator, which is everything when there is none.
std::string_view TakeUntil(std::string_view& text, char separator) {
    const std::string_view taken = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(text.size(), taken.size() + 1));
    return taken;
}

}  // namespace

void HttpRequest::SetTarget(std::string_view target) {
    if (target.starts_with('/')) target.remove_prefix(1);
    path = Unescape(TakeUntil(target, '?'));
    while (!target.empty()) {
        std::string_view value = TakeUntil(target, '&');
        const std::string_view name = TakeUntil(value, '=');
        query.emplace_back(Unescape(name), Unescape(value));
    }
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (Engine::EqualsIgnoreCase(key, name)) return value;
    return {};
}

std::string HttpRequest::Query(std::string_view name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return {};
}

}  // namespace Brim::LocalServer
