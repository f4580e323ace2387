#pragma once

#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PlayerCardWidget;

/// What a tile of a list of picks asks of its list.
class ISelectionToggleController {
public:
    /// Answers whether the ingredient is picked afterwards.
    virtual bool ToggleSelection(const Engine::Ref<TrainPlayerWidgetData>& widget) = 0;

protected:
    ~ISelectionToggleController() = default;
};

/// The cards picked to feed the trained card, to look over and drop some of. Nothing changes on the training screen
/// until the player applies; resource picks stay as they were.
class TrainingPlayerListScreen final : public Engine::Component,
                                       public ISelectionToggleController,
                                       public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<TrainingPlayerListScreen>& type);

    void OnScreenActivated() override;
    bool ToggleSelection(const Engine::Ref<TrainPlayerWidgetData>& widget) override;
    void OnApply();
    void OnClose();

    const Engine::Ref<TrainPlayerStateData>& StateData() const { return m_stateData; }

private:
    void Awake() override;
    void Leave() const;

    Engine::Ref<TrainPlayerStateData> m_stateData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<TrainPlayerStateData::Selecter> m_inventorySelecter;
    int m_selectedCount = 0;
};

/// One picked card of the list: a tap drops it or picks it again. A picked resource is only shown.
class SimpleTrainPlayerSelectableWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<SimpleTrainPlayerSelectableWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void ToggleSelect();

private:
    void InitResource(int index);

    Engine::Handle<PlayerCardWidget> m_playerCardWidget;
    Engine::Ref<TrainPlayerWidgetData> m_widgetData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<TrainingPlayerListScreen> m_controller;
};

}  // namespace Brim
