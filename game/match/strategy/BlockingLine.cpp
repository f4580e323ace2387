/*
 * Pairs linemen with threats by trying each offset of the shorter row along the longer one and
 * keeping the smallest total sideways gap. GetDefenderForLinesmen reads the lists and offset that
 * CalculateLinesmenAlignment leaves behind, so the lists must not change in between.
 */
#include "game/match/strategy/BlockingLine.h"

#include "game/match/strategy/PlayerLists.h"

namespace Brim {

using namespace PlayerLists;

void BlockingLine::CalculateLinesmenAlignment(const PlayerHandle& protectPlayer) {
    SortLeftToRight(m_linesmen);
    SortLeftToRight(m_sackingThreats);
    DropSpareThreats(protectPlayer);

    m_firstBlocker = 0;
    // Not negative, since DropSpareThreats has run. Five linemen and three threats give offsets 0
    // to 2; a tie keeps the lower one.
    const int spareMen = static_cast<int>(m_linesmen.size() - m_sackingThreats.size());
    for (int first = 1; first <= spareMen; ++first)
        if (Mismatch(first) < Mismatch(m_firstBlocker)) m_firstBlocker = first;
}

PlayerHandle BlockingLine::GetDefenderForLinesmen(const PlayerHandle& player) const {
    if (m_sackingThreats.empty()) return {};
    const int last = static_cast<int>(m_sackingThreats.size()) - 1;
    return m_sackingThreats[std::clamp(IndexOf(m_linesmen, player) - m_firstBlocker, 0, last)];
}

void BlockingLine::DropSpareThreats(const PlayerHandle& protectPlayer) {
    // Without linemen, Nearest below would have nobody to choose from.
    if (m_linesmen.empty()) m_sackingThreats.clear();

    const auto remoteness = [&](const PlayerHandle& threat) {
        const PlayerHandle from = protectPlayer ? protectPlayer : Nearest(m_linesmen, threat->CurrentPos);
        return SqrDistance(*threat, from->CurrentPos);
    };
    // Erasing keeps the left-to-right order that Mismatch relies on.
    while (m_sackingThreats.size() > m_linesmen.size())
        m_sackingThreats.erase(std::ranges::max_element(m_sackingThreats, {}, remoteness));
}

float BlockingLine::Mismatch(int firstBlocker) const {
    float total = 0;
    for (size_t i = 0; i < m_sackingThreats.size(); ++i)
        total += std::abs(m_linesmen[firstBlocker + i]->CurrentPos.x - m_sackingThreats[i]->CurrentPos.x);
    return total;
}

}  // namespace Brim
