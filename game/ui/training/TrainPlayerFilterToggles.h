/*
 * Lets the quick toggles of a screen write straight into a shared filter collection and tell the
 * screen about it. A widget's handlers end in its Set, which changes the collection and raises the
 * widget's event. The controller hands one collection to its widgets, listens to them and passes
 * each change on through a single event.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/playerdata/training/TrainPlayerFilterCollection.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// One show-or-hide switch of the quick toggles.
class TrainPlayerFilterToggleWidget final : public Engine::Component {
public:
    using Switch = std::function<ShowHideToggle&(TrainPlayerFilterCollection&)>;

    static void Describe(Engine::Type<TrainPlayerFilterToggleWidget>& type);

    // The function is called afresh at each use to find the toggle inside the bound collection. It
    // must not be empty, as Init may call it at once to show the present state.
    void Init(const Engine::Ref<TrainPlayerFilterCollection>& collection, Switch which);

    /// The new state's name, and the switch's own.
    Engine::Event<std::string, std::string> m_onToggleUpdated;

private:
    void Awake() override;
    void Set(ShowHideToggle::eFilterState state);
    void OnShow() { Set(ShowHideToggle::eFilterState::Show); }
    void OnHide() { Set(ShowHideToggle::eFilterState::Hide); }

    std::string m_type;  ///< Names the switch in analytics.
    Engine::Ref<TrainPlayerFilterCollection> m_collection;
    // Empty until Init, which is why Set tests it before use.
    Switch m_which;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// The three-way switch between all cards, NAT cards and limited editions.
class TrainPlayerMintFilterWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<TrainPlayerMintFilterWidget>& type);

    // Needs no switch function, since this widget works on the collection's mint toggle alone.
    void Init(const Engine::Ref<TrainPlayerFilterCollection>& collection);

    // Carries the same pair as the two-state switches, so one controller handler can serve both
    // kinds.
    Engine::Event<std::string, std::string> m_onToggleUpdated;

private:
    void Set(FilterMintToggle::ePlayerDisplayState state);
    void OnViewAllPlayers() { Set(FilterMintToggle::ePlayerDisplayState::All); }
    void OnViewNatPlayersOnly() { Set(FilterMintToggle::ePlayerDisplayState::NAT); }
    void OnViewMintedPlayersOnly() { Set(FilterMintToggle::ePlayerDisplayState::Minted); }

    Engine::Ref<TrainPlayerFilterCollection> m_collection;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// Binds a list's toggles to the switches of a screen, and says when the player changed one.
class TrainPlayerFilterToggleController final : public Engine::Component {
public:
    static void Describe(Engine::Type<TrainPlayerFilterToggleController>& type);

    void Init(const Engine::Ref<TrainPlayerFilterCollection>& collection);

    // Raised after the collection has taken the new state; it carries nothing, so listeners read
    // the collection.
    Engine::Event<> m_onUpdated;

private:
    // Serves all five widgets, told apart only by the second name.
    void OnUpdated(const std::string& state, const std::string& widget);

    // This handle and the four below may stay unset; Init skips those.
    Engine::Handle<TrainPlayerMintFilterWidget> m_mintWidget;
    Engine::Handle<TrainPlayerFilterToggleWidget> m_lockedWidget;
    Engine::Handle<TrainPlayerFilterToggleWidget> m_lineupWidget;
    Engine::Handle<TrainPlayerFilterToggleWidget> m_availableWidget;
    Engine::Handle<TrainPlayerFilterToggleWidget> m_duplicateWidget;
    Engine::Ref<TrainPlayerFilterCollection> m_collection;
};

}  // namespace Brim
