#include "localserver/Values.h"

#include "engine/core/Json.h"
#include "localserver/Refusal.h"

namespace Brim::LocalServer {

Dictionary ParseObject(const std::string& json) {
    const std::optional<Value> parsed = Engine::Json::Parse(json);
    if (!parsed || !parsed->IsDictionary()) Reject("The body is not a JSON object");
    return parsed->AsDictionary();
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
