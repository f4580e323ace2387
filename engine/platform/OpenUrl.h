#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// Hands a URL to the browser, or to the app that owns its scheme; no shell is involved. URLs often come from a server,
/// so `file:` URLs and text without a scheme are refused with a warning. True when it was handed over.
bool OpenUrl(std::string_view url);
/// The check that `OpenUrl` makes.
bool IsSafeToOpen(std::string_view url);

/// Receives the URLs that pass the check, in place of the system. For tests and the driver.
using UrlHandler = std::function<bool(const std::string& url)>;
void SetUrlHandler(UrlHandler handler);

}  // namespace Engine
