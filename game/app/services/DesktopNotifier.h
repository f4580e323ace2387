#pragma once

#include <string>

namespace Brim {

/// The desktop's notification service, reached over the session bus.
namespace DesktopNotifier {

/// Shows a notification on the desktop. Returns false, having said why in the log the first time, when the desktop
/// has no such service.
bool Show(const std::string& title, const std::string& text);

}  // namespace DesktopNotifier
}  // namespace Brim
