/*
 * Turns the text of an enum declaration into a list of names and values, and answers lookups both
 * ways from it. The constructor fills the list while Evaluate reads it through Parse, so a value
 * can refer only to names declared before it.
 */
#include "engine/core/Enum.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Text.h"

namespace Engine {

EnumInfo::EnumInfo(std::string_view declaration) {
    const std::size_t colon = declaration.find(':');
    m_name = declaration.substr(0, colon);
    int next = 0;
    for (const std::string& item : Split(declaration.substr(colon + 1), ",")) {
        const std::size_t equals = item.find('=');
        const std::string name(Trim(std::string_view(item).substr(0, equals)));
        // An item without a name, as after a trailing comma, adds no entry and leaves the next
        // value alone.
        if (name.empty()) continue;
        const int value = equals == std::string::npos ? next : Evaluate(std::string_view(item).substr(equals + 1));
        m_entries.push_back({name, value});
        // Adding as unsigned avoids signed overflow after the largest int.
        next = static_cast<int>(static_cast<unsigned>(value) + 1);
    }
}

std::string EnumInfo::NameOf(int value) const {
    const auto entry = std::ranges::find(m_entries, value, &Entry::value);
    return entry != m_entries.end() ? entry->name : std::to_string(value);
}

std::optional<int> EnumInfo::Parse(std::string_view text, bool ignoreCase) const {
    const std::string_view name = Trimmed(text);
    for (const Entry& entry : m_entries) {
        if (ignoreCase ? EqualsIgnoreCase(entry.name, name) : entry.name == name) return entry.value;
    }
    // Names come first; a number is accepted even if no entry has that value.
    return ParseInt(name);
}

int EnumInfo::Evaluate(std::string_view expression) const {
    // The bar binds more loosely than the shift, so it is split first: "1 << 2 | 1" becomes 4 | 1,
    // which is 5.
    if (const std::size_t bar = expression.find('|'); bar != std::string_view::npos) {
        return Evaluate(expression.substr(0, bar)) | Evaluate(expression.substr(bar + 1));
    }
    if (const std::size_t shift = expression.find("<<"); shift != std::string_view::npos) {
        return Evaluate(expression.substr(0, shift)) << Evaluate(expression.substr(shift + 2));
    }
    if (const std::optional<int> value = Parse(expression)) return *value;
    if (Trim(expression).starts_with("0x")) return std::stoi(std::string(expression), nullptr, 16);
    throw std::logic_error("Enum " + m_name + " has a value that cannot be read:" + std::string(expression));
}

}  // namespace Engine
