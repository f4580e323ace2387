/*
 * Keeps the launch link and the activation event in globals; LaunchUrl returns a reference,
 * through which a later SetLaunchUrl shows.
 */
#include "engine/platform/AppLinks.h"

#include "engine/core/Global.h"

namespace Engine::AppLinks {
namespace {

Global<std::string> g_launchUrl;
Global<Event<std::string>> g_activated;

}  // namespace

const std::string& LaunchUrl() { return *g_launchUrl; }

void SetLaunchUrl(std::string url) { *g_launchUrl = std::move(url); }

Event<std::string>& Activated() { return *g_activated; }

}  // namespace Engine::AppLinks
