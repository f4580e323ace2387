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
#include <memory>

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

/// The two digits of each number under a hundred, side by side.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t number = 0; number < 100; ++number) {
        pairs[2 * number] = static_cast<char>('0' + number / 10);
        pairs[2 * number + 1] = static_cast<char>('0' + number % 10);
    }
    return pairs;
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

/// The room that a thread's writer keeps from one text to the next, so that a series of texts is written on pages
/// already in memory and each text costs one allocation of its own length. Only its first pages are touched by a short
/// text, and room grown past a limit is let go once its text is out.
struct Room {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    bool inUse = false;  ///< By a writer further up the stack, which a nested writer leaves alone.
};

thread_local Room t_room;

/// Writes into a room of its own that it grows itself, so that most pieces cost a bounds check and a copy. The place
/// to write next goes from piece to piece as an argument and a result, where the bytes written cannot alias it.
class Writer {
public:
    Writer() : m_room(t_room.inUse ? m_ownRoom : t_room) {
        if (m_room.size == 0) {
            m_room.bytes = std::make_unique_for_overwrite<char[]>(kFirstRoom);
            m_room.size = kFirstRoom;
        }
        m_room.inUse = true;
        m_end = m_room.bytes.get() + m_room.size;
    }

    ~Writer() {
        m_room.inUse = false;
        if (m_room.size > kMaxKeptRoom) m_room = {};
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    std::string Write(const Value& value) {
        const char* const end = WriteValue(m_room.bytes.get(), value, 0);
        // The room may have grown meanwhile.
        const char* const begin = m_room.bytes.get();
        return {begin, static_cast<size_t>(end - begin)};
    }

private:
    /// The kinds that fill most trees are written here, in the loop over their list or dictionary.
    [[gnu::always_inline]] char* WriteValue(char* out, const Value& value, size_t depth) {
        if (depth > kMaxDepth) ThrowTooDeep();
        switch (value.Kind()) {
            case Value::eKind::Text: return WriteText(out, value.AsText());
            case Value::eKind::Byte:
            case Value::eKind::Int:
            case Value::eKind::UInt:
            case Value::eKind::Long: return WriteWhole(out, value.ToLong());
            case Value::eKind::Bool: return value.ToLong() != 0 ? Append(out, "true") : Append(out, "false");
            default: return WriteOther(out, value, depth);
        }
    }

    [[gnu::noinline]] char* WriteOther(char* out, const Value& value, size_t depth) {
        switch (value.Kind()) {
            case Value::eKind::Float: return WriteFloat(out, value.ToFloat());
            case Value::eKind::Double: return WriteDouble(out, value.ToDouble());
            case Value::eKind::Dictionary: return WriteDictionary(out, value.AsDictionary(), depth);
            case Value::eKind::List: return WriteList(out, value.AsList(), depth);
            default: break;
        }
        if (value.IsNull()) return Append(out, "null");
        if (value.ComponentCount() > 0) return WriteComponents(out, value);
        return WriteText(out, value.ToString());
    }

    [[noreturn, gnu::noinline]] static void ThrowTooDeep() {
        throw std::length_error("The value is nested too deeply to write as JSON");
    }

    char* WriteDictionary(char* out, const Dictionary& dictionary, size_t depth) {
        const Dictionary::Entry* const first = dictionary.begin();
        const Dictionary::Entry* const last = dictionary.end();
        out = Append(out, '{');
        for (const Dictionary::Entry* entry = first; entry != last; ++entry) {
            if (entry != first) out = Append(out, ',');
            out = WriteText(out, entry->first);
            out = Append(out, ':');
            out = WriteValue(out, entry->second, depth + 1);
        }
        return Append(out, '}');
    }

    char* WriteList(char* out, const List& list, size_t depth) {
        const Value* const first = list.begin();
        const Value* const last = list.end();
        out = Append(out, '[');
        for (const Value* item = first; item != last; ++item) {
            if (item != first) out = Append(out, ',');
            out = WriteValue(out, *item, depth + 1);
        }
        return Append(out, ']');
    }

    char* WriteComponents(char* out, const Value& vector) {
        const Vector4 components = vector.ToVector4();
        out = Append(out, '[');
        for (int i = 0; i < vector.ComponentCount(); ++i) {
            if (i > 0) out = Append(out, ',');
            out = WriteFloat(out, components[i]);
        }
        return Append(out, ']');
    }

    /// Most whole numbers in game data are ratings, counts and flags, under a hundred, which are written here in the
    /// loop over their list or dictionary.
    [[gnu::always_inline]] char* WriteWhole(char* out, std::int64_t number) {
        out = Reserve(out, 24);
        if (const auto small = static_cast<std::uint64_t>(number); small < 100) {
            if (small < 10) {
                *out = static_cast<char>('0' + small);
                return out + 1;
            }
            std::memcpy(out, &kDigitPairs[2 * small], 2);
            return out + 2;
        }
        return WriteLargeWhole(out, number);
    }

    /// Room for it is reserved by the caller.
    [[gnu::noinline]] static char* WriteLargeWhole(char* out, std::int64_t number) {
        return std::to_chars(out, out + 24, number).ptr;
    }

    /// Floats never in exponent form, which some readers of stored files do not take.
    char* WriteFloat(char* out, float number) {
        if (!std::isfinite(number)) return Append(out, "null");
        out = Reserve(out, 64);
        return std::to_chars(out, out + 64, number, std::chars_format::fixed).ptr;
    }

    /// The shortest text that reads back as the same double, in exponent form far from 1.
    char* WriteDouble(char* out, double number) {
        if (!std::isfinite(number)) return Append(out, "null");
        if (number == 0) return Append(out, '0');
        const bool plain = std::abs(number) >= 1e-4 && std::abs(number) < 1e15;
        out = Reserve(out, 32);
        char* const end =
            std::to_chars(out, out + 32, number, plain ? std::chars_format::fixed : std::chars_format::scientific).ptr;
        if (!plain) std::replace(out, end, 'e', 'E');
        return end;
    }

    char* WriteText(char* out, std::string_view text) {
        // Every byte takes at most six, as one of a UTF-16 pair of escapes for four bytes of UTF-8.
        out = Reserve(out, text.size() * 6 + 2);
        *out++ = '"';
        // Plain characters are copied as they are checked, eight at a time where they can be.
        const char* at = text.data();
        const char* const end = at + text.size();
        if (text.size() >= 8) {
            while (end - at >= 8 && IsPlainWord(at)) {
                std::memcpy(out, at, 8);
                at += 8;
                out += 8;
            }
            // Nothing has been escaped yet, so the last eight bytes may be copied over what is already there.
            if (at != end && end - at < 8 && IsPlainWord(end - 8)) {
                std::memcpy(out + (end - at) - 8, end - 8, 8);
                out += end - at;
                at = end;
            }
        }
        for (;;) {
            while (end - at >= 8 && IsPlainWord(at)) {
                std::memcpy(out, at, 8);
                at += 8;
                out += 8;
            }
            while (at != end && !kNeedsEscape[static_cast<unsigned char>(*at)]) *out++ = *at++;
            if (at == end) break;
            size_t offset = static_cast<size_t>(at - text.data());
            out = WriteCharacter(out, NextCodePoint(text, offset));
            at = text.data() + offset;
        }
        *out++ = '"';
        return out;
    }

    /// Room for it is reserved by the caller.
    static char* WriteCharacter(char* out, char32_t character) {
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
            *out++ = '\\';
            *out++ = escape;
            return out;
        }
        if (character <= 0xFFFF) return WriteUtf16Unit(out, character);
        out = WriteUtf16Unit(out, 0xD800 + ((character - 0x10000) >> 10));
        return WriteUtf16Unit(out, 0xDC00 + (character & 0x3FF));
    }

