#include "engine/core/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>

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

/// Reads well-formed text straight into Values, in one pass and without a buffer of its own. It gives up at the first
/// thing that it does not take, and the full parser then decides. Each list is built in its place in its parent's
/// items, and the entries of every dictionary still open wait side by side, so that each dictionary is made at its
/// final size.
class TextReader {
public:
    std::optional<Value> Read(std::string_view text) {
        m_at = text.data();
        m_end = text.data() + text.size();
        m_keys.clear();
        m_values.clear();
        m_decodedKeys.clear();
        m_lastListSizes.fill(0);
        std::vector<Value> root;
        SkipSpace();
        if (!Append(root, 0)) return std::nullopt;
        SkipSpace();
        if (m_at != m_end) return std::nullopt;
        return std::move(root.back());
    }

private:
    /// Below the full parser's limit, so that it decides every text that nests deeper.
    static constexpr size_t kMaxFastDepth = kMaxDepth - 8;
    /// Past this, a list grows as it is read.
    static constexpr size_t kMaxGuessedSize = 256;
    static constexpr std::uint64_t kOnes = ~std::uint64_t(0) / 255;
    static constexpr std::uint64_t kHighs = kOnes * 0x80;

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (m_at != m_end && static_cast<unsigned char>(*m_at) <= ' ' &&
               (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    /// Skips the space before the next character and takes it if it is `c`.
    bool Take(char c) {
        SkipSpace();
        if (m_at == m_end || *m_at != c) return false;
        ++m_at;
        return true;
    }

    [[nodiscard]] bool Append(std::vector<Value>& items, size_t depth) {
        if (m_at == m_end) return false;
        switch (*m_at) {
            case '{': return AppendDictionary(items, depth);
            case '[': return AppendList(items, depth);
            case '"': {
                ++m_at;
                std::string_view plain;
                if (ReadPlainText(plain)) {
                    items.emplace_back(plain);
                    return true;
                }
                std::string decoded(plain);
                if (!ReadEscapedText(decoded)) return false;
                items.emplace_back(std::move(decoded));
                return true;
            }
            case 't': return AppendWord(items, "true", true);
            case 'f': return AppendWord(items, "false", false);
            case 'n': return AppendWord(items, "null", nullptr);
            default: return AppendNumber(items);
        }
    }

    template <size_t N, class T>
    [[nodiscard]] bool AppendWord(std::vector<Value>& items, const char (&word)[N], T value) {
        if (static_cast<size_t>(m_end - m_at) < N - 1 || std::memcmp(m_at, word, N - 1) != 0) return false;
        m_at += N - 1;
        items.emplace_back(value);
        return true;
    }

    [[nodiscard]] bool AppendList(std::vector<Value>& items, size_t depth) {
        if (depth >= kMaxFastDepth) return false;
        ++m_at;
        std::vector<Value> list;
        // Lists side by side tend to be as long as each other, as the rows of a table are.
        list.reserve(std::min(m_lastListSizes[depth], kMaxGuessedSize));
        if (!Take(']')) {
            do {
                SkipSpace();
                if (!Append(list, depth + 1)) return false;
            } while (Take(','));
            if (!Take(']')) return false;
        }
        m_lastListSizes[depth] = list.size();
        // A list much shorter than the one before it does not keep the room that it was given.
        if (list.capacity() > 2 * list.size()) list.shrink_to_fit();
        items.emplace_back(List(std::move(list)));
        return true;
    }

    [[nodiscard]] bool AppendDictionary(std::vector<Value>& items, size_t depth) {
        if (depth >= kMaxFastDepth) return false;
        ++m_at;
        const size_t firstKey = m_keys.size();
        const size_t firstValue = m_values.size();
        if (!Take('}')) {
            do {
                if (!Take('"')) return false;
                std::string_view key;
                if (!ReadPlainText(key)) {
                    std::string& decoded = m_decodedKeys.emplace_back(key);
                    if (!ReadEscapedText(decoded)) return false;
                    key = decoded;
                }
                if (!Take(':')) return false;
                SkipSpace();
                // The value first, which may open lists and dictionaries of its own above this one's entries.
                if (!Append(m_values, depth + 1)) return false;
                m_keys.push_back(key);
            } while (Take(','));
            if (!Take('}')) return false;
        }
        const size_t count = m_keys.size() - firstKey;
        Dictionary dictionary;
        dictionary.Reserve(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) dictionary.Set(m_keys[firstKey + i], std::move(m_values[firstValue + i]));
        m_keys.resize(firstKey);
        m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(firstValue), m_values.end());
        items.emplace_back(std::move(dictionary));
        return true;
    }

    /// From just after the opening quote: true with the text, and past its closing quote, if the text has no escape;
    /// false with the text up to its first escape, and at the backslash, if it has one, or when it is malformed.
    [[nodiscard]] bool ReadPlainText(std::string_view& text) {
        const char* const start = m_at;
        for (;;) {
            // Eight at a time, up to the first byte that is a quote, a backslash, a control character or not ASCII.
            while (m_end - m_at >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, m_at, sizeof(word));
                const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
                const std::uint64_t stop = hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\')) |
                                           ((word - kOnes * ' ') & ~word & kHighs) | (word & kHighs);
                if (stop != 0) {
                    m_at += std::countr_zero(stop) / 8;
                    break;
                }
                m_at += 8;
            }
            while (m_at != m_end && static_cast<unsigned char>(*m_at) >= ' ' &&
                   static_cast<unsigned char>(*m_at) < 0x80 && *m_at != '"' && *m_at != '\\')
                ++m_at;
            if (m_at == m_end) return Unfinished(text, start);
            const auto byte = static_cast<unsigned char>(*m_at);
            if (byte == '"') {
                text = std::string_view(start, static_cast<size_t>(m_at++ - start));
                return true;
            }
            if (byte == '\\' || byte < ' ') return Unfinished(text, start);
            if (!SkipCharacter()) return Unfinished(text, start);
        }
    }

