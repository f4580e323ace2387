#include "localserver/Values.h"

#include "engine/core/Json.h"
#include "localserver/Refusal.h"

namespace Brim::LocalServer {

Dictionary ParseObject(const std::string& json) {
    const std::optional<Value> parsed = Engine::Json::Parse(json);
    if (!parsed || !parsed->IsDictionary()) Reject("The body is not a JSON object");
    return parsed->AsDictionary();
}

namespace {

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

Dictionary DictionaryIn(const Dictionary& parent, std::string_view key) {
    if (!parent.Has(key)) parent.Set(key, Dictionary());
    return parent.At(key).AsDictionary();
}

List ListIn(const Dictionary& parent, std::string_view key) {
    if (!parent.Has(key)) parent.Set(key, List());
    return parent.At(key).AsList();
}

}  // namespace Brim::LocalServer
