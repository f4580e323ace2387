#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace KW::Shared {

/// A component that is one section of the debug menu from its start to its destruction.
class DebugMenuPage : public Engine::Component {
protected:
    explicit DebugMenuPage(std::string section) : m_section(std::move(section)) {}

    /// Builds the page again, and acts on the control that the user operated, in every pass of the open menu.
    virtual void OnDebugGUI() = 0;

    void Start() override;
    void OnDestroy() override;

private:
    void Draw() { OnDebugGUI(); }

    std::string m_section;
};

}  // namespace KW::Shared
