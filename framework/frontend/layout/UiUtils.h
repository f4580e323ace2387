#pragma once

#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {
class ContentSizeFitter;
class Camera;
class Text;
}  // namespace Engine

/// For those who need a finished layout now, rather than at the end of the frame.
namespace KW::Frontend::UiUtils {

using Engine::LayoutUtility::GetLayoutProperty;

void ForceRebuildLayoutImmediate(const Engine::Handle<Engine::RectTransform>& target);
/// Applies the fitter's rule to its rectangle, whether or not the fitter is enabled.
void ManualProcessContentSizeFitter(Engine::ContentSizeFitter& fitter);

/// The child rectangles that are switched on, whether or not their ancestors are.
std::vector<Engine::Handle<Engine::RectTransform>> ActiveChildren(const Engine::Transform& parent);
/// The box around a rectangle, in another's own space.
Engine::Rect RectInSpaceOf(const Engine::RectTransform& rect, const Engine::RectTransform& space);
/// The box around each line of a label's words, in pixels: less than the label's rectangle where the words do not fill
/// it. `camera` is the label's canvas's, as for `RectTransform::ScreenRect`.
std::vector<Engine::Rect> TextLinesOnScreen(const Engine::Text& text, const Engine::Handle<Engine::Camera>& camera);
/// Where the element lies on the rectangle of the layer that it is in; the origin outside any layer.
Engine::Vector3 GetUIElementWorldPosition(const Engine::Transform& element);

/// The newest version of a text key: the key itself, or the last of "_V2" to "_V9" that follow it without a gap.
std::string NewestKey(std::string_view id);
std::string LocaliseGet(std::string_view id);
template <class... Args>
std::string LocaliseFormat(std::string_view id, const Args&... parameters) {
    return Engine::Format(LocaliseGet(id), parameters...);
}

}  // namespace KW::Frontend::UiUtils
