#pragma once

#include <vector>

#include "engine/core/Value.h"

namespace KW {

/// A set of flags that grows as they are set, stored as a list of bytes with bit 0 in the top of the first.
class BitField {
public:
    int Count() const { return static_cast<int>(m_bits.size()); }
    /// False outside the field.
    bool Get(int index) const;
    /// Throws for a negative index.
    void Set(int index, bool set);

    /// Replaces the field with eight bits for each byte. Throws for an entry that is not a byte.
    void Read(const Engine::List& byteList);
    /// At least one byte.
    Engine::List Write() const;

private:
    std::vector<bool> m_bits;
};

}  // namespace KW
