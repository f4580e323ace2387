#pragma once

#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace KW::Frontend {

/// Gives a dropdown its options, from a list of text keys or of numbers, or from a Data.
class DD_SetDropdown final : public UIDataDictionaryListener {
public:
    /// Set it as `Value::From(data)`.
    struct Data {
        Engine::Value m_values;
        int m_defaultIndex = 0;
    };

    static void Describe(Engine::Type<DD_SetDropdown>& type);

private:
    void OnVariableUpdated(const Engine::Value& val) override;
    std::vector<std::string> OptionsOf(const Engine::Value& values) const;

    std::string m_textIdPrefix;
};

}  // namespace KW::Frontend
