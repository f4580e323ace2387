#pragma once

#include "framework/frontend/binding/TextListener.h"

namespace KW::Frontend {

/// Shows the value, localised when it is a text key.
class DD_SetLabel : public TextListener {
public:
    static void Describe(Engine::Type<DD_SetLabel>& type);

    /// The text of the key made of prefix, value and postfix, or else that key itself. A list is a key followed by the
    /// arguments of its pattern, each localised in turn.
    static std::string LocaliseVal(const Engine::Value& val, const Engine::Object* context,
                                   const std::string& keyPrefix = {}, const std::string& keyPostfix = {});

    void OnVariableUpdated(const Engine::Value& val) override { SetText(TextOf(val)); }

    std::string m_keyPrefix;
    std::string m_keyPostfix;

protected:
    /// Empty for null.
    std::string TextOf(const Engine::Value& val) const;
};

}  // namespace KW::Frontend
