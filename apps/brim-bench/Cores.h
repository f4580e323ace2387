#pragma once

#include <sched.h>

namespace Brim {

/// The cores that this thread may run on.
inline cpu_set_t OurCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) CPU_SET(0, &cores);
    return cores;
}

/// The highest-numbered of them, so that a program that brim-bench starts there keeps to the cores that brim-bench
/// was given, whichever they are.
inline int LastOfOurCores() {
    const cpu_set_t cores = OurCores();
    for (int core = CPU_SETSIZE - 1; core > 0; --core)
        if (CPU_ISSET(core, &cores)) return core;
    return 0;
}

/// Keeps this thread, and the threads and programs that it starts meanwhile, to some cores while it lives.
class OnCores {
public:
    explicit OnCores(const cpu_set_t& cores) : m_before(OurCores()) { sched_setaffinity(0, sizeof(cores), &cores); }
    ~OnCores() { sched_setaffinity(0, sizeof(m_before), &m_before); }
    OnCores(const OnCores&) = delete;
    OnCores& operator=(const OnCores&) = delete;

private:
    cpu_set_t m_before;
};

}  // namespace Brim
