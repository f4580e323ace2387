#pragma once

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PlayerCardWidget;
class TrainPlayerScreen;

/// One ingredient of the training screen's grid: a card, or a resource with the amount of it chosen. A tap picks it or
/// puts it back.
class TrainPlayerItemWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<TrainPlayerItemWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    /// Redraws from the entry and the picks.
    void Refresh();
    void OnSelectClear();

private:
    void OnDestroy() override;
    void OnSelectClicked();
    void Select();
    bool IsSelected() const;
    Engine::Ref<TrainPlayerStateData> StateData() const;

    Engine::Handle<PlayerCardWidget> m_playerCardWidget;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainPlayerWidgetData> m_entry;
    Engine::Handle<TrainPlayerScreen> m_screen;
};

}  // namespace Brim
