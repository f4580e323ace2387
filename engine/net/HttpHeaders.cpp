/*
 * Stores headers in a vector and searches it from the front, which keeps the order of first
 * setting. Set replaces a match, so "Accept" and "accept" share one entry, holding the later
 * value.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace Engine {

void HttpHeaders::Set(std::string name, std::string value) {
    auto found =
        std::ranges::find_if(m_headers, [&](const Header& header) { return EqualsIgnoreCase(header.first, name); });
    if (found != m_headers.end())
        found->second = std::move(value);
    else
        m_headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    for (const auto& [key, value] : m_headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

}  // namespace Engine
