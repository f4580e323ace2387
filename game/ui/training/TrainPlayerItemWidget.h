#pragma once

#include "engine/core/Routine.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BrimItem;
class OpenResourceDialog;
class PlayerCardWidget;
class TrainPlayerScreen;

/// One ingredient of the training screen's grid: a card, or a resource with the amount of it chosen. A tap picks a
/// card or puts it back; a resource's buttons choose how much of it goes in, aiming at what the training still needs.
/// The picks always hold the very entry that a tile shows, since lists are rebuilt with fresh entries.
class TrainPlayerItemWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eContribution, Increase, Decrease, Max, Clear);

    static void Describe(Engine::Type<TrainPlayerItemWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    /// Redraws from the entry and the picks.
    void Refresh();
    /// Shows the tile as not picked, leaving the picks alone.
    void OnSelectClear();

    /// The points of this resource that take the training as far as the button asks, given the other picks.
    int GetRequiredXP(eContribution contribution) const;

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitPlayer();
    void InitResource();
    void SetContributionAmounts();
    void OnIngredientSelectedPlayer();
    void OnIngredientSelected();
    void OnIngredientCountIncreased();
    void ToggleSelect();
    void ChangeTo(int targetXP);
    /// The picks hold an entry equal to this one; it becomes this tile's own object.
    void BruteForceCorrectDataInSelector();
    void UpdateSelector(bool alter);
    bool IsInSelection() const;
    bool RefuseAtCapacity(bool onlyWhenResourcesCannotMakeRoom);
    Engine::Routine WaitForOffer(Engine::Ref<BrimItem> card);

    // Bound in the layout.
    void OnSelectedToggled() { ToggleSelect(); }
    void OnIncreaseContribution();
    void OnMaxContribution();
    void OnDecreaseContribution();
    void OnClearContribution();
    void OnExclusiveIncrease();

    Engine::Handle<PlayerCardWidget> m_playerCardWidget;
    Engine::Handle<OpenResourceDialog> m_resourceDialog;  ///< The resource tile's way to what the resource is.
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<TrainPlayerScreen> m_screen;
    Engine::Ref<TrainPlayerWidgetData> m_widgetData;
    Engine::Ref<TrainPlayerStateData> m_stateData;
    Engine::RoutineHandle m_offerPoll;
    double m_localTrainingTime = 0;  ///< Seconds that this card would add as an ingredient.
    bool m_isSelected = false;
};

}  // namespace Brim
