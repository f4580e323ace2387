#include "engine/core/Json.h"

#include <fmt/format.h>

#include <simdjson.h>
#include <algorithm>
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>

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

class Writer {
public:
    std::string TakeText() { return std::move(m_text); }

    void WriteValue(const Value& value, size_t depth) {
        if (depth > kMaxDepth) throw std::length_error("The value is nested too deeply to write as JSON");
        if (value.IsText()) {
            WriteText(value.AsText());
        } else if (value.IsNumber()) {
            WriteNumber(value);
        } else if (value.IsBool()) {
            m_text += value.ToBool() ? "true" : "false";
        } else if (value.IsNull()) {
            m_text += "null";
        } else if (value.IsDictionary()) {
            WriteDictionary(value.AsDictionary(), depth);
        } else if (value.IsList()) {
            WriteList(value.AsList(), depth);
        } else if (value.ComponentCount() > 0) {
            WriteComponents(value);
        } else {
            WriteText(value.ToString());
        }
    }

private:
    void WriteDictionary(const Dictionary& dictionary, size_t depth) {
        m_text += '{';
        for (const Dictionary::Entry& entry : dictionary) {
            if (&entry != dictionary.begin()) m_text += ',';
            WriteText(entry.first);
            m_text += ':';
            WriteValue(entry.second, depth + 1);
        }
        m_text += '}';
    }

    void WriteList(const List& list, size_t depth) {
        m_text += '[';
        for (const Value& item : list) {
            if (&item != list.begin()) m_text += ',';
            WriteValue(item, depth + 1);
        }
        m_text += ']';
    }

    void WriteComponents(const Value& vector) {
        List components;
        for (int i = 0; i < vector.ComponentCount(); ++i) components.Add(vector.ToVector4()[i]);
        WriteList(components, 0);
    }

    void WriteNumber(const Value& number) {
        if (!std::isfinite(number.ToDouble())) {
            m_text += "null";
        } else if (number.Kind() == Value::eKind::Float) {
            char digits[64];
            m_text.append(digits,
                          std::to_chars(digits, std::end(digits), number.ToFloat(), std::chars_format::fixed).ptr);
        } else {
            m_text += number.ToString();
        }
    }

    void WriteText(std::string_view text) {
        m_text += '"';
        for (size_t offset = 0; offset < text.size();) WriteCharacter(NextCodePoint(text, offset));
        m_text += '"';
    }

    void WriteCharacter(char32_t character) {
        switch (character) {
            case '"': m_text += "\\\""; return;
            case '\\': m_text += "\\\\"; return;
            case '\b': m_text += "\\b"; return;
            case '\f': m_text += "\\f"; return;
            case '\n': m_text += "\\n"; return;
            case '\r': m_text += "\\r"; return;
            case '\t': m_text += "\\t"; return;
            default: break;
        }
        if (character >= ' ' && character <= '~') {
            m_text += static_cast<char>(character);
        } else if (character <= 0xFFFF) {
            WriteUtf16Unit(character);
        } else {
            WriteUtf16Unit(0xD800 + ((character - 0x10000) >> 10));
            WriteUtf16Unit(0xDC00 + (character & 0x3FF));
        }
    }

    void WriteUtf16Unit(std::uint32_t unit) { m_text += fmt::format("\\u{:04x}", unit); }

    std::string m_text;
};

/// Builds Values from a document that the fast parser has already checked whole.
Value FromElement(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::ARRAY: {
            const simdjson::dom::array array = element.get_array().value_unsafe();
            std::vector<Value> items;
            items.reserve(array.size());
            for (const simdjson::dom::element item : array) items.push_back(FromElement(item));
            return List(std::move(items));
        }
        case element_type::OBJECT: {
            const simdjson::dom::object object = element.get_object().value_unsafe();
            Dictionary dictionary;
            dictionary.Reserve(static_cast<int>(object.size()));
            for (const auto [key, value] : object) dictionary.Set(key, FromElement(value));
            return dictionary;
        }
        case element_type::INT64: return element.get_int64().value_unsafe();
        case element_type::UINT64: return static_cast<double>(element.get_uint64().value_unsafe());
        case element_type::DOUBLE: return element.get_double().value_unsafe();
        case element_type::STRING: return std::string(element.get_string().value_unsafe());
        case element_type::BOOL: return element.get_bool().value_unsafe();
        case element_type::NULL_VALUE: break;
    }
    return nullptr;
}

/// The fast parser's nesting limit is set below the full parser's, so whatever it refuses, the full parser decides.
std::optional<Value> ParseFast(std::string_view text) {
    thread_local simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    thread_local const bool isAllocated = parser.allocate(simdjson::SIMDJSON_PADDING, kMaxDepth) == simdjson::SUCCESS;
    if (!isAllocated) return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    return FromElement(root);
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
