#pragma once

#include "engine/render/TextureFormat.h"

/// Soft masks of the user interface draw their mask into a render texture, in one format for the whole process.
namespace Engine::SoftMask {

/// RGBA32 until something sets it.
eTextureFormat RenderTextureFormat();
void SetRenderTextureFormat(eTextureFormat format);

}  // namespace Engine::SoftMask
