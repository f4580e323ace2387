/*
 * Splits a raw request target into a decoded path and query fields, then looks fields up by linear
 * search, where the first of several duplicates wins.
 */
#include "localserver/web/Http.h"

#include "engine/core/Text.h"
#include "framework/core/http/HttpEncoder.h"

namespace Brim::LocalServer {
namespace {

/// Removes and returns what comes before the separator, which is everything when there is none.
std::string_view TakeUntil(std::string_view& text, char separator) {
    const std::string_view taken = text.substr(0, text.find(separator));
    // With no separator, `taken` is the whole text and its size plus one would overrun, so the
    // minimum leaves the text empty.
    text.remove_prefix(std::min(text.size(), taken.size() + 1));
    return taken;
}

}  // namespace

void HttpRequest::SetTarget(std::string_view target) {
    if (target.starts_with('/')) target.remove_prefix(1);
    // Split first, decoded after: an escaped "?", "&" or "=" stays part of its name or value.
    path = KW::HttpEncoder::PercentDecode(TakeUntil(target, '?'));
    while (!target.empty()) {
        std::string_view value = TakeUntil(target, '&');
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c", while "a" alone gives an empty
        // value.
        const std::string_view name = TakeUntil(value, '=');
        query.emplace_back(KW::HttpEncoder::PercentDecode(name), KW::HttpEncoder::PercentDecode(value));
    }
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (Engine::EqualsIgnoreCase(key, name)) return value;
    return {};
}

std::string HttpRequest::Query(std::string_view name) const {
    // Names are compared decoded and, unlike header names, in their exact case.
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return {};
}

}  // namespace Brim::LocalServer
