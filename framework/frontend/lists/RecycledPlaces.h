#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
}

namespace KW::Frontend {

/// Where each position of a recycled list lies. The list's own layout group places one placeholder for each; they are
/// then parked under an inactive object, so that a frame costs the same however long the list is.
class RecycledPlaces {
public:
    explicit RecycledPlaces(Engine::Handle<Engine::RectTransform> list);

    /// Brings out this many placeholders as the list's children, from `firstSibling` on, to be sized and laid out.
    void BeginLayout(int count, int firstSibling);
    /// Makes a placeholder ask for the room that this item does.
    void SizeLike(int index, const Engine::RectTransform& item) const;
    void EndLayout(int scrollAxis);

    /// Whether the list has since been resized across its scrolling direction.
    bool IsOutOfDate() const;
    /// The positions that touch a rectangle of the list's own space, rising.
    std::vector<int> Overlapping(const Engine::Rect& view) const;
    const Engine::Handle<Engine::RectTransform>& Placeholder(int index) const { return m_placeholders.at(index); }
    void MoveInto(int index, Engine::RectTransform& item) const;

private:
    struct Place {
        Engine::Rect area;
        int index = 0;
    };

    float Breadth() const;

    Engine::Handle<Engine::RectTransform> m_list;
    Engine::Handle<Engine::RectTransform> m_parking;
    std::vector<Engine::Handle<Engine::RectTransform>> m_placeholders;
    std::vector<Place> m_places;  ///< By their lower edge along the scrolling direction.
    int m_count = 0;
    int m_axis = 1;
    float m_longestPlace = 0;
    float m_breadth = 0;
};

}  // namespace KW::Frontend
