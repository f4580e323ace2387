/*
 * Hands each added breadcrumb to one shared event, reached through OnAdded, and keeps nothing
 * itself.
 */
#include "framework/core/Breadcrumbs.h"

#include "engine/core/Global.h"

namespace KW::Breadcrumbs {
namespace {

Engine::Global<Engine::Event<Breadcrumb>> g_onAdded;

}  // namespace

void Add(const Breadcrumb& breadcrumb) { g_onAdded->Raise(breadcrumb); }

Engine::Event<Breadcrumb>& OnAdded() { return *g_onAdded; }

}  // namespace KW::Breadcrumbs
