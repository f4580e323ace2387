#pragma once

#include <string>

namespace Brim {

/// The desktop's web view: the page in a browser window of its own beside the game, or headless while a script drives
/// the game. A scene component provides it when the launch asks for one.
namespace DesktopWebView {

/// The debugging address of the page that the web view shows now; empty while none is open.
std::string OpenPageSocketUrl();

}  // namespace DesktopWebView

}  // namespace Brim
