#include "engine/core/Json.h"

#include <fmt/format.h>

#include <simdjson.h>
#include <algorithm>
#include <array>
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Text.h"

namespace Engine::Json {
namespace {

/// Keeps everything that walks a tree by recursion within the stack.
constexpr size_t kMaxDepth = 128;

/// Builds Values from the parser's events, whose names the parser fixes.
class TreeBuilder {
public:
    using Error = boost::json::error_code;
    using Piece = boost::json::string_view;

    static constexpr size_t max_array_size = SIZE_MAX;
    static constexpr size_t max_object_size = SIZE_MAX;
    static constexpr size_t max_string_size = SIZE_MAX;
    static constexpr size_t max_key_size = SIZE_MAX;

    Value TakeRoot() { return std::move(m_values.back()); }

    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error&) { return true; }
    bool on_comment_part(Piece, Error&) { return true; }
    bool on_comment(Piece, Error&) { return true; }
    bool on_array_begin(Error&) { return true; }
    bool on_object_begin(Error&) { return true; }

    bool on_key_part(Piece piece, size_t, Error&) { return Collect(piece); }
    bool on_string_part(Piece piece, size_t, Error&) { return Collect(piece); }
    bool on_number_part(Piece piece, Error&) { return Collect(piece); }

    bool on_key(Piece last, size_t, Error&) {
        m_keys.push_back({m_keyText.size(), m_pieces.size() + last.size()});
        m_keyText.append(m_pieces).append(last.data(), last.size());
        m_pieces.clear();
        return true;
    }
    bool on_string(Piece last, size_t, Error&) { return Push(Complete(last)); }
    bool on_bool(bool value, Error&) { return Push(value); }
    bool on_null(Error&) { return Push(nullptr); }
    bool on_int64(std::int64_t value, Piece, Error&) { return Push(value); }
    bool on_uint64(std::uint64_t value, Piece, Error&) { return Push(static_cast<double>(value)); }
    /// The parser's own conversion can be off in the last digit, so it serves only beyond the range of a double.
    bool on_double(double estimate, Piece last, Error&) { return Push(ParseDouble(Complete(last)).value_or(estimate)); }

    bool on_array_end(size_t count, Error&) {
        const auto first = m_values.end() - count;
        List list(std::vector<Value>(std::move_iterator(first), std::move_iterator(m_values.end())));
        m_values.erase(first, m_values.end());
        return Push(std::move(list));
    }

    bool on_object_end(size_t count, Error&) {
        const auto firstValue = m_values.end() - count;
        const auto firstKey = m_keys.end() - count;
        Dictionary dictionary;
        dictionary.Reserve(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            const auto [offset, size] = firstKey[i];
            dictionary.Set(std::string_view(m_keyText).substr(offset, size), std::move(firstValue[i]));
        }
        if (count > 0) m_keyText.resize(firstKey->first);
        m_keys.erase(firstKey, m_keys.end());
        m_values.erase(firstValue, m_values.end());
        return Push(std::move(dictionary));
    }

private:
    bool Collect(Piece piece) {
        m_pieces.append(piece.data(), piece.size());
        return true;
    }

    std::string Complete(Piece last) {
        Collect(last);
        return std::exchange(m_pieces, {});
    }

    template <class T>
    bool Push(T&& value) {
        m_pieces.clear();
        m_values.emplace_back(std::forward<T>(value));
        return true;
    }

    std::vector<Value> m_values;  ///< The items and values of every list and dictionary still open.
    /// The keys of every dictionary still open, as offset and length in one text, so that a key is copied only once,
    /// into its dictionary.
    std::vector<std::pair<size_t, size_t>> m_keys;
    std::string m_keyText;
    std::string m_pieces;
};

/// Which bytes a text cannot carry as they stand: control characters, quotes, backslashes and all beyond ASCII.
constexpr auto kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = byte < ' ' || byte > '~' || byte == '"' || byte == '\\';
    return table;
}();

