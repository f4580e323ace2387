/*
 * Flags live one per element in memory and are packed eight to a byte when stored. Write fills in
 * the last byte with clear flags, so a field of 9 comes back from Read as 16.
 */
#include "framework/core/values/BitField.h"

namespace KW {
namespace {

constexpr int kBitsPerByte = 8;
constexpr int kTopBit = 0x80;

}  // namespace

bool BitField::Get(int index) const { return index >= 0 && index < Count() && m_bits[index]; }

void BitField::Set(int index, bool set) {
    // A negative index passes this test without growing the field, and at() then throws.
    if (index >= Count()) m_bits.resize(static_cast<size_t>(index) + 1);
    m_bits.at(index) = set;
}

void BitField::Read(const Engine::List& byteList) {
    m_bits.resize(static_cast<size_t>(byteList.Count()) * kBitsPerByte);
    size_t index = 0;
    for (const Engine::Value& entry : byteList) {
        const auto byte = entry.To<std::uint8_t>();
        for (int bit = 0; bit < kBitsPerByte; ++bit) m_bits[index++] = (byte & kTopBit >> bit) != 0;
    }
}

Engine::List BitField::Write() const {
    // Rounds up: 9 flags give 8 / 8 + 1 = 2 bytes. With none, -1 / 8 truncates to 0, which leaves
    // one byte.
    std::vector<std::uint8_t> bytes((Count() - 1) / kBitsPerByte + 1);
    for (int index = 0; index < Count(); ++index)
        if (m_bits[index]) bytes[index / kBitsPerByte] |= kTopBit >> index % kBitsPerByte;
    return Engine::Value(bytes).AsList();
}

}  // namespace KW
