#pragma once

#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace KW::Frontend {

/// Shows its object while a list is longer than a number. Any other value changes nothing.
class DD_ActivateBasedOnListCount : public UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_ActivateBasedOnListCount>& type);

    void OnVariableUpdated(const Engine::Value& val) override;

    int m_greaterThan = 0;
};

}  // namespace KW::Frontend
