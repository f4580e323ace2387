#pragma once

#include <string>

#include "engine/ui/events/EventHandlers.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/ui/lineup/EditTeamScreen.h"

namespace Brim {

/// A card of the lineup editor: in the dock, in a slot, or floating under the finger. Pressing it marks the slots of
/// its role, and dragging it carries it to one.
class TeamPlayerWidget final : public Engine::Component,
                               public KW::Frontend::IGridPopulatorItem,
                               public Engine::IPointerDownHandler,
                               public Engine::IBeginDragHandler,
                               public Engine::IDragHandler,
                               public Engine::IEndDragHandler {
public:
    void OnInitItem(int index, const Engine::Value& item) override;
    void Show(const Engine::Ref<EditTeamScreen::Player>& entry);
    const Engine::Ref<EditTeamScreen::Player>& Entry() const { return m_entry; }

    void OnPointerDown(Engine::PointerEventData& event) override;
    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
    void OnEndDrag(Engine::PointerEventData& event) override;

private:
    void Awake() override { Link(); }
    void Link();
    bool ShouldBlockDrag() const;
    std::optional<Engine::Vector3> PointerInWorld(const Engine::PointerEventData& event) const;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<EditTeamScreen> m_screen;
    Engine::Ref<EditTeamScreen::Player> m_entry;
    Engine::Vector3 m_dragOffset{0};
};

/// One position of the lineup. Its role is set in the layout, its index by the screen, and its section is named by its
/// parent object. It takes dropped cards, and a tap narrows the dock to its role.
class TeamPositionWidget final : public Engine::Component,
                                 public Engine::IDropHandler,
                                 public Engine::IPointerClickHandler {
public:
    static void Describe(Engine::Type<TeamPositionWidget>& type);

    void Init(int roleIndex);
    void SetPlayer(const Engine::Ref<EditTeamScreen::Player>& entry, bool isSelected);
    void SetSelected(bool isSelected);
    void DragStart(const EditTeamScreen::Player& entry, bool isDuplicate);
    void DragEnd();
    /// Fades its card while that is carried away.
    void ShowPlaceholder();

    void OnDrop(Engine::PointerEventData& event) override;
    void OnPointerClick(Engine::PointerEventData& event) override;

    eRole Role() const { return m_role; }
    int RoleIndex() const { return m_roleIndex; }
    const std::string& RoleId() const { return m_roleId; }
    eTeamSection TeamSection() const { return m_teamSection; }
    const Engine::Ref<EditTeamScreen::Player>& Player() const { return m_player; }
    int FilledPower() const { return m_filledPower; }

private:
    void Awake() override { Link(); }
    void Link();

    eRole m_role = eRole::None;
    int m_roleIndex = 0;
    std::string m_roleId;
    eTeamSection m_teamSection = eTeamSection::Offense;
    Engine::Ref<EditTeamScreen::Player> m_player;
    int m_filledPower = 0;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<EditTeamScreen> m_screen;
    Engine::Handle<TeamPlayerWidget> m_card;
};

}  // namespace Brim
