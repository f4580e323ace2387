/*
 * Dresses a text and its effects in a club's number style and writes the shirt number into it.
 * Awake finds the parts and notes how they look, and Init falls back on those notes when it is
 * given no style. Both Init and SetText use what Awake found, so it has to run before them.
 */
#include "game/match/figure/kits/PlayerNumberWidget.h"

#include "engine/core/Type.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Text.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float LEADING_DIGIT_SCALE = 1.125f;

void StyleOutline(Outline& outline, const Color& color, float width) {
    outline.SetEffectColor(color);
    outline.SetEffectDistance(Vector2(width));
    // A style leaves an outline out by giving its colour zero alpha.
    outline.SetEnabled(color.a > 0);
}

}  // namespace

void PlayerNumberWidget::Describe(Type<PlayerNumberWidget>& type) {
    type.Field("m_outline1", &PlayerNumberWidget::m_outline1).Field("m_outline2", &PlayerNumberWidget::m_outline2);
}

ENGINE_REGISTER(PlayerNumberWidget);

void PlayerNumberWidget::Awake() {
    m_text = GetComponentInChildren<Text>();
    m_gradient = m_text->GetComponent<GradientEffect>();
    // The search for shadows also returns outlines, so the cast sorts them out and only a plain
    // shadow is kept.
    for (const Handle<Shadow>& effect : GetComponentsInChildren<Shadow>())
        if (!effect.As<Outline>()) m_shadow = effect;

    m_defaults.m_textColor = m_gradient ? m_gradient->GetGradient().Evaluate(0) : m_text->GetColor();
    if (m_gradient) m_defaults.m_textColor2 = m_gradient->GetGradient().Evaluate(1);
    m_defaults.m_outline1Color = m_outline1->EffectColor();
    m_defaults.m_outline1Width = m_outline1->EffectDistance().x;
    if (m_outline2) {
        m_defaults.m_outline2Color = m_outline2->EffectColor();
        m_defaults.m_outline2Width = m_outline2->EffectDistance().x;
    }
    if (m_shadow) m_defaults.m_shadowColor = m_shadow->EffectColor();
}

void PlayerNumberWidget::Init(const TeamParams::PlayerNumber* numberDef) {
    const TeamParams::PlayerNumber& style = numberDef ? *numberDef : m_defaults;
    StyleOutline(*m_outline1, style.m_outline1Color, style.m_outline1Width);
    if (m_outline2) StyleOutline(*m_outline2, style.m_outline2Color, style.m_outline2Width);
    if (m_gradient) m_gradient->SetGradient({{{0, style.m_textColor}, {1, style.m_textColor2}}});
    // With a gradient the style's two colours go there and the text itself turns white; without
    // one, m_textColor2 is not used.
    m_text->SetColor(m_gradient ? Color::White() : style.m_textColor);
    if (m_shadow) m_shadow->SetEffectColor(style.m_shadowColor);
}

void PlayerNumberWidget::SetText(const std::string& text) {
    // A letter's place in LEADING_DIGITS is its digit: "b7" finds 'b' at 2 and gives an enlarged 2
    // before a normal 7. Plain digits are either not found or, for 0, found at place 0, and pass
    // unchanged. The text must not be empty, as at(0) throws.
    const size_t digit = LEADING_DIGITS.find(text.at(0));
    if (digit == std::string_view::npos || digit == 0) return m_text->SetText(text);
    m_text->SetText(
        fmt::format("<size={}>{}</size>{}", m_text->FontSize() * LEADING_DIGIT_SCALE, digit, text.substr(1)));
}

}  // namespace Brim
