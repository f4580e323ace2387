/*
 * Holds one render texture format for the whole process, which the getter reads afresh at each
 * call, so a change shows at once.
 */
#include "engine/ui/SoftMask.h"

#include "engine/core/Global.h"

namespace Engine::SoftMask {
namespace {

struct Settings {
    eTextureFormat renderTextureFormat = eTextureFormat::RGBA32;
};

Global<Settings> g_settings;

}  // namespace

eTextureFormat RenderTextureFormat() { return g_settings->renderTextureFormat; }

void SetRenderTextureFormat(eTextureFormat format) { g_settings->renderTextureFormat = format; }

}  // namespace Engine::SoftMask
