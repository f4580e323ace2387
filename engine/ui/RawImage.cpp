/*
 * Lays a single quad over the whole rectangle, tinted with the graphic's colour and showing the
 * part of the texture that the UV rectangle picks out.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Type.h"
#include "engine/render/Texture.h"

namespace Engine {

ENGINE_REGISTER(RawImage);

void RawImage::Describe(Type<RawImage>& type) {
    type.Base<Graphic>()
        .Property("m_texture", &RawImage::GetTexture, &RawImage::SetTexture)
        .Property("m_uvRect", &RawImage::UvRect, &RawImage::SetUvRect);
}

void RawImage::BuildMesh(UiMesh& mesh, const Rect& rect, float) {
    if (m_texture) mesh.push_back(UiQuad::Of(rect, {m_texture, m_uvRect, m_texture->IsPremultiplied()}, GetColor()));
}

}  // namespace Engine
