/*
 * Keeps typed values in memory and mirrors them to a JSON file. The constructor loads the whole
 * file or, if its content is not acceptable, moves it aside and starts empty. Set, Remove and
 * Clear only touch memory and mark a change; nothing reaches the disk until Save. A store whose
 * old file is still in the way refuses to write over it.
 */
#include "engine/platform/KeyValueFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

// JSON does not tell 1 from 1.0, so a float is written as {"float": "its text"}.
constexpr const char* FLOAT_TAG = "float";

Value Encode(const KeyValueFile::Stored& stored) {
    if (const auto* whole = std::get_if<int>(&stored)) return *whole;
    if (const auto* real = std::get_if<float>(&stored)) return Dictionary{{FLOAT_TAG, fmt::format("{}", *real)}};
    return std::get<std::string>(stored);
}

// An integer outside the range of int, such as 3000000000, gives none, as does any other
// unsupported kind. A tagged float whose text does not parse becomes 0 instead.
std::optional<KeyValueFile::Stored> Decode(const Value& value) {
    if (value.IsText()) return value.AsText();
    if (value.IsInteger() && std::in_range<int>(value.ToLong())) return value.ToInt();
    if (value.IsDictionary() && value.AsDictionary().Has(FLOAT_TAG)) {
        return ParseFloat(value.AsDictionary().Get(FLOAT_TAG).ToString()).value_or(0.0f);
    }
    return std::nullopt;
}

// One unacceptable value rejects the whole file, so a store is never filled with part of one.
std::optional<KeyValueFile::Entries> ReadEntries(const std::string& text, KeyValueFile::eValues values) {
    const std::optional<Value> root = Json::Parse(text);
    if (!root || !root->IsDictionary()) return std::nullopt;

    KeyValueFile::Entries entries;
    for (const auto& [key, value] : root->AsDictionary()) {
        auto stored = Decode(value);
        if (!stored || (values == KeyValueFile::eValues::TextsOnly && !std::holds_alternative<std::string>(*stored)))
            return std::nullopt;
        entries.emplace(key, std::move(*stored));
    }
    return entries;
}

}  // namespace

KeyValueFile::KeyValueFile(fs::path path, eFileAccess access, eValues values)
    : m_path(std::move(path)), m_access(access) {
    std::error_code ignored;
    if (!fs::exists(m_path, ignored)) return;
    const std::optional<std::string> text = ReadFile(m_path);
    if (!text) {
        // Unreadable is not damaged: the file may hold the account, and must survive until it can be read again.
        Log::Error("Cannot read " + m_path.string() + ": " + std::strerror(errno));
        m_mayReplace = false;
    } else if (auto entries = ReadEntries(*text, values)) {
        m_entries = std::move(*entries);
    } else {
        SetAside();
    }
}

void KeyValueFile::Set(std::string_view key, Stored value) {
    const auto [entry, added] = m_entries.try_emplace(std::string(key));
    // A new key starts as int 0, so setting it to 0 would look unchanged without `added`. Kinds
    // count too: int 1 differs from float 1.
    m_changed |= added || entry->second != value;
    entry->second = std::move(value);
}

void KeyValueFile::Remove(std::string_view key) { m_changed |= m_entries.erase(std::string(key)) > 0; }

void KeyValueFile::Clear() {
    m_changed |= !m_entries.empty();
    m_entries.clear();
}

bool KeyValueFile::Save() {
    if (!m_changed) return true;

    const Dictionary root;
    for (const auto& [key, stored] : m_entries) root.Set(key, Encode(stored));
    const auto fail = [&](const std::string& reason) {
        // Said once: a folder that stays read-only is tried again at every change.
        if (std::exchange(m_failure, reason) != reason) Log::Error("Cannot write " + m_path.string() + ": " + reason);
        return false;
    };
    if (!m_mayReplace) return fail("it could not be read, and is kept as it is");
    if (!WriteFileAtomically(m_path, Json::Write(root), m_access)) return fail(std::strerror(errno));
    // Cleared only after a successful write, so a failed save is tried again by the next call.
    m_changed = false;
    // If the same failure returns after a success, it is logged again.
    m_failure.clear();
    return true;
}

void KeyValueFile::SetAside() {
    std::error_code error;
    std::string aside = m_path.string() + ".corrupt";
    // Finds a free name, so earlier copies survive: "a.json.corrupt", then "a.json.2.corrupt",
    // then "a.json.3.corrupt".
    for (int count = 2; fs::exists(aside, error); ++count) aside = fmt::format("{}.{}.corrupt", m_path.string(), count);

    fs::rename(m_path, aside, error);
    // After a failed rename the damaged file still holds the original name, and saving would
    // destroy it.
    m_mayReplace = !error;
    m_wasDamaged = true;
    if (!error) m_keptAs = aside;
    Log::Error(m_path.string() + " is damaged, and " + (error ? "is left as it is" : "has been kept as " + aside));
}

}  // namespace Engine
