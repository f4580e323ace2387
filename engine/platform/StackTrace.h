#pragma once

#include <string>

namespace Engine {

/// The current calls, innermost first, one a line, as offsets that a symboliser can look up. Empty when unknown.
std::string StackTrace();

}  // namespace Engine
