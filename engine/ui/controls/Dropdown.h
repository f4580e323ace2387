#pragma once

#include <string>
#include <vector>

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class RectTransform;
class Text;

/// One choice from a list that opens over everything else. While it has the selection, a typed letter jumps to the
/// next option that starts with it.
class Dropdown : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    static void Describe(Type<Dropdown>& type);

    const std::vector<std::string>& Options() const { return m_options; }
    void SetOptions(std::vector<std::string> options);
    void AddOption(std::string option);
    /// Also goes back to index 0, without notifying.
    void ClearOptions();

    /// The chosen option's index.
    int GetValue() const;
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& event) override;
    void OnUpdateSelected(BaseEventData& event) override;

    Event<int> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowValue();
    Handle<SceneObject> MakeBlocker();
    void FillList(RectTransform& list);
    void FitList(RectTransform& list);
    void Choose(int index);
    void JumpTo(std::string_view typed);

    /// An inactive child, placed as the open list should be and as tall as it may get. It holds a scroll view whose
    /// content lays out one toggle with a text, which is copied for each option.
    Handle<RectTransform> m_template;
    Handle<Text> m_captionText;
    std::vector<std::string> m_options;
    int m_value = 0;

    Handle<SceneObject> m_blocker;  ///< Covers the screen behind the open list, which is its child.
};

}  // namespace Engine
