#pragma once

#include <string>

// What the buttons that lead to a feature have in common.

namespace Brim {

enum class eUnlockableFeature;

namespace Navigation {

/// Tells the event stream where the player went, and from where.
void Log(const std::string& action, const std::string& location, const std::string& destination);
inline void LogHubButton(const std::string& destination) { Log("button", "game_hub", destination); }

/// Whether the feature is unlocked. If not, shows that text with the trophies that it needs. A feature that waits for
/// its lesson counts as locked until the lesson is done.
[[nodiscard]] bool RequireUnlocked(eUnlockableFeature feature, const std::string& lockedKey,
                                   bool waitForTutorial = false);

/// The stack of the dialogs that the overlay flow shows.
inline constexpr const char* kOverlayStack = "overlay";
/// The stack of the topmost active layer that is not a shared dialog.
std::string TopStackName();
/// Whether the hub is shown, or about to be.
bool IsGameHubActive();

}  // namespace Navigation
}  // namespace Brim
