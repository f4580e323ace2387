/*
 * Holds the one BuildInfo, returned by reference so that edits persist.
 */
#include "engine/platform/BuildInfo.h"

#include "engine/core/Global.h"

namespace Engine {
namespace {

Global<BuildInfo> g_buildInfo;

}  // namespace

BuildInfo& BuildInfo::Get() { return *g_buildInfo; }

}  // namespace Engine
