#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace Brim {

/// The items that a screen has picked, in the order picked, with events for the screens that follow them. Every
/// change but Clear and a silent toggle ends with a report: updated when the list is no longer the same sequence, and
/// increased as well when it grew.
template <class T>
class InventorySelecter : public Engine::Object {
public:
    using Items = std::vector<T>;
    using Predicate = std::function<bool(const T&)>;

    /// Compares a list with the one that an operation started from.
    struct ChangeDetector {
        bool Check(const Items& currentList, const Engine::Event<>* action) const {
            if (currentList == m_startingList) return false;
            if (action) action->Raise();
            return true;
        }
        bool CheckIncrease(const Items& currentList, const Engine::Event<>* action) const {
            if (currentList.size() <= m_startingList.size()) return false;
            if (action) action->Raise();
            return true;
        }

        Items m_startingList;
    };

    const Items& CurrentlySelected() const { return m_currentlySelected; }
    bool Contains(const T& item) const {
        return std::ranges::find(m_currentlySelected, item) != m_currentlySelected.end();
    }

    /// Returns whether the item is now selected. Only with `sendEvent` does anyone hear of it.
    bool ToggleSelection(const T& item, bool sendEvent) {
        const ChangeDetector detector{m_currentlySelected};
        const auto found = std::ranges::find(m_currentlySelected, item);
        const bool selected = found == m_currentlySelected.end();
        if (selected) {
            m_currentlySelected.push_back(item);
        } else {
            m_currentlySelected.erase(found);
        }
        if (sendEvent && Report(detector)) m_onItemToggled.Raise();
        return selected;
    }

    /// Turning the mode either way leaves nothing selected.
    void ToggleSelectionMode(const Items& filteredInventory, bool selectionModeActive, const Predicate& valid) {
        const ChangeDetector detector{m_currentlySelected};
        m_currentlySelected.clear();
        if (selectionModeActive) MassSelect(filteredInventory, true, valid, false);
        Report(detector);
    }

    void MassSelect(const Items& filteredInventory, bool selectionModeActive, const Predicate& valid, bool selectAll) {
        MassSelect(Valid(filteredInventory, valid), selectionModeActive && selectAll, true);
    }

    void MassSelect(const Items& selectable, bool select, bool sendEvent) {
        const ChangeDetector detector{m_currentlySelected};
        m_currentlySelected.clear();
        if (select) m_currentlySelected = selectable;
        if (sendEvent) Report(detector);
    }

    /// Selects every valid item, unless exactly as many are selected already: then none. Returns whether it selected.
    bool MassSelectValidPlayers(const Items& filteredInventory, const Predicate& valid, Items& selectable) {
        selectable = Valid(filteredInventory, valid);
        const bool select = selectable.size() != m_currentlySelected.size();
        MassSelect(selectable, select, true);
        return select;
    }

    /// Keeps those of `selected`, in their order, that are still among the visible items.
    void FilterSelectedView(const Items& selected, const Items& visibleItems) {
        const ChangeDetector detector{m_currentlySelected};
        m_currentlySelected.clear();
        for (const T& item : selected)
            if (std::ranges::find(visibleItems, item) != visibleItems.end()) m_currentlySelected.push_back(item);
        Report(detector);
    }

    void OnClear() {
        const ChangeDetector detector{m_currentlySelected};
        m_currentlySelected.clear();
        Report(detector);
    }
    void Clear() { m_currentlySelected.clear(); }

    /// Drops the oldest pick.
    void Pop() {
        const ChangeDetector detector{m_currentlySelected};
        if (!m_currentlySelected.empty()) m_currentlySelected.erase(m_currentlySelected.begin());
        Report(detector);
    }

    Engine::Event<> m_onSelectionUpdated;
    Engine::Event<> m_onSelectionIncreased;
    Engine::Event<> m_onItemToggled;

private:
    static Items Valid(const Items& items, const Predicate& valid) {
        Items passed;
        for (const T& item : items)
            if (!valid || valid(item)) passed.push_back(item);
        return passed;
    }

    bool Report(const ChangeDetector& detector) const {
        if (!detector.Check(m_currentlySelected, &m_onSelectionUpdated)) return false;
        detector.CheckIncrease(m_currentlySelected, &m_onSelectionIncreased);
        return true;
    }

    Items m_currentlySelected;
};

}  // namespace Brim
