#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class Image;
class RectTransform;
class ScrollView;
class Sprite;
}  // namespace Engine

namespace KW::Frontend {

/// Makes the scroll view on its object a carousel: each active child of the content is a page as large as the view.
/// A quick swipe goes to the next page, and a slow drag settles on the nearest.
class ScrollSnapRect final : public Engine::Component,
                             public Engine::IBeginDragHandler,
                             public Engine::IDragHandler,
                             public Engine::IEndDragHandler {
public:
    static void Describe(Engine::Type<ScrollSnapRect>& type);

    /// Lays the pages out again and shows the starting one. It happens by itself when the number of children changes.
    void Refresh();
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void NextScreen() { LerpToPage(m_currentPage + 1); }
    void PreviousScreen() { LerpToPage(m_currentPage - 1); }
    int GetCurrentPage() const { return m_currentPage; }
    int GetNearestPage() const;
    void SetPageSelection(int aPageIndex);

    Engine::Event<int> OnPageSet;

private:
    void Start() override;
    void Update() override;
    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
    void OnEndDrag(Engine::PointerEventData& event) override;

    void LayOutPages();
    void FindPageIcons();
    int ClampPage(int page) const;
    void ChangePage(int page);
    void Glide();

    int m_startingPage = 0;
    float m_fastSwipeThresholdTime = 0.3f;
    int m_fastSwipeThresholdDistance = 100;
    float m_decelerationRate = 10;
    Engine::Handle<Engine::SceneObject> m_prevButton, m_nextButton;
    Engine::Ref<Engine::Sprite> m_unselectedPage, m_selectedPage;
    Engine::Handle<Engine::Transform> m_pageSelectionIcons;
    float m_spacing = 0;

    Engine::Handle<Engine::ScrollView> m_scrollRectComponent;
    Engine::Handle<Engine::RectTransform> m_container;
    bool m_horizontal = true;
    int m_fastSwipeThresholdMaxLimit = 0;
    int m_oldChildCount = 0;
    Engine::Vector2 m_oldPageSize{0};  ///< The own rectangle's size when the pages were last laid out.
    int m_currentPage = 0;
    std::vector<Engine::Vector2> m_pagePositions;  ///< Where the container is when it shows each page.

    bool m_lerp = false;
    Engine::Vector2 m_lerpTo{0};
    bool m_dragging = false;
    float m_timeStamp = 0;
    Engine::Vector2 m_startPosition{0};

    std::vector<Engine::Handle<Engine::Image>> m_pageSelectionImages;
    int m_previousPageSelectionIndex = -1;
};

}  // namespace KW::Frontend
