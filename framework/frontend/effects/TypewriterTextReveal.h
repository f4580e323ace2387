#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace KW::Frontend {

/// Reveals its label letter by letter, in real time, whenever it is enabled or someone else changes the text.
class TypewriterTextReveal final : public Engine::Component {
public:
    static void Describe(Engine::Type<TypewriterTextReveal>& type);

    const std::string& GetText() const;
    void SetText(const std::string& text);

private:
    void Awake() override;
    void OnEnable() override;

    Engine::Routine Reveal();
    Engine::Routine TypeOut(std::string text);
    bool WasChangedFromOutside() const { return GetText() != m_lastSetText; }
    /// With a line feed wherever the label would wrap, so that no word jumps to the next line half typed.
    std::string Wrapped(const std::string& text) const;

    std::string m_key;
    float m_letterInterval = 0.05f;
    Engine::Handle<Engine::Text> m_text;
    std::optional<std::string> m_lastSetText;
    std::string m_targetString;
};

}  // namespace KW::Frontend
