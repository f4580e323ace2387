#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

/// Shows a texture, or a part of one. Without a texture it draws nothing.
class RawImage : public Graphic {
public:
    static void Describe(Type<RawImage>& type);

    const Ref<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(Ref<Texture> texture) { Change(m_texture, std::move(texture)); }
    Rect UvRect() const { return m_uvRect; }
    void SetUvRect(Rect rect) { Change(m_uvRect, rect); }

private:
    void BuildMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;

    Ref<Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace Engine