    static char* WriteUtf16Unit(char* out, std::uint32_t unit) {
        constexpr char kDigits[] = "0123456789abcdef";
        out[0] = '\\';
        out[1] = 'u';
        for (int i = 0; i < 4; ++i) out[2 + i] = kDigits[(unit >> (12 - 4 * i)) & 0xF];
        return out + 6;
    }

    char* Append(char* out, char character) {
        out = Reserve(out, 1);
        *out = character;
        return out + 1;
    }

    template <size_t N>
    char* Append(char* out, const char (&word)[N]) {
        out = Reserve(out, N - 1);
        std::memcpy(out, word, N - 1);
        return out + N - 1;
    }

    [[gnu::always_inline]] char* Reserve(char* out, size_t size) {
        return static_cast<size_t>(m_end - out) < size ? Grow(out, size) : out;
    }

    [[gnu::noinline]] char* Grow(char* out, size_t size) {
        const size_t used = static_cast<size_t>(out - m_room.bytes.get());
        const size_t grown = std::max(2 * m_room.size, used + size);
        std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(grown);
        std::memcpy(bytes.get(), m_room.bytes.get(), used);
        m_room.bytes = std::move(bytes);
        m_room.size = grown;
        m_end = m_room.bytes.get() + grown;
        return m_room.bytes.get() + used;
    }

