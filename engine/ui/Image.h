#pragma once

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace Engine {

/// A sprite or a plain colour, as a rectangle that can have round corners, a border and a soft shadow.
class Image : public Graphic, public ILayoutElement {
public:
    /// Sliced stretches the sprite's middle and not its edges; Filled shows a share of it.
    ENGINE_ENUM(eType, Simple, Sliced, Filled);
    /// From the left, from the bottom, and clockwise from the top.
    ENGINE_ENUM(eFillMethod, Horizontal, Vertical, Radial);

    static void Describe(Type<Image>& type);

    const Ref<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(Ref<Sprite> sprite) { ChangeLayout(m_sprite, std::move(sprite)); }
    eType ImageType() const { return m_type; }
    void SetImageType(eType type) { ChangeLayout(m_type, type); }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { Change(m_preserveAspect, preserve); }
    /// False draws nothing while there is no sprite, in place of the plain colour.
    bool DrawsWithoutSprite() const { return m_drawsWithoutSprite; }
    void SetDrawsWithoutSprite(bool draws) { Change(m_drawsWithoutSprite, draws); }

    /// The left, bottom, right and top edges of a sliced sprite, in the sprite's units.
    Vector4 Slices() const { return m_slices; }
    void SetSlices(Vector4 slices) { ChangeLayout(m_slices, slices); }
    /// Above 1, the edges of a sliced sprite are drawn smaller.
    float PixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value) { ChangeLayout(m_pixelsPerUnitMultiplier, std::max(value, 0.01f)); }

    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { Change(m_fillAmount, Clamp01(amount)); }
    eFillMethod FillMethod() const { return m_fillMethod; }
    void SetFillMethod(eFillMethod method) { Change(m_fillMethod, method); }
    bool FillReversed() const { return m_fillReversed; }
    void SetFillReversed(bool reversed) { Change(m_fillReversed, reversed); }

    /// More than half the shorter side makes a pill or a disc.
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { Change(m_radius, radius); }
    float BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(float width) { Change(m_borderWidth, width); }
    Color BorderColor() const { return m_borderColor; }
    void SetBorderColor(Color color) { Change(m_borderColor, color); }
    /// The width over which the edge fades, for a glow.
    float Blur() const { return m_blur; }
    void SetBlur(float blur) { Change(m_blur, blur); }
    /// Covers the whole screen except the rectangle, which is still where a pointer hits.
    bool Cutout() const { return m_cutout; }
    void SetCutout(bool cutout) { Change(m_cutout, cutout); }

    Color ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(Color color) { Change(m_shadowColor, color); }
    Vector2 ShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(Vector2 offset) { Change(m_shadowOffset, offset); }
    float ShadowBlur() const { return m_shadowBlur; }
    void SetShadowBlur(float blur) { Change(m_shadowBlur, blur); }

    float Overhang() const override;
    float PreferredWidth() const override { return PreferredSize().x; }
    float PreferredHeight() const override { return PreferredSize().y; }

private:
    void BuildMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
    void AddShadow(UiMesh& mesh, const Rect& rect, float pixelScale) const;
    void AddSlices(UiMesh& mesh, const Rect& rect, float pixelScale) const;
    void AddFilled(UiMesh& mesh, const UiQuad& whole, const Rect& rect) const;
    UiQuad WholeQuad(const Rect& rect, float pixelScale) const;
    Rect DrawnRect(const Rect& rect, float pixelScale) const;
    bool ShrinksToFill() const;
    Vector2 PreferredSize() const;

    Ref<Sprite> m_sprite;
    eType m_type = eType::Simple;
    bool m_preserveAspect = false;
    bool m_drawsWithoutSprite = true;
    Vector4 m_slices{0};
    float m_pixelsPerUnitMultiplier = 1;
    float m_fillAmount = 1;
    eFillMethod m_fillMethod = eFillMethod::Horizontal;
    bool m_fillReversed = false;
    float m_radius = 0;
    float m_borderWidth = 0;
    Color m_borderColor = Color::White();
    float m_blur = 0;
    bool m_cutout = false;
    Color m_shadowColor = Color::Clear();
    Vector2 m_shadowOffset{0};
    float m_shadowBlur = 0;
};

}  // namespace Engine
