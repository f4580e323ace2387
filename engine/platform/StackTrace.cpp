#include "engine/platform/StackTrace.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace Engine {

std::string StackTrace() {
    std::array<void*, 32> frames;
    const int count = backtrace(frames.data(), frames.size());
    const std::unique_ptr<char*[], decltype(&std::free)> lines(backtrace_symbols(frames.data(), count), std::free);

    std::string trace;
    for (int i = 1; lines && i < count; ++i) {
        // The folder is left out: it may hold the user's name, and traces leave the device.
        const std::string_view line = lines[i];
        trace.append(line.substr(line.rfind('/') + 1)).append("\n");
    }
    return trace;
}

}  // namespace Engine