    /// Untouched pages cost nothing, so the first room holds most texts.
    static constexpr size_t kFirstRoom = size_t(1) << 20;
    static constexpr size_t kMaxKeptRoom = size_t(1) << 20;

    Room m_ownRoom;
    Room& m_room;
    char* m_end = nullptr;
};

/// Reads well-formed text straight into Values, in one pass and without a buffer of its own. It gives up at the first
/// thing that it does not take, and the full parser then decides. Each list is built in its place in its parent's
/// items, and the entries of every dictionary still open wait side by side, so that each dictionary is made at its
/// final size. The place to read next goes from piece to piece as an argument and a result, null once the text is
/// not taken, so that the compiler keeps it in a register; scalars are read in the loop over their list or dictionary.
class TextReader {
public:
    std::optional<Value> Read(std::string_view text) {
        m_end = text.data() + text.size();
        m_keys.clear();
        m_values.clear();
        m_decodedKeys.clear();
        m_lastListSizes.fill(0);
        std::vector<Value> root;
        const char* at = SkipSpace(text.data());
        if (at == m_end) return std::nullopt;
        at = ReadValue(at, root, 0);
        if (!at || SkipSpace(at) != m_end) return std::nullopt;
        return std::move(root.back());
    }

private:
    /// Below the full parser's limit, so that it decides every text that nests deeper.
    static constexpr size_t kMaxFastDepth = kMaxDepth - 8;
    /// Past this, a list grows as it is read.
    static constexpr size_t kMaxGuessedSize = 256;
    static constexpr std::uint64_t kOnes = ~std::uint64_t(0) / 255;
    static constexpr std::uint64_t kHighs = kOnes * 0x80;

    static bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
    static bool IsSpace(char c) {
        return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\n' || c == '\r' || c == '\t');
    }

    [[gnu::always_inline]] const char* SkipSpace(const char* at) const {
        while (at != m_end && IsSpace(*at)) ++at;
        return at;
    }

    /// Past the space before the next character and that character, if it is `c`; otherwise null.
    [[gnu::always_inline]] const char* Take(const char* at, char c) const {
        at = SkipSpace(at);
        return at != m_end && *at == c ? at + 1 : nullptr;
    }

    /// From a character that is not space, with room to read it.
    [[gnu::always_inline]] const char* ReadValue(const char* at, std::vector<Value>& items, size_t depth) {
        switch (*at) {
            case '"': return ReadText(at + 1, items);
            case '{': return ReadDictionary(at + 1, items, depth);
            case '[': return ReadList(at + 1, items, depth);
            case 't': return ReadWord(at, items, "true", true);
            case 'f': return ReadWord(at, items, "false", false);
            case 'n': return ReadWord(at, items, "null", nullptr);
            default: return ReadNumber(at, items);
        }
    }

    template <size_t N, class T>
    const char* ReadWord(const char* at, std::vector<Value>& items, const char (&word)[N], T value) const {
        if (static_cast<size_t>(m_end - at) < N - 1 || std::memcmp(at, word, N - 1) != 0) return nullptr;
        items.emplace_back(value);
        return at + N - 1;
    }

    [[gnu::noinline]] const char* ReadList(const char* at, std::vector<Value>& items, size_t depth) {
        if (depth >= kMaxFastDepth) return nullptr;
        std::vector<Value> list;
        at = SkipSpace(at);
        if (at == m_end) return nullptr;
        if (*at == ']') {
            items.emplace_back(List(std::move(list)));
            return at + 1;
        }
        // Lists side by side tend to be as long as each other, as the rows of a table are.
        list.reserve(std::min(m_lastListSizes[depth], kMaxGuessedSize));
        for (;;) {
            at = ReadValue(at, list, depth + 1);
            if (!at || (at = SkipSpace(at)) == m_end) return nullptr;
            if (*at == ']') break;
            if (*at != ',') return nullptr;
            if ((at = SkipSpace(at + 1)) == m_end) return nullptr;
        }
        m_lastListSizes[depth] = list.size();
        // A list much shorter than the one before it does not keep the room that it was given.
        if (list.capacity() > 2 * list.size()) list.shrink_to_fit();
        items.emplace_back(List(std::move(list)));
        return at + 1;
    }

