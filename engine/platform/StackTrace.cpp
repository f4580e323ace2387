#include "engine/platform/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Engine {
namespace {

/// Leaves out the first frame, the call that took the addresses.
std::string TextOf(void* const* frames, int count) {
    const std::unique_ptr<char*[], decltype(&std::free)> lines(backtrace_symbols(frames, count), std::free);

    std::string trace;
    for (int i = 1; lines && i < count; ++i) {
        // The folder is left out: it may hold the user's name, and traces leave the device.
        const std::string_view line = lines[i];
        trace.append(line.substr(line.rfind('/') + 1)).append("\n");
    }
    return trace;
}

}  // namespace

std::string StackTrace() {
    std::array<void*, 32> frames;
    const int count = backtrace(frames.data(), frames.size());
    return TextOf(frames.data(), count);
}

[[gnu::noinline]] CapturedStack CapturedStack::Take() {
    CapturedStack stack;
    stack.m_count = backtrace(stack.m_frames.data(), stack.m_frames.size());
    return stack;
}

std::string CapturedStack::Text() const { return m_count > 0 ? TextOf(m_frames.data(), m_count) : std::string(); }

}  // namespace Engine
