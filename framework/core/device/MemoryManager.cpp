#include "framework/core/device/MemoryManager.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Culture.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/Debug.h"

namespace KW {

ENGINE_REGISTER(MemoryManager);

namespace {

constexpr int PRE_WARM_BYTES = 30 << 20;
constexpr int BLOCK_BYTES = 384;

/// Bytes in use at the height of the pre-warm.
Engine::Global<std::int64_t> g_ceiling;

std::string ReportLine(std::string_view label, std::int64_t used, std::int64_t limit) {
    const Engine::Culture culture = Engine::Culture::Current();
    return std::string(label) + culture.FormatNumber(MemoryManager::BytesToMb(used), 2) + " / " +
           culture.FormatNumber(MemoryManager::BytesToMb(limit), 2) + "\n";
}

}  // namespace

MemoryManager::Blocks MemoryManager::Allocate(int numBytes, bool free) {
    Blocks blocks(std::max(numBytes, 0) / BLOCK_BYTES, std::vector<std::byte>(BLOCK_BYTES));
    if (free) return {};
    return blocks;
}

std::string MemoryManager::GetMemoryString() {
    const Engine::HeapUsage heap = Engine::MeasureHeap();
    std::string report;
    if (Debug::IsDebugBuild()) report = ReportLine("Heap: ", heap.usedBytes, heap.reservedBytes);
    return report + ReportLine("System: ", heap.usedBytes, *g_ceiling);
}

void MemoryManager::Awake() {
    {
        const Blocks blocks = Allocate(PRE_WARM_BYTES, false);
        *g_ceiling = Engine::MeasureHeap().usedBytes;
    }
    Engine::ReturnFreeHeap();
}

}  // namespace KW
