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

/// One memory manager's settings and measurements serve the whole process.
struct MemoryState {
    std::int64_t ceiling = 0;  ///< Bytes in use at the height of the pre-warm.
    bool inited = false;
    std::int64_t totalMem = 0;  ///< Bytes in use at the last measurement.
    int blockSize = 384;
    bool preWarm = true;
    std::string stringBuilder;
};

Engine::Global<MemoryState> g_state;

std::int64_t MeasureTotal() { return Engine::MeasureHeap().usedBytes; }

void AddLine(std::string& text, std::string_view label, std::int64_t used, std::int64_t limit) {
    const Engine::Culture culture = Engine::Culture::Current();
    text.append(label);
    text += culture.FormatNumber(MemoryManager::BytesToMb(used), 2) + " / " +
            culture.FormatNumber(MemoryManager::BytesToMb(limit), 2) + "\n";
}

}  // namespace

void MemoryManager::Describe(Engine::Type<MemoryManager>& type) {
    type.Field("m_heapSizeInMB", &MemoryManager::m_heapSizeInMB)
        .Field("m_blockSize", &MemoryManager::m_blockSize)
        .Field("m_preWarm", &MemoryManager::m_preWarm);
}

MemoryManager::Blocks MemoryManager::Allocate(int numBytes, bool free) {
    const int blockSize = std::max(g_state->blockSize, 1);
    Blocks blocks(std::max(numBytes, 0) / blockSize, std::vector<std::byte>(blockSize));
    if (free) return {};
    return blocks;
}

std::string MemoryManager::GetMemoryString() {
    MemoryState& state = *g_state;
    std::string& text = state.stringBuilder;
    text.clear();
    if (Debug::IsDebugBuild()) {
        const Engine::HeapUsage heap = Engine::MeasureHeap();
        AddLine(text, "Heap: ", heap.usedBytes, heap.reservedBytes);
    }
    if (state.preWarm) {
        state.totalMem = MeasureTotal();
        AddLine(text, "System: ", state.totalMem, state.ceiling);
    }
    return text;
}

bool MemoryManager::IsInited() { return g_state->inited; }

std::int64_t MemoryManager::TotalMemory() { return g_state->totalMem; }

std::int64_t MemoryManager::Ceiling() { return g_state->ceiling; }

void MemoryManager::OnLowMemoryWarning(const std::string&) {}

void MemoryManager::Awake() {
    MemoryState& state = *g_state;
    state.blockSize = m_blockSize;
    state.preWarm = m_preWarm;
    state.totalMem = MeasureTotal();
    {
        Blocks buffer;
        if (m_preWarm) buffer = Allocate(m_heapSizeInMB << 20, false);
        state.ceiling = MeasureTotal();
    }
    Engine::ReturnFreeHeap();
    state.totalMem = MeasureTotal();
    state.inited = true;
}

}  // namespace KW
