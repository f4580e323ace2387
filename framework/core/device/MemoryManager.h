#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace KW {

/// Grows the heap once when it wakes, by making and dropping small blocks, and reports the heap's size as text.
class MemoryManager : public Engine::Component {
public:
    using Blocks = std::vector<std::vector<std::byte>>;

    /// As many zeroed blocks as fit in `numBytes`. With `free`, they are made and dropped, and none is returned.
    static Blocks Allocate(int numBytes, bool free);
    /// Lines of "label: used / limit", in MB.
    static std::string GetMemoryString();
    static constexpr float BytesToMb(std::int64_t bytes) { return static_cast<float>(bytes) / (1 << 20); }

private:
    void Awake() override;
};

}  // namespace KW
