#pragma once

#include <cstddef>
#include <deque>

#include "engine/core/Log.h"

/// The on-screen console: the log's latest lines, which developers can show over the game. It hears the log from the
/// first time it is asked for anything; the developers' overlay draws it while it is visible.
namespace Engine::DeveloperConsole {

/// The oldest line goes as a new one comes past this many.
constexpr std::size_t MaxLines = 60;

/// Oldest first.
const std::deque<LogMessage>& Lines();
void Clear();
bool IsVisible();
void SetVisible(bool visible);

}  // namespace Engine::DeveloperConsole
