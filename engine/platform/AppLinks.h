#pragma once

#include <string>

#include "engine/core/Event.h"

/// The links that open the app. On a desktop, one comes as an argument on the command line.
namespace Engine::AppLinks {

/// Empty when the app was started without one.
const std::string& LaunchUrl();
void SetLaunchUrl(std::string url);
/// A link has brought the running app to the front.
Event<std::string>& Activated();

}  // namespace Engine::AppLinks
