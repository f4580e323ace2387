/*
 * Turns a bound value into label text by looking it up as a localisation key. A list is worked
 * through recursively: its first element gives the pattern's key and the others its arguments.
 * TextOf catches null before LocaliseVal, so a label without a value goes blank and no error is
 * logged.
 */
#include "framework/frontend/binders/DD_SetLabel.h"

#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/presentation/localisation/Localization.h"

using namespace Engine;

namespace KW::Frontend {

ENGINE_REGISTER(DD_SetLabel);

void DD_SetLabel::Describe(Type<DD_SetLabel>& type) {
    type.Base<TextListener>()
        .Field("m_keyPrefix", &DD_SetLabel::m_keyPrefix)
        .Field("m_keyPostfix", &DD_SetLabel::m_keyPostfix);
}

std::string DD_SetLabel::LocaliseVal(const Value& val, const Object* context, const std::string& keyPrefix,
                                     const std::string& keyPostfix) {
    if (val.IsNull()) {
        Debug::LogError("null value passed into DD", context);
        return {};
    }
    if (!val.IsList()) {
        const std::string key = keyPrefix + val.ToString() + keyPostfix;
        return Localization::Exists(key) ? Localization::Get(key) : key;
    }

    const List& items = val.AsList();
    // The shortest valid list is a key and one argument.
    if (items.Count() < 2) {
        Assert::LogError("Nested args invalid", context);
        return {};
    }
    std::vector<Value> arguments;
    // Prefix and postfix are not handed down, so with prefix "P_" the list "A", "B" looks up "P_A"
    // and plain "B".
    for (int i = 1; i < items.Count(); ++i) arguments.emplace_back(LocaliseVal(items.At(i), context));
    return Localization::FormatValues(keyPrefix + items.At(0).ToString() + keyPostfix, arguments);
}

std::string DD_SetLabel::TextOf(const Value& val) const {
    return val.IsNull() ? "" : LocaliseVal(val, this, m_keyPrefix, m_keyPostfix);
}

}  // namespace KW::Frontend