/// Whether none of eight bytes needs an escape: each lies from ' ' to '~' and is neither a quote nor a backslash.
bool IsPlainWord(const char* bytes) {
    constexpr std::uint64_t kOnes = ~std::uint64_t(0) / 255;
    constexpr std::uint64_t kHighs = kOnes * 0x80;
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t below = (word - kOnes * ' ') & ~word & kHighs;
    const std::uint64_t above = ((word + kOnes * (127 - '~')) | word) & kHighs;
    return (below | above | hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\'))) == 0;
}

/// The length of the last text written on this thread, since texts of a kind tend to come in series.
thread_local size_t t_lastSize = 0;

/// Writes into a buffer that it grows itself, so that most pieces cost a bounds check and a copy. The buffer starts
/// at the length of the last text, up to a point, so that a series of long texts grows it in fewer steps.
class Writer {
public:
    /// Capped, so that a short text after a long one costs little more than its own length.
    Writer() { Grow(std::clamp<size_t>(t_lastSize + t_lastSize / 8, 256, kMaxFirstSize)); }

    std::string TakeText() {
        const size_t size = static_cast<size_t>(m_cursor - m_text.data());
        t_lastSize = size;
        m_text.resize(size);
        // A short text after a long one does not keep the long one's room.
        if (m_text.capacity() > 2 * size + 256) m_text.shrink_to_fit();
        return std::move(m_text);
    }

    /// The kinds that fill most trees are written here, in the loop over their list or dictionary.
    [[gnu::always_inline]] void WriteValue(const Value& value, size_t depth) {
        if (depth > kMaxDepth) ThrowTooDeep();
        switch (value.Kind()) {
            case Value::eKind::Text: WriteText(value.AsText()); return;
            case Value::eKind::Byte:
            case Value::eKind::Int:
            case Value::eKind::UInt:
            case Value::eKind::Long: WriteWhole(value.ToLong()); return;
            case Value::eKind::Bool: value.ToLong() != 0 ? Append("true") : Append("false"); return;
            default: WriteOther(value, depth); return;
        }
    }

private:
    [[gnu::noinline]] void WriteOther(const Value& value, size_t depth) {
        switch (value.Kind()) {
            case Value::eKind::Float: WriteFloat(value.ToFloat()); return;
            case Value::eKind::Double: WriteDouble(value.ToDouble()); return;
            case Value::eKind::Dictionary: WriteDictionary(value.AsDictionary(), depth); return;
            case Value::eKind::List: WriteList(value.AsList(), depth); return;
            default: break;
        }
        if (value.IsNull()) {
            Append("null");
        } else if (value.ComponentCount() > 0) {
            WriteComponents(value);
        } else {
            WriteText(value.ToString());
        }
    }

    [[noreturn, gnu::noinline]] static void ThrowTooDeep() {
        throw std::length_error("The value is nested too deeply to write as JSON");
    }

    void WriteDictionary(const Dictionary& dictionary, size_t depth) {
        Append('{');
        for (const Dictionary::Entry& entry : dictionary) {
            if (&entry != dictionary.begin()) Append(',');
            WriteText(entry.first);
            Append(':');
            WriteValue(entry.second, depth + 1);
        }
        Append('}');
    }

    void WriteList(const List& list, size_t depth) {
        Append('[');
        for (const Value& item : list) {
            if (&item != list.begin()) Append(',');
            WriteValue(item, depth + 1);
        }
        Append(']');
    }

    void WriteComponents(const Value& vector) {
        const Vector4 components = vector.ToVector4();
        Append('[');
        for (int i = 0; i < vector.ComponentCount(); ++i) {
            if (i > 0) Append(',');
            WriteFloat(components[i]);
        }
        Append(']');
    }

    void WriteWhole(std::int64_t number) {
        Reserve(24);
        m_cursor = std::to_chars(m_cursor, m_cursor + 24, number).ptr;
    }

    /// Floats never in exponent form, which some readers of stored files do not take.
    void WriteFloat(float number) {
        if (!std::isfinite(number)) return Append("null");
        Reserve(64);
        m_cursor = std::to_chars(m_cursor, m_cursor + 64, number, std::chars_format::fixed).ptr;
    }

    /// The shortest text that reads back as the same double, in exponent form far from 1.
    void WriteDouble(double number) {
        if (!std::isfinite(number)) return Append("null");
        if (number == 0) return Append('0');
        const bool plain = std::abs(number) >= 1e-4 && std::abs(number) < 1e15;
        Reserve(32);
        char* const start = m_cursor;
        m_cursor = std::to_chars(m_cursor, m_cursor + 32, number,
                                 plain ? std::chars_format::fixed : std::chars_format::scientific)
                       .ptr;
        if (!plain) std::replace(start, m_cursor, 'e', 'E');
    }

    void WriteText(std::string_view text) {
        // Every byte takes at most six, as one of a UTF-16 pair of escapes for four bytes of UTF-8.
        Reserve(text.size() * 6 + 2);
        *m_cursor++ = '"';
        // Each run of plain characters is found eight at a time where it can be, and copied whole.
        for (size_t offset = 0; offset < text.size();) {
            size_t end = offset;
            while (end + 8 <= text.size() && IsPlainWord(text.data() + end)) end += 8;
            while (end < text.size() && !kNeedsEscape[static_cast<unsigned char>(text[end])]) ++end;
            std::memcpy(m_cursor, text.data() + offset, end - offset);
            m_cursor += end - offset;
            offset = end;
            if (offset < text.size()) WriteCharacter(NextCodePoint(text, offset));
        }
        *m_cursor++ = '"';
    }

    /// Room for it is reserved by the caller.
    void WriteCharacter(char32_t character) {
        char escape = 0;
        switch (character) {
            case '"': escape = '"'; break;
            case '\\': escape = '\\'; break;
            case '\b': escape = 'b'; break;
            case '\f': escape = 'f'; break;
            case '\n': escape = 'n'; break;
            case '\r': escape = 'r'; break;
            case '\t': escape = 't'; break;
            default: break;
        }
        if (escape != 0) {
            *m_cursor++ = '\\';
            *m_cursor++ = escape;
        } else if (character <= 0xFFFF) {
            WriteUtf16Unit(character);
        } else {
            WriteUtf16Unit(0xD800 + ((character - 0x10000) >> 10));
            WriteUtf16Unit(0xDC00 + (character & 0x3FF));
        }
    }

    void WriteUtf16Unit(std::uint32_t unit) {
        constexpr char kDigits[] = "0123456789abcdef";
        m_cursor[0] = '\\';
        m_cursor[1] = 'u';
        for (int i = 0; i < 4; ++i) m_cursor[2 + i] = kDigits[(unit >> (12 - 4 * i)) & 0xF];
        m_cursor += 6;
    }

    void Append(char character) {
        Reserve(1);
        *m_cursor++ = character;
    }

    template <size_t N>
    void Append(const char (&word)[N]) {
        Reserve(N - 1);
        std::memcpy(m_cursor, word, N - 1);
        m_cursor += N - 1;
    }

    [[gnu::always_inline]] void Reserve(size_t size) {
        if (static_cast<size_t>(m_end - m_cursor) < size) Grow(size);
    }

    [[gnu::noinline]] void Grow(size_t size) {
        const size_t used = m_cursor ? static_cast<size_t>(m_cursor - m_text.data()) : 0;
        m_text.resize(std::max(m_text.size() * 2, used + size));
        m_cursor = m_text.data() + used;
        m_end = m_text.data() + m_text.size();
    }

    static constexpr size_t kMaxFirstSize = size_t(64) << 10;

    std::string m_text;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
};

/// Builds Values from a document that the fast parser has already checked whole. Each list and dictionary is made
/// at its final size, and each item of a list is built in its place there.
class ElementReader {
public:
    static Value Read(simdjson::dom::element element) {
        using simdjson::dom::element_type;
        switch (element.type()) {
            case element_type::ARRAY: return ReadList(element.get_array().value_unsafe());
            case element_type::OBJECT: return ReadDictionary(element.get_object().value_unsafe());
            case element_type::INT64: return element.get_int64().value_unsafe();
            case element_type::UINT64: return static_cast<double>(element.get_uint64().value_unsafe());
            case element_type::DOUBLE: return element.get_double().value_unsafe();
            case element_type::STRING: return std::string_view(element.get_string().value_unsafe());
            case element_type::BOOL: return element.get_bool().value_unsafe();
            case element_type::NULL_VALUE: break;
        }
        return nullptr;
    }

private:
    static List ReadList(simdjson::dom::array array) {
        std::vector<Value> items;
        items.reserve(array.size());
        for (const simdjson::dom::element item : array) Append(items, item);
        return List(std::move(items));
    }

    static Dictionary ReadDictionary(simdjson::dom::object object) {
        Dictionary dictionary;
        dictionary.Reserve(static_cast<int>(object.size()));
        for (const auto [key, value] : object) dictionary.Set(key, Read(value));
        return dictionary;
    }

    /// Like Read, but each scalar goes straight into the list, never through a Value of its own.
    static void Append(std::vector<Value>& items, simdjson::dom::element element) {
        using simdjson::dom::element_type;
        switch (element.type()) {
            case element_type::ARRAY: items.emplace_back(ReadList(element.get_array().value_unsafe())); return;
            case element_type::OBJECT: items.emplace_back(ReadDictionary(element.get_object().value_unsafe())); return;
            case element_type::INT64: items.emplace_back(element.get_int64().value_unsafe()); return;
            case element_type::UINT64:
                items.emplace_back(static_cast<double>(element.get_uint64().value_unsafe()));
                return;
            case element_type::DOUBLE: items.emplace_back(element.get_double().value_unsafe()); return;
            case element_type::STRING:
                items.emplace_back(std::string_view(element.get_string().value_unsafe()));
                return;
            case element_type::BOOL: items.emplace_back(element.get_bool().value_unsafe()); return;
            case element_type::NULL_VALUE: items.emplace_back(); return;
        }
    }
};

/// The fast parser's nesting limit is set below the full parser's, so whatever it refuses, the full parser decides.
std::optional<Value> ParseFast(std::string_view text) {
    thread_local simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    thread_local const bool isAllocated = parser.allocate(simdjson::SIMDJSON_PADDING, kMaxDepth) == simdjson::SUCCESS;
    if (!isAllocated) return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    return ElementReader::Read(root);
}

/// Parses event by event, and knows where text goes wrong.
std::optional<Value> ParseFull(std::string_view text, std::string* error) {
    boost::json::parse_options options;
    options.max_depth = kMaxDepth;
    boost::json::basic_parser<TreeBuilder> parser(options);

    TreeBuilder::Error failure;
    const size_t used = parser.write_some(false, text.empty() ? "" : text.data(), text.size(), failure);
    if (!failure && used < text.size()) failure = boost::json::error::extra_data;
    if (!failure) return parser.handler().TakeRoot();

    if (error)
        *error = fmt::format("{} at line {}", failure.message(), 1 + std::ranges::count(text.substr(0, used), '\n'));
    return std::nullopt;
}

}  // namespace

std::optional<Value> Parse(std::string_view text, std::string* error) {
    if (std::optional<Value> value = text.empty() ? std::nullopt : ParseFast(text)) return value;
    return ParseFull(text, error);
}

std::string Write(const Value& value) {
    Writer writer;
    writer.WriteValue(value, 0);
    return writer.TakeText();
}

}  // namespace Engine::Json