    bool Unfinished(std::string_view& text, const char* start) {
        text = std::string_view(start, static_cast<size_t>(m_at - start));
        return false;
    }

    /// Past one character of two to four bytes of well-formed UTF-8.
    [[nodiscard]] bool SkipCharacter() {
        const auto lead = static_cast<unsigned char>(*m_at);
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<size_t>(m_end - m_at) < length) return false;
        const auto second = static_cast<unsigned char>(m_at[1]);
        if (second < low || second > high) return false;
        for (size_t i = 2; i < length; ++i)
            if ((static_cast<unsigned char>(m_at[i]) & 0xC0) != 0x80) return false;
        m_at += length;
        return true;
    }

    /// From a backslash in a text to past its closing quote, adding what it reads to `text`.
    [[nodiscard]] bool ReadEscapedText(std::string& text) {
        while (m_at != m_end && *m_at == '\\') {
            if (++m_at == m_end) return false;
            switch (*m_at++) {
                case '"': text += '"'; break;
                case '\\': text += '\\'; break;
                case '/': text += '/'; break;
                case 'b': text += '\b'; break;
                case 'f': text += '\f'; break;
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                case 'u': {
                    char32_t character = 0;
                    if (!ReadUtf16(character)) return false;
                    AppendUtf8(text, character);
                    break;
                }
                default: return false;
            }
            std::string_view plain;
            const bool ended = ReadPlainText(plain);
            text.append(plain);
            if (ended) return true;
        }
        return false;
    }

    /// The four hex digits after "\u", and a second unit after them for a character beyond the first plane.
    [[nodiscard]] bool ReadUtf16(char32_t& character) {
        std::uint32_t unit = 0;
        if (!ReadHexUnit(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            character = unit;
            return true;
        }
        std::uint32_t second = 0;
        if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u') return false;
        m_at += 2;
        if (!ReadHexUnit(second) || second < 0xDC00 || second > 0xDFFF) return false;
        character = 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
        return true;
    }

    [[nodiscard]] bool ReadHexUnit(std::uint32_t& unit) {
        if (m_end - m_at < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            unit = unit << 4 | static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    static void AppendUtf8(std::string& text, char32_t character) {
        if (character < 0x80) {
            text += static_cast<char>(character);
        } else if (character < 0x800) {
            text += static_cast<char>(0xC0 | character >> 6);
            text += static_cast<char>(0x80 | (character & 0x3F));
        } else if (character < 0x10000) {
            text += static_cast<char>(0xE0 | character >> 12);
            text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (character & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | character >> 18);
            text += static_cast<char>(0x80 | (character >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (character & 0x3F));
        }
    }

    /// A whole number that fits in 64 bits with its sign is a Long, and any other number a Double, as the full
    /// parser reads them.
    [[nodiscard]] bool AppendNumber(std::vector<Value>& items) {
        const char* const start = m_at;
        const bool negative = m_at != m_end && *m_at == '-';
        if (negative) ++m_at;
        if (m_at == m_end || !IsDigit(*m_at)) return false;
        std::uint64_t whole = 0;
        if (*m_at == '0') {
            ++m_at;
        } else {
            while (m_at != m_end && IsDigit(*m_at)) whole = whole * 10 + static_cast<std::uint64_t>(*m_at++ - '0');
        }
        const size_t digits = static_cast<size_t>(m_at - start) - (negative ? 1 : 0);
        bool isWhole = true;
        if (m_at != m_end && *m_at == '.') {
            isWhole = false;
            if (++m_at == m_end || !IsDigit(*m_at)) return false;
            while (m_at != m_end && IsDigit(*m_at)) ++m_at;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            isWhole = false;
            if (++m_at != m_end && (*m_at == '+' || *m_at == '-')) ++m_at;
            if (m_at == m_end || !IsDigit(*m_at)) return false;
            while (m_at != m_end && IsDigit(*m_at)) ++m_at;
        }
        const std::string_view token(start, static_cast<size_t>(m_at - start));
        if (isWhole && digits <= 18) {
            items.emplace_back(negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole));
            return true;
        }
        if (isWhole) {
            std::int64_t signedNumber = 0;
            if (std::from_chars(token.data(), m_at, signedNumber).ec == std::errc()) {
                items.emplace_back(signedNumber);
                return true;
            }
            std::uint64_t unsignedNumber = 0;
            if (!negative && std::from_chars(token.data(), m_at, unsignedNumber).ec == std::errc()) {
                items.emplace_back(static_cast<double>(unsignedNumber));
                return true;
            }
        }
        const std::optional<double> number = ParseDouble(token);
        if (!number) return false;
        items.emplace_back(*number);
        return true;
    }

    const char* m_at = nullptr;
    const char* m_end = nullptr;
    std::vector<std::string_view> m_keys;                 ///< The keys of every dictionary still open, in order.
    std::vector<Value> m_values;                          ///< Their values, beside them.
    std::array<size_t, kMaxFastDepth> m_lastListSizes{};  ///< The length of the last list read at each depth.
    std::deque<std::string> m_decodedKeys;                ///< The keys that had escapes, decoded.
};

std::optional<Value> ParseFast(std::string_view text) {
    thread_local TextReader reader;
    return reader.Read(text);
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
    if (std::optional<Value> value = ParseFast(text)) return value;
    return ParseFull(text, error);
}

std::string Write(const Value& value) {
    Writer writer;
    writer.WriteValue(value, 0);
    return writer.TakeText();
}

}  // namespace Engine::Json
