#include "framework/frontend/flow/FrontendTweaks.h"

#include "engine/core/Global.h"

namespace KW::Frontend {
namespace {

Engine::Global<FrontendTweaks> g_tweaks;

}  // namespace

FrontendTweaks& FrontendTweaks::Get() { return *g_tweaks; }

}  // namespace KW::Frontend
