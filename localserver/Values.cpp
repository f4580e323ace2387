/*
 * Checks what a request brings and reaches into nested data. ParseObject refuses anything but a
 * JSON object, CheckLengths walks texts and keys at every depth, and IsShownTextPermitted judges a
 * text by its characters and length. DictionaryIn and ListIn fetch a nested value, making it when
 * absent.
 */
#include "localserver/Values.h"

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "localserver/Refusal.h"

namespace Brim::LocalServer {

Dictionary ParseObject(const std::string& json) {
    const std::optional<Value> parsed = Engine::Json::Parse(json);
    if (!parsed || !parsed->IsDictionary()) Reject("The body is not a JSON object");
    return parsed->AsDictionary();
}

namespace {

/// Shown in rich text, where a bracket begins a tag.
bool IsForbidden(char32_t c) {
    const bool isControl = c < U' ' || (c >= 0x7F && c <= 0x9F);
    // Marks and embeddings, overrides and isolates of direction, which could make a name read as another.
    const bool turnsDirection =
        c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return isControl || turnsDirection || c == U'<' || c == U'>';
}

// List items are reported under the list's own key, while a dictionary goes back through
// CheckLengths, which checks its keys as well.
void CheckValueLengths(const Value& value, std::string_view key) {
    if (value.IsText() && value.AsText().size() > kMostTextBytes)
        Reject("The field \"" + std::string(key) + "\" is longer than any the client sends");
    if (value.IsList())
        for (const Value& item : value.AsList()) CheckValueLengths(item, key);
    if (value.IsDictionary()) CheckLengths(value.AsDictionary());
}

}  // namespace

void CheckLengths(const Dictionary& fields) {
    for (const auto& [key, value] : fields) {
        if (key.size() > kMostTextBytes) Reject("A field's name is longer than any the client sends");
        CheckValueLengths(value, key);
    }
}

// The result shares its contents with the parent, so changes to it show there too.
Dictionary DictionaryIn(const Dictionary& parent, std::string_view key) {
    if (!parent.Has(key)) parent.Set(key, Dictionary());
    return parent.At(key).AsDictionary();
}

List ListIn(const Dictionary& parent, std::string_view key) {
    if (!parent.Has(key)) parent.Set(key, List());
    return parent.At(key).AsList();
}

bool IsShownTextPermitted(std::string_view text, size_t shortest, size_t longest) {
    // Counts code points, not bytes: "é" as one code point adds 1, though it takes two bytes in
    // UTF-8.
    size_t length = 0;
    for (size_t offset = 0; offset < text.size(); ++length)
        if (IsForbidden(Engine::NextCodePoint(text, offset))) return false;
    // A text key would be translated.
    return length >= shortest && length <= longest && !text.starts_with("TEXT_");
}

}  // namespace Brim::LocalServer
