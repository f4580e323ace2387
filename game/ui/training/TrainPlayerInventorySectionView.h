#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/playerdata/training/TrainPlayerWidgetData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// A titled group of ingredients, as a list shows it.
class InventorySection final : public Engine::Object {
public:
    using Entries = std::vector<Engine::Ref<TrainPlayerWidgetData>>;

    InventorySection(std::string title, std::string subHeader, Entries data)
        : m_title(std::move(title)), m_subHeader(std::move(subHeader)), m_data(std::move(data)) {}

    std::string m_title;      ///< A text key.
    std::string m_subHeader;  ///< A text key.
    Entries m_data;
};

/// Shows one section as an element of a list: its title, sub-header and count, and a tile for each entry, a card's or
/// a resource's.
class TrainPlayerInventorySectionView final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<TrainPlayerInventorySectionView>& type);

    void OnInitItem(int index, const Engine::Value& data) override;

private:
    Engine::Handle<KW::Frontend::UIBasePopulator> m_grid;
};

}  // namespace Brim
