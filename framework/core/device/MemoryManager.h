#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace KW {

/// Grows the heap once when it wakes, by making and dropping small blocks, and reports the heap's size as text. The
/// scene sets how much to make and in what blocks; what it measured stays for the process.
class MemoryManager : public Engine::Component {
public:
    using Blocks = std::vector<std::vector<std::byte>>;

    static void Describe(Engine::Type<MemoryManager>& type);

    /// As many zeroed blocks of the block size as fit in `numBytes`. With `free`, they are made and dropped, and none
    /// is returned.
    static Blocks Allocate(int numBytes, bool free);
    /// Lines of "label: used / limit", in MB.
    static std::string GetMemoryString();
    static constexpr float BytesToMb(std::int64_t bytes) { return static_cast<float>(bytes) / (1 << 20); }

    /// Whether a memory manager has pre-warmed the heap in this process.
    static bool IsInited();
    /// The heap in use at the last measurement, and at the height of the pre-warm.
    static std::int64_t TotalMemory();
    static std::int64_t Ceiling();

    void OnLowMemoryWarning(const std::string& message);

    int m_heapSizeInMB = 30;
    int m_blockSize = 384;  ///< Bytes.
    bool m_preWarm = true;

private:
    void Awake() override;
};

}  // namespace KW
