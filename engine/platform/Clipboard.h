#pragma once

#include <string>

/// The desktop's clipboard; without a display, one that only this process sees.
namespace Engine::Clipboard {

std::string Text();
void SetText(const std::string& text);

}  // namespace Engine::Clipboard
