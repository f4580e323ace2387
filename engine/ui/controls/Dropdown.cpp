/*
 * Shows the chosen option as a caption and opens a list for choosing another. Show() makes a
 * blocker as large as the screen, puts a copy of the template under it, adds one toggle per option
 * and then fits the list's height and place. Choosing a toggle, tapping beside the list or
 * pressing Back calls Hide(), which destroys the blocker and with it the list. m_blocker doubles
 * as the record of whether the list is open.
 */
#include "engine/ui/controls/Dropdown.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {
namespace {

constexpr int ListSortingOrder = 30000;

/// Closes the list on a tap beside it, or on Back, for which it keeps hold of the selection.
class Blocker : public Component, public IPointerClickHandler, public ICancelHandler, public IUpdateSelectedHandler {
public:
    explicit Blocker(Handle<Dropdown> dropdown) : m_dropdown(std::move(dropdown)) {}

    void OnPointerClick(PointerEventData&) override { m_dropdown->Hide(); }

    /// The open list also jumps to a typed letter.
    void OnUpdateSelected(BaseEventData& event) override { m_dropdown->OnUpdateSelected(event); }

    void OnCancel(BaseEventData& event) override {
        event.used = true;
        m_dropdown->Hide();
    }

private:
    void Update() override {
        if (const Handle<EventSystem> system = EventSystem::Current()) system->SetSelectedObject(GetSceneObject());
    }

    Handle<Dropdown> m_dropdown;
};

/// Moves the list as little as will bring it inside its parent, which covers the screen.
void KeepOnScreen(RectTransform& list) {
    const Rect screen = list.ParentRect()->GetRect();
    const Vector2 scale = list.LocalScale();
    // Both corners are in the parent's space. A list whose bottom is at -430 on a screen that
    // starts at -400 moves up by 30; a side that is already inside adds 0.
    const Vector2 min = Vector2(list.LocalPosition()) + list.GetRect().Min() * scale;
    const Vector2 max = Vector2(list.LocalPosition()) + list.GetRect().Max() * scale;
    list.SetAnchoredPosition(list.AnchoredPosition() + glm::max(screen.Min() - min, 0.0f) +
                             glm::min(screen.Max() - max, 0.0f));
}

}  // namespace

ENGINE_REGISTER(Dropdown);

void Dropdown::Describe(Type<Dropdown>& type) {
    type.Base<Selectable>()
        .Field("m_template", &Dropdown::m_template)
        .Field("m_captionText", &Dropdown::m_captionText)
        .Property("m_options", &Dropdown::Options, &Dropdown::SetOptions)
        .Property("m_value", &Dropdown::GetValue, &Dropdown::SetValueWithoutNotify)
        .Field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    Hide();
    m_options = std::move(options);
    ShowValue();
}

void Dropdown::AddOption(std::string option) {
    m_options.push_back(std::move(option));
    ShowValue();
}

void Dropdown::ClearOptions() {
    m_value = 0;
    SetOptions({});
}

// The stored index is kept as given and limited only here: with 3 options an index of 7 reads as
// 2, and with none it reads as 0. An index set before its options thus takes effect once they are
// there.
int Dropdown::GetValue() const { return std::max(std::min(m_value, static_cast<int>(m_options.size()) - 1), 0); }

void Dropdown::SetValue(int index) {
    const int before = GetValue();
    SetValueWithoutNotify(index);
    // Compares the limited values, so an index past the end raises nothing when the last option
    // was already chosen.
    if (GetValue() != before) onValueChanged.Raise(GetValue());
}

void Dropdown::SetValueWithoutNotify(int index) {
    m_value = index;
    ShowValue();
}

void Dropdown::Show() {
    if (m_blocker || m_options.empty() || !AcceptsInput()) return;
    m_blocker = MakeBlocker();

    // The copy starts out beside the template, where it can be measured as the template was
    // placed. A new parent and new anchors can change its size and position, so both are read
    // first and put back after.
    const Handle<RectTransform> list = Instantiate(m_template, m_template->Parent());
    const Vector2 size = list->GetRect().Size();
    const Vector3 position = list->Position();
    list->GetSceneObject()->SetName("DropdownList");
    list->SetParent(m_blocker->GetTransform());
    list->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    list->SetSizeDelta(size);
    list->SetPosition(position);
    list->GetSceneObject()->SetActive(true);

    FillList(*list);
    FitList(*list);
}

