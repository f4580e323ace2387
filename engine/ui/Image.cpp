/*
 * Turns an image's settings into quads. `BuildMesh` first fits the rectangle to the fill or the
 * sprite's aspect and snaps it to pixels, then adds the shadow, so that it lies behind. The
 * picture follows as a grid of slices, a clipped part or one whole quad. Round corners, borders,
 * blur and cut-outs are not cut into the mesh: they travel as a shape on the whole quad, which a
 * sliced image does not use.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Type.h"

namespace Engine {
namespace {

/// Further than any screen reaches from a cut-out on it.
constexpr float kCutoutReach = 2000;

Rect Widened(const Rect& rect, float margin) { return Rect::FromCorners(rect.Min() - margin, rect.Max() + margin); }

/// The sector between two angles, clockwise from the top, no more than half a turn apart.
void AddSector(UiMesh& mesh, const UiQuad& quad, Vector2 centre, float from, float to) {
    // Gives the normal of the sector's starting edge, pointing clockwise. Angle 0 gives (1, 0),
    // which keeps the right half; ending at a quarter turn adds (0, 1), which keeps the upper
    // half, leaving the top right quarter. Two half-planes cannot enclose more than half a turn.
    const auto clockwiseOf = [](float angle) { return Vector2(std::cos(angle), -std::sin(angle)); };
    if (to > from) AddClipped(mesh, quad, {{centre, clockwiseOf(from)}, {centre, -clockwiseOf(to)}});
}

}  // namespace

ENGINE_REGISTER(Image);

void Image::Describe(Type<Image>& type) {
    type.Base<Graphic>()
        .Property("m_sprite", &Image::GetSprite, &Image::SetSprite)
        .Property("m_type", &Image::ImageType, &Image::SetImageType)
        .Property("m_preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
        .Property("m_drawsWithoutSprite", &Image::DrawsWithoutSprite, &Image::SetDrawsWithoutSprite)
        .Property("m_slices", &Image::Slices, &Image::SetSlices)
        .Property("m_pixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier, &Image::SetPixelsPerUnitMultiplier)
        .Property("m_fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Property("m_fillMethod", &Image::FillMethod, &Image::SetFillMethod)
        .Property("m_fillReversed", &Image::FillReversed, &Image::SetFillReversed)
        .Property("m_radius", &Image::Radius, &Image::SetRadius)
        .Property("m_borderWidth", &Image::BorderWidth, &Image::SetBorderWidth)
        .Property("m_borderColor", &Image::BorderColor, &Image::SetBorderColor)
        .Property("m_blur", &Image::Blur, &Image::SetBlur)
        .Property("m_cutout", &Image::Cutout, &Image::SetCutout)
        .Property("m_shadowColor", &Image::ShadowColor, &Image::SetShadowColor)
        .Property("m_shadowOffset", &Image::ShadowOffset, &Image::SetShadowOffset)
        .Property("m_shadowBlur", &Image::ShadowBlur, &Image::SetShadowBlur);
}

float Image::Overhang() const {
    // A cut-out reaches across the screen. Otherwise the wider of glow and shadow counts: a blur
    // of 4 against a shadow blur of 6 offset by 5 gives 11.
    return m_cutout ? kCutoutReach : std::max(m_blur, m_shadowBlur + Length(m_shadowOffset));
}

Vector2 Image::PreferredSize() const {
    // A negative size tells the layout that a plain colour has no opinion.
    if (!m_sprite) return Vector2(-1);
    if (m_type != eType::Sliced) return m_sprite->Size();
    // A sliced sprite asks for just its edges, since its middle can shrink to nothing: edges of 8
    // and 8 at a multiplier of 2 want 8 units.
    return Vector2(m_slices.x + m_slices.z, m_slices.y + m_slices.w) / m_pixelsPerUnitMultiplier;
}

void Image::BuildMesh(UiMesh& mesh, const Rect& rect, float pixelScale) {
    if (!m_sprite && !m_drawsWithoutSprite) return;
    const Rect drawn = DrawnRect(rect, pixelScale);
    // A cut-out with an empty rectangle is still drawn, as it covers everything around it.
    if (!m_cutout && (drawn.width <= 0 || drawn.height <= 0)) return;
    if (m_shadowColor.a > 0) AddShadow(mesh, drawn, pixelScale);
    // A clear image can still show its border, which has a colour of its own.
    if (GetColor().a <= 0 && m_borderWidth <= 0) return;

    // A sliced image without a sprite, and a filled one at 1, fall through to the whole quad.
    if (m_type == eType::Sliced && m_sprite) {
        AddSlices(mesh, drawn, pixelScale);
    } else if (m_type == eType::Filled && m_fillAmount < 1 && !ShrinksToFill()) {
        AddFilled(mesh, WholeQuad(drawn, pixelScale), drawn);
    } else {
        mesh.push_back(WholeQuad(drawn, pixelScale));
    }
}

/// A plain bar is made shorter rather than cut, so that both its ends stay round.
bool Image::ShrinksToFill() const {
    return m_type == eType::Filled && !m_sprite && m_fillMethod != eFillMethod::Radial;
}

Rect Image::DrawnRect(const Rect& rect, float pixelScale) const {
    Vector2 size = rect.Size();
    Vector2 alignment(0);
    if (ShrinksToFill()) {
        const int axis = m_fillMethod == eFillMethod::Vertical;
        // The bar never gets shorter than its two round ends: with a radius of 10, a bar of 100 by
        // 20 at 0.05 is 20 long and not 5. At 0 it has no length, and `BuildMesh` skips it.
        const float shortest = m_fillAmount > 0 ? std::min({2 * m_radius, size.x, size.y}) : 0;
        size[axis] = std::max(size[axis] * m_fillAmount, shortest);
        // Reversed puts the free space first, so the bar grows from the right or the top.
        alignment[axis] = m_fillReversed;
    } else if (m_sprite && m_preserveAspect && m_type != eType::Sliced) {
        // The tighter axis decides: a 50 by 50 sprite in 200 by 100 scales by 2 to 100 by 100. The
        // pivot shares out the 100 units left over, so 0.5 centres it.
        const Vector2 scale = size / m_sprite->Size();
        size = m_sprite->Size() * std::min(scale.x, scale.y);
        alignment = GetRectTransform().Pivot();
    }
    const auto onPixels = [&](Vector2 length) { return glm::round(length * pixelScale) / pixelScale; };
    // Offset and size are rounded separately, to keep the size in whole pixels wherever the
    // alignment puts it.
    const Vector2 min = rect.Min() + onPixels((rect.Size() - onPixels(size)) * alignment);
    return Rect::FromCorners(min, min + onPixels(size));
}

UiQuad Image::WholeQuad(const Rect& rect, float pixelScale) const {
    const float pixel = 1 / pixelScale;
    // The fade is at least a pixel wide, so a shaped edge is smooth even without blur.
    const float softness = std::max(m_blur, pixel);
    // An unturned quaternion has a `w` of 1 or -1. A turned plain colour is given a shape for the
    // soft edge, as its sides no longer follow the pixels.
    const bool isTurned = std::abs(GetRectTransform().Rotation().w) < 1;
    const bool shaped = m_radius > 0 || m_borderWidth > 0 || m_blur > 0 || m_cutout || (isTurned && !m_sprite);

    UiQuad quad;
    if (m_sprite && !m_cutout) {
        // The more stretched axis picks the sprite's resolution: 64 by 64 drawn at 128 by 64 with
        // 2 pixels to a unit asks for a scale of 4.
        const Vector2 stretch = rect.Size() / m_sprite->Size();
        quad = UiQuad::Of(rect, m_sprite->Region(std::max(stretch.x, stretch.y) * pixelScale), GetColor());
    } else {
        // The quad is widened by half the fade to leave room for it outside the edge, while the
        // shape keeps the true rectangle.
        quad = UiQuad::Of(Widened(rect, m_cutout ? kCutoutReach : shaped ? softness / 2 : 0), {}, GetColor());
    }
    if (shaped) {
        // Borders are whole pixels and never vanish: 0.2 units at scale 2 is 0.4 pixels, which
        // rounds to 0 and is raised to 1, or 0.5 units.
        const float border = m_borderWidth > 0 ? std::max(std::round(m_borderWidth * pixelScale), 1.0f) * pixel : 0;
        quad.shape = {rect, m_radius, softness, border, m_borderColor, m_cutout};
    }
    return quad;
}

void Image::AddShadow(UiMesh& mesh, const Rect& rect, float pixelScale) const {
    const float softness = std::max(m_shadowBlur, 1 / pixelScale);
    UiQuad shadow =
        UiQuad::Of(Widened(rect, softness / 2), {}, m_shadowColor.WithAlpha(m_shadowColor.a * GetColor().a));
    shadow.shape = {.rect = rect, .radius = m_radius + m_shadowBlur / 4, .softness = softness};
    // Marked so that mesh effects neither copy nor recolour it.
    shadow.isEffect = true;
    shadow.Translate(m_shadowOffset);
    mesh.push_back(shadow);
}

void Image::AddSlices(UiMesh& mesh, const Rect& rect, float pixelScale) const {
    const TextureRegion region = m_sprite->Region(pixelScale / m_pixelsPerUnitMultiplier);
    const Vector2 low(m_slices.x, m_slices.y);
    const Vector2 high(m_slices.z, m_slices.w);
    // Edges that do not fit side by side are squeezed.
    const Vector2 scale = glm::min(Vector2(1 / m_pixelsPerUnitMultiplier), rect.Size() / glm::max(low + high, 1.0f));
    // The squeeze is left out here, so squeezed edges still show their full part of the sprite.
    // Edges of 20 and 20 in a width of 20 are drawn at half size, and the middle gets no width.
    const Vector2 uvScale = region.uv.Size() / m_sprite->Size();
    const std::array points{rect.Min(), rect.Min() + low * scale, rect.Max() - high * scale, rect.Max()};
    const std::array uvs{region.uv.Min(), region.uv.Min() + low * uvScale, region.uv.Max() - high * uvScale,
                         region.uv.Max()};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Positions and texture coordinates go through the same lines, so each cell shows its
            // matching part of the sprite.
            const auto cell = [&](const std::array<Vector2, 4>& lines) {
                return Rect::FromCorners({lines[x].x, lines[y].y}, {lines[x + 1].x, lines[y + 1].y});
            };
            mesh.push_back(UiQuad::Of(cell(points), {region.texture, cell(uvs), region.premultiplied}, GetColor()));
        }
    }
}

void Image::AddFilled(UiMesh& mesh, const UiQuad& whole, const Rect& rect) const {
    if (m_fillMethod == eFillMethod::Radial) {
        const float from = m_fillReversed ? 2 * Pi * (1 - m_fillAmount) : 0;
        const float to = m_fillReversed ? 2 * Pi : 2 * Pi * m_fillAmount;
        // The turn is split at the bottom to keep each sector within half a turn. At 0.75 this
        // gives 0 to Pi and Pi to 1.5 Pi; reversed at 0.25, the first is empty and dropped, and
        // the second runs from 1.5 Pi to 2 Pi.
        AddSector(mesh, whole, rect.Center(), from, std::min(to, Pi));
        AddSector(mesh, whole, rect.Center(), std::max(from, Pi), to);
        return;
    }
    const Vector2 axis = m_fillMethod == eFillMethod::Horizontal ? Vector2(1, 0) : Vector2(0, 1);
    // Only the coordinate along the axis matters. In a width of 100, a fill of 0.3 keeps what is
    // left of 30; reversed, it keeps what is right of 70. The sprite is cut here and not squeezed.
    const Vector2 edge = rect.Min() + rect.Size() * (m_fillReversed ? 1 - m_fillAmount : m_fillAmount);
    AddClipped(mesh, whole, {{edge, m_fillReversed ? axis : -axis}});
}

}  // namespace Engine
