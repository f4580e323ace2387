#pragma once

#include <string>

#include "engine/core/Handle.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class CraftingEvent;

namespace PeriodicTasks {
class TaskList;
}

/// The quick navigation's calls to action. Whatever waits for the player gets a marker on its feature's button
/// ("..._cta"), and the three most urgent also get an entry inside the menu.
class QuickNavBadges {
public:
    /// Writes every marker and entry, and returns the number of entries. `shopTab` becomes the tab where a pack
    /// waits, and is left alone when none does.
    int Update(const Engine::Handle<KW::Frontend::UIDataDictionary>& dd, std::string& shopTab);

    Engine::Ref<CraftingEvent> m_craftingEvent;  ///< The last one found with rewards waiting.

private:
    bool HasRoom() const;
    /// Returns whether it counts as shown. One that is not visible still takes its place.
    bool Entry(const std::string& variable, bool isWaiting, bool isVisible = true);
    /// A new player sees none.
    void Marker(const std::string& variable, bool isWaiting) const;
    void MarkerAndEntry(const std::string& marker, const std::string& entry, bool isWaiting);

    void ShowCraftingCTA();
    void ShowCrateCTAs();
    void ShowPackCTAs(std::string& shopTab);
    void ShowPassCTAs();
    struct PassEntries {
        bool task, reward;
    };
    PassEntries ShowPassCTA(const std::string& featureKey, bool completedFtue, const PeriodicTasks::TaskList& tasks,
                            bool hasRewardToCollect);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    int m_count = 0;
};

}  // namespace Brim
