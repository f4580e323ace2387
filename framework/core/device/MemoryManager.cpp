#include "framework/core/device/MemoryManager.h"

#include <algorithm>
#include <memory>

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
    std::int64_t m_ceiling = 0;  ///< Bytes in use at the height of the pre-warm.
    bool m_inited = false;
    std::int64_t m_totalMem = 0;  ///< Bytes in use at the last measurement.
    int m_blockSize = 384;
    bool m_preWarm = true;
    std::string m_stringBuilder;
};

Engine::Global<MemoryState> g_state;

std::int64_t MeasureTotal() { return Engine::MeasureHeap().usedBytes; }

int BlockSize() { return std::max(g_state->m_blockSize, 1); }

/// Blocks of the pre-warm, never written to. They are carved from pieces well under the size that the allocator maps
/// on its own, so the heap itself grows by all of them; and since the allocator writes only the head of each piece,
/// the system maps one page a piece rather than every page that a block of its own would start on (30 MB cost some
/// 7,500 page faults, a third of the game's start).
class UnwrittenBlocks {
public:
    explicit UnwrittenBlocks(int numBytes) {
        const auto blockSize = static_cast<std::size_t>(BlockSize());
        const std::size_t perPiece = std::max<std::size_t>(kPieceBytes / blockSize, 1);
        for (std::size_t left = static_cast<std::size_t>(std::max(numBytes, 0)) / blockSize; left > 0;) {
            const std::size_t blocks = std::min(left, perPiece);
            m_pieces.push_back(std::make_unique_for_overwrite<std::byte[]>(blocks * blockSize));
            left -= blocks;
        }
    }

private:
    static constexpr std::size_t kPieceBytes = 64 << 10;
    std::vector<std::unique_ptr<std::byte[]>> m_pieces;
};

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
    if (free) {
        const UnwrittenBlocks dropped(numBytes);
        return {};
    }
    return Blocks(std::max(numBytes, 0) / BlockSize(), std::vector<std::byte>(BlockSize()));
}

std::string MemoryManager::GetMemoryString() {
    MemoryState& state = *g_state;
    std::string& text = state.m_stringBuilder;
    text.clear();
    if (Debug::IsDebugBuild()) {
        const Engine::HeapUsage heap = Engine::MeasureHeap();
        AddLine(text, "Heap: ", heap.usedBytes, heap.reservedBytes);
    }
    if (state.m_preWarm) {
        state.m_totalMem = MeasureTotal();
        AddLine(text, "System: ", state.m_totalMem, state.m_ceiling);
    }
    return text;
}

bool MemoryManager::IsInited() { return g_state->m_inited; }

std::int64_t MemoryManager::TotalMemory() { return g_state->m_totalMem; }

std::int64_t MemoryManager::Ceiling() { return g_state->m_ceiling; }

void MemoryManager::OnLowMemoryWarning(const std::string&) {}

void MemoryManager::Awake() {
    MemoryState& state = *g_state;
    state.m_blockSize = m_blockSize;
    state.m_preWarm = m_preWarm;
    state.m_totalMem = MeasureTotal();
    {
        const UnwrittenBlocks blocks(m_preWarm ? m_heapSizeInMB << 20 : 0);
        state.m_ceiling = MeasureTotal();
    }
    Engine::ReturnFreeHeap();
    state.m_totalMem = MeasureTotal();
    state.m_inited = true;
}

}  // namespace KW