void Dropdown::Hide() {
    if (m_blocker) m_blocker->Destroy();
    m_blocker = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData&) { Show(); }

void Dropdown::OnUpdateSelected(BaseEventData& event) {
    if (!AcceptsInput()) return;
    for (const KeyStroke& stroke : Input::KeyStrokes()) {
        if (stroke.control || stroke.text.empty()) continue;
        event.used = true;
        JumpTo(stroke.text);
    }
}

void Dropdown::JumpTo(std::string_view typed) {
    const int count = static_cast<int>(m_options.size());
    // From the option after the current one, so that the same letter again goes on to the next.
    for (int step = 1; step <= count; ++step) {
        // With 4 options and the last one chosen, step 1 gives (3 + 1) % 4 = 0. The final step
        // comes back to the chosen option itself.
        const int index = (GetValue() + step) % count;
        if (!StartsWithIgnoreCase(m_options[index], typed)) continue;
        const bool wasShown = static_cast<bool>(m_blocker);
        Hide();
        SetValue(index);
        if (wasShown) Show();
        return;
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

void Dropdown::OnDisable() {
    // The open list hangs under the root canvas, not under this object, and would otherwise stay
    // on screen.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::ShowValue() {
    if (m_captionText) m_captionText->SetText(m_options.empty() ? "" : m_options[GetValue()]);
}

Handle<SceneObject> Dropdown::MakeBlocker() {
    const Handle<Canvas> root = GetComponentInParent<Canvas>()->RootCanvas();
    const Handle<SceneObject> blocker = SceneObject::Create<RectTransform>("DropdownBlocker", root->GetTransform());
    blocker->SetLayer(GetSceneObject()->Layer());
    blocker->GetComponent<RectTransform>()->Stretch();

    const Handle<Canvas> canvas = blocker->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = ListSortingOrder;
    blocker->AddComponent<GraphicRaycaster>();
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->AddComponent<Blocker>(this);
    return blocker;
}

void Dropdown::FillList(RectTransform& list) {
    const Handle<Toggle> model = list.GetComponentInChildren<Toggle>(true);
    model->GetSceneObject()->SetActive(false);
    for (int index = 0; index < static_cast<int>(m_options.size()); ++index) {
        const Handle<Toggle> item = Instantiate(model, model->GetTransform()->Parent());
        item->GetSceneObject()->SetName("Option" + std::to_string(index));
        item->GetComponentInChildren<Text>(true)->SetText(m_options[index]);
        item->SetIsOnWithoutNotify(index == GetValue());
        // The toggle's new state is ignored, so switching off the option that is already chosen
        // closes the list too.
        item->onValueChanged.Add(this, [this, index] { Choose(index); });
        item->GetSceneObject()->SetActive(true);
    }
}

void Dropdown::FitList(RectTransform& list) {
    LayoutRebuilder::RebuildMarked();
    if (const Handle<ScrollView> scroll = list.GetComponentInChildren<ScrollView>()) {
        // A view of 300 with 120 of content leaves 180 to take off the list. Content longer than
        // the view gives a negative figure, and the list keeps its height.
        const float spare = scroll->ViewRect().GetRect().height - scroll->content->GetRect().height;
        list.SetSizeWithCurrentAnchors(1, list.GetRect().height - std::max(spare, 0.0f));
        // 1 is the top: index 1 out of 0 to 4 gives 1 - 0.25 = 0.75.
        scroll->SetVerticalNormalizedPosition(1 - InverseLerp(0, m_options.size() - 1, GetValue()));
    }
    KeepOnScreen(list);
}

void Dropdown::Choose(int index) {
    // The list is gone before listeners hear of the value, so one that opens it again does not see
    // it closed at once.
    Hide();
    SetValue(index);
}

}  // namespace Engine
