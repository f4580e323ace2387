#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/config/cards/TeamParams.h"

namespace Engine {
class GradientEffect;
class Outline;
class Shadow;
class Text;
}  // namespace Engine

namespace Brim {

/// The text from which a shirt number is printed.
class PlayerNumberWidget : public Engine::Component {
public:
    /// The letters that stand for a second, taller set of digits.
    static constexpr std::string_view LEADING_DIGITS = "0abcdefghi";

    static void Describe(Engine::Type<PlayerNumberWidget>& type);

    /// Takes on a club's style, or without one the look that it was made with.
    void Init(const TeamParams::PlayerNumber* numberDef);
    void SetText(const std::string& text);

private:
    void Awake() override;

    Engine::Handle<Engine::Outline> m_outline1;
    Engine::Handle<Engine::Outline> m_outline2;  ///< Optional.

    Engine::Handle<Engine::Text> m_text;
    Engine::Handle<Engine::GradientEffect> m_gradient;  ///< Optional, as is the shadow.
    Engine::Handle<Engine::Shadow> m_shadow;
    TeamParams::PlayerNumber m_defaults;
};

}  // namespace Brim
