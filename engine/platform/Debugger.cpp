#include "engine/platform/Debugger.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace Engine::Debugger {

bool IsAttached() {
    // Linux names the tracing process in the status file; 0 when there is none.
    std::ifstream status("/proc/self/status");
    std::string line;
    constexpr std::string_view Key = "TracerPid:";
    while (std::getline(status, line)) {
        if (!line.starts_with(Key)) continue;
        return std::strtol(line.c_str() + Key.size(), nullptr, 10) != 0;
    }
    return false;
}

bool Break() {
    if (!IsAttached()) return false;
    std::raise(SIGTRAP);
    return true;
}

}  // namespace Engine::Debugger