    [[gnu::noinline]] const char* ReadDictionary(const char* at, std::vector<Value>& items, size_t depth) {
        if (depth >= kMaxFastDepth) return nullptr;
        const size_t firstKey = m_keys.size();
        const size_t firstValue = m_values.size();
        at = SkipSpace(at);
        if (at == m_end) return nullptr;
        if (*at != '}') {
            for (;;) {
                if (*at != '"') return nullptr;
                std::string_view key;
                if (!(at = ReadKey(at + 1, key)) || !(at = Take(at, ':')) || (at = SkipSpace(at)) == m_end)
                    return nullptr;
                // The value first, which may open lists and dictionaries of its own above this one's entries.
                at = ReadValue(at, m_values, depth + 1);
                if (!at || (at = SkipSpace(at)) == m_end) return nullptr;
                m_keys.push_back(key);
                if (*at == '}') break;
                if (*at != ',' || (at = SkipSpace(at + 1)) == m_end) return nullptr;
            }
        }
        const size_t count = m_keys.size() - firstKey;
        Dictionary dictionary;
        dictionary.Reserve(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) dictionary.Set(m_keys[firstKey + i], std::move(m_values[firstValue + i]));
        m_keys.resize(firstKey);
        m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(firstValue), m_values.end());
        items.emplace_back(std::move(dictionary));
        return at + 1;
    }

    /// From just after the opening quote of a text to past its closing one.
    [[gnu::always_inline]] const char* ReadText(const char* at, std::vector<Value>& items) {
        const char* const stop = SkipShortPlain(at);
        if (!stop) return nullptr;
        if (*stop == '"') {
            items.emplace_back(std::string_view(at, static_cast<size_t>(stop - at)));
            return stop + 1;
        }
        return ReadEscapedValue(at, stop, items);
    }

    [[gnu::noinline]] const char* ReadEscapedValue(const char* at, const char* backslash, std::vector<Value>& items) {
        std::string decoded(at, backslash);
        if (!(at = ReadEscapedText(backslash, decoded))) return nullptr;
        items.emplace_back(std::move(decoded));
        return at;
    }

    /// A key's text, as it stands in the text where it has no escape.
    const char* ReadKey(const char* at, std::string_view& key) {
        const char* const stop = SkipShortPlain(at);
        if (!stop) return nullptr;
        if (*stop == '"') {
            key = std::string_view(at, static_cast<size_t>(stop - at));
            return stop + 1;
        }
        std::string& decoded = m_decodedKeys.emplace_back(at, stop);
        at = ReadEscapedText(stop, decoded);
        key = decoded;
        return at;
    }

    /// The bytes of eight that are a quote, a backslash, a control character or not ASCII, as their high bits; the
    /// lowest one set is the first such byte.
    static std::uint64_t StopsIn(const char* at) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof(word));
        const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
        return hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\')) |
               ((word - kOnes * ' ') & ~word & kHighs) | (word & kHighs);
    }

    /// SkipPlain, in the loop that reads the text where it ends in plain ASCII within its first sixteen bytes, as most
    /// keys and texts of game data do.
    [[gnu::always_inline]] const char* SkipShortPlain(const char* at) const {
        if (m_end - at >= 16) {
            std::uint64_t stop = StopsIn(at);
            const char* word = at;
            if (stop == 0) stop = StopsIn(word += 8);
            if (stop != 0) {
                const char* const first = word + std::countr_zero(stop) / 8;
                if (*first == '"') return first;
            }
        }
        return SkipPlain(at);
    }

    /// From inside a text to its first quote or backslash, past plain characters and well-formed UTF-8; null at a
    /// control character, malformed UTF-8 or the end of the text.
    [[gnu::noinline]] const char* SkipPlain(const char* at) const {
        for (;;) {
            // Eight at a time, up to the first byte that is a quote, a backslash, a control character or not ASCII.
            while (m_end - at >= 8) {
                if (const std::uint64_t stop = StopsIn(at); stop != 0) {
                    at += std::countr_zero(stop) / 8;
                    break;
                }
                at += 8;
            }
            while (at != m_end && static_cast<unsigned char>(*at) >= ' ' && static_cast<unsigned char>(*at) < 0x80 &&
                   *at != '"' && *at != '\\')
                ++at;
            if (at == m_end) return nullptr;
            const auto byte = static_cast<unsigned char>(*at);
            if (byte == '"' || byte == '\\') return at;
            if (byte < ' ' || !(at = SkipCharacter(at))) return nullptr;
        }
    }

    /// Past one character of two to four bytes of well-formed UTF-8.
    const char* SkipCharacter(const char* at) const {
        const auto lead = static_cast<unsigned char>(*at);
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
            return nullptr;
        }
        if (static_cast<size_t>(m_end - at) < length) return nullptr;
        const auto second = static_cast<unsigned char>(at[1]);
        if (second < low || second > high) return nullptr;
        for (size_t i = 2; i < length; ++i)
            if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) return nullptr;
        return at + length;
    }

    /// From a backslash in a text to past its closing quote, adding what it reads to `text`.
    const char* ReadEscapedText(const char* at, std::string& text) const {
        while (at != m_end && *at == '\\') {
            if (++at == m_end) return nullptr;
            switch (*at++) {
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
                    if (!(at = ReadUtf16(at, character))) return nullptr;
                    AppendUtf8(text, character);
                    break;
                }
                default: return nullptr;
            }
            const char* const stop = SkipPlain(at);
            if (!stop) return nullptr;
            text.append(at, stop);
            at = stop;
            if (*at == '"') return at + 1;
        }
        return nullptr;
    }

    /// The four hex digits after "\u", and a second unit after them for a character beyond the first plane.
    const char* ReadUtf16(const char* at, char32_t& character) const {
        std::uint32_t unit = 0;
        if (!(at = ReadHexUnit(at, unit)) || (unit >= 0xDC00 && unit <= 0xDFFF)) return nullptr;
        if (unit < 0xD800 || unit > 0xDBFF) {
            character = unit;
            return at;
        }
        std::uint32_t second = 0;
        if (m_end - at < 2 || at[0] != '\\' || at[1] != 'u') return nullptr;
        if (!(at = ReadHexUnit(at + 2, second)) || second < 0xDC00 || second > 0xDFFF) return nullptr;
        character = 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
        return at;
    }

    const char* ReadHexUnit(const char* at, std::uint32_t& unit) const {
        if (m_end - at < 4) return nullptr;
        for (int i = 0; i < 4; ++i) {
            const char c = *at++;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return nullptr;
            unit = unit << 4 | static_cast<std::uint32_t>(digit);
        }
        return at;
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
    /// parser reads them. Whole numbers of up to 18 digits, which cannot overflow, are read as they are checked.
    [[gnu::always_inline]] const char* ReadNumber(const char* at, std::vector<Value>& items) const {
        const char* const start = at;
        const bool negative = *at == '-';
        if (negative) ++at;
        if (at == m_end || !IsDigit(*at)) return nullptr;
        std::uint64_t whole = 0;
        if (*at == '0') {
            ++at;
        } else {
            while (at != m_end && IsDigit(*at)) whole = whole * 10 + static_cast<std::uint64_t>(*at++ - '0');
        }
        const auto digits = static_cast<size_t>(at - start) - (negative ? 1 : 0);
        if (digits <= 18 && (at == m_end || (*at != '.' && *at != 'e' && *at != 'E'))) {
            items.emplace_back(negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole));
            return at;
        }
        return ReadOtherNumber(start, at, items);
    }

    /// A number with a fraction or an exponent, or a whole number of more than 18 digits, from the first digit after
    /// its whole part.
    [[gnu::noinline]] const char* ReadOtherNumber(const char* start, const char* at, std::vector<Value>& items) const {
        bool isWhole = true;
        if (at != m_end && *at == '.') {
            isWhole = false;
            if (++at == m_end || !IsDigit(*at)) return nullptr;
            while (at != m_end && IsDigit(*at)) ++at;
        }
        if (at != m_end && (*at == 'e' || *at == 'E')) {
            isWhole = false;
            if (++at != m_end && (*at == '+' || *at == '-')) ++at;
            if (at == m_end || !IsDigit(*at)) return nullptr;
            while (at != m_end && IsDigit(*at)) ++at;
        }
        const std::string_view token(start, static_cast<size_t>(at - start));
        if (isWhole) {
            std::int64_t signedNumber = 0;
            if (std::from_chars(token.data(), at, signedNumber).ec == std::errc()) {
                items.emplace_back(signedNumber);
                return at;
            }
            std::uint64_t unsignedNumber = 0;
            if (*start != '-' && std::from_chars(token.data(), at, unsignedNumber).ec == std::errc()) {
                items.emplace_back(static_cast<double>(unsignedNumber));
                return at;
            }
        }
        const std::optional<double> number = ParseDouble(token);
        if (!number) return nullptr;
        items.emplace_back(*number);
        return at;
    }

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
    return writer.Write(value);
}

}  // namespace Engine::Json
