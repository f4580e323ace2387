#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Brim {

/// Keeps the name of the selected tab in "tab". Tab buttons are named after their tabs and call ToggleByObjectName.
class ToggleDataDictionary final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ToggleDataDictionary>& type);

    void ToggleByObjectName(Engine::Handle<Engine::SceneObject> object);
    void OnScreenActivated() override { OnEnable(); }

    const std::string& Tab() const { return m_tab; }

    /// Takes effect at the next start, enablement or activation of the screen, with m_setToDefaultOnEnable.
    std::string m_defaultTab;
    bool m_setToDefaultOnEnable = false;

private:
    void Start() override { SetTab(m_defaultTab); }
    void OnEnable() override {
        if (m_setToDefaultOnEnable) SetTab(m_defaultTab);
    }
    void SetTab(const std::string& tab);

    std::string m_tab;
};

}  // namespace Brim
