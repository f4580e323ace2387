#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "game/cards/items/BrimItem.h"

namespace Brim {

/// Cards found by their addresses in a table of a few times their number, so that a card is judged in one or two looks
/// rather than a search of many steps, each a guess that a pass over thousands of cards often loses.
class CardSet {
public:
    void Add(Engine::Ref<BrimItem> card) {
        m_cards.push_back(std::move(card));
        if (m_cards.size() * kSpread > m_slots.size()) Rehash();
        Insert(m_cards.back().Get());
    }
    bool Holds(const BrimItem& card) const {
        if (m_slots.empty()) return false;
        for (std::size_t slot = SlotOf(&card);; slot = (slot + 1) & m_mask) {
            if (m_slots[slot] == &card) return true;
            if (!m_slots[slot]) return false;
        }
    }

    const std::vector<Engine::Ref<BrimItem>>& Cards() const { return m_cards; }

private:
    static constexpr std::size_t kSpread = 4;

    std::size_t SlotOf(const BrimItem* card) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(card) >> 4) * 0x9E3779B97F4A7C15u >>
                                        m_shift) &
               m_mask;
    }
    void Insert(const BrimItem* card) {
        std::size_t slot = SlotOf(card);
        while (m_slots[slot]) slot = (slot + 1) & m_mask;
        m_slots[slot] = card;
    }
    void Rehash() {
        std::size_t size = 16;
        int bits = 4;
        while (size < m_cards.size() * kSpread * 2) size *= 2, ++bits;
        m_slots.assign(size, nullptr);
        m_mask = size - 1;
        m_shift = 64 - bits;
        for (std::size_t i = 0; i + 1 < m_cards.size(); ++i) Insert(m_cards[i].Get());
    }

    /// They are kept alive, so that no other card takes the address of one.
    std::vector<Engine::Ref<BrimItem>> m_cards;
    std::vector<const BrimItem*> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
};

}  // namespace Brim
