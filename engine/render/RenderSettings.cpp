/*
 * Holds the one set of settings that callers of Get share.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Global.h"

namespace Engine {
namespace {

Global<RenderSettings> g_settings;

}  // namespace

RenderSettings& RenderSettings::Get() { return *g_settings; }

}  // namespace Engine
