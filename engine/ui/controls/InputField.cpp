/*
 * Edits text from key strokes and pointer input, and draws the caret and selection as two images
 * that are children of the text. While the field is focused, OnUpdateSelected() hands each stroke
 * to Apply(), which changes m_editor, refreshes the display through Show() and then raises the
 * events. m_editor holds the real text and counts in characters, while the text component holds
 * what is shown, which for a password is dots, and counts in bytes. Focus follows the selection in
 * both directions, with m_focused keeping the calls from repeating themselves.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

constexpr float CaretWidth = 2;
// A full blink: the caret is lit for the first 0.53 seconds and dark for the other 0.53.
constexpr float BlinkSeconds = 1.06f;
constexpr char32_t PasswordDot = U'\u2022';

Global<InputField::FocusHook> g_onFocusChanged;

bool IsControlCharacter(char32_t character) { return character < U' ' || character == U'\x7F'; }

/// Shows a child of the text over an area of the text's own space.
void Cover(Image& mark, const Rect& area, bool shown) {
    mark.SetEnabled(shown);
    RectTransform& rect = mark.GetRectTransform();
    rect.SetSizeDelta(area.Size());
    rect.SetLocalPosition({area.Center(), 0});
}

}  // namespace

ENGINE_REGISTER(InputField);

void InputField::Describe(Type<InputField>& type) {
    type.Base<Selectable>()
        .Field("m_textComponent", &InputField::m_textComponent)
        .Field("m_placeholder", &InputField::m_placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Property("m_contentType", &InputField::ContentType, &InputField::SetContentType)
        .Property("m_text", &InputField::GetText, &InputField::SetTextWithoutNotify)
        .Field("m_selectionColor", &InputField::m_selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit)
        .Handler("SetText", &InputField::SetText);
}

void InputField::SetText(const std::string& text) {
    const std::string before = GetText();
    SetTextWithoutNotify(text);
    if (GetText() != before) onValueChanged.Raise(GetText());
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    // A binding that echoes what was just typed must not move the caret.
    if (text == GetText()) return;
    // The limit is on what is typed: a text that was kept from before a shorter limit is shown whole, so that leaving
    // the field never hands it back cut.
    m_editor.SetText(text);
    Show();
}

void InputField::SetContentType(eContentType type) {
    m_contentType = type;
    Show();
}

InputField::FocusHook& InputField::OnFocusChanged() { return *g_onFocusChanged; }

void InputField::ActivateInputField() {
    if (m_focused || !AcceptsInput()) return;
    // Set before Select(), which can lead back here through OnSelect(); the second call then
    // returns at once.
    m_focused = true;
    // Selecting this field ends the editing of the one before, which so hears of it first.
    Select();
    Show();
    if (*g_onFocusChanged) (*g_onFocusChanged)(*this, true);
}

void InputField::DeactivateInputField() {
    // Return, a lost selection and disabling can all arrive for the same editing. The exchange
    // lets only the first through, so that onEndEdit is raised once.
    if (!std::exchange(m_focused, false)) return;
    m_editor.MoveTo(m_editor.Length(), false);
    Show();
    if (*g_onFocusChanged) (*g_onFocusChanged)(*this, false);
    onEndEdit.Raise(GetText());
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    MoveCaretTo(event, m_focused && Input::IsKeyHeld(eKey::Shift));
    ActivateInputField();
}

void InputField::OnDrag(PointerEventData& event) {
    if (m_focused) MoveCaretTo(event, true);
}

void InputField::OnSelect(BaseEventData&) { ActivateInputField(); }

void InputField::OnDeselect(BaseEventData&) { DeactivateInputField(); }

void InputField::OnUpdateSelected(BaseEventData& event) {
    if (!m_focused) return;
    event.used = true;
    for (const KeyStroke& stroke : Input::KeyStrokes()) {
        // Return, Escape or Tab earlier in the same batch may have ended the editing, and the
        // strokes after it must not reach this field.
        if (m_focused) Apply(stroke);
    }
    ShowCaret();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Apply(const KeyStroke& stroke) {
    const std::string before = GetText();
    Input::ConsumeKey(stroke.key);
    if (stroke.key == eKey::Tab) return FocusNeighbour(stroke.shift ? -1 : 1);
    Insert(stroke.text);
    if (stroke.control) ApplyShortcut(stroke);
    ApplyKey(stroke);
    Show();
    if (GetText() != before) onValueChanged.Raise(GetText());

    if (stroke.key == eKey::Escape || stroke.key == eKey::Return) {
        // Copied before onEndEdit is raised, whose listeners may change the field; onSubmit still
        // gets what was entered.
        const std::string entered = GetText();
        DeactivateInputField();
        if (stroke.key == eKey::Return) onSubmit.Raise(entered);
    }
}

void InputField::FocusNeighbour(int step) {
    const Handle<Canvas> canvas = GetComponentInParent<Canvas>();
    if (!canvas) return;
    const Handle<Canvas> root = canvas->RootCanvas();
    const Handle<Camera> camera = root->EventCamera();
    std::vector<Handle<InputField>> fields = root->GetComponentsInChildren<InputField>();
    std::erase_if(fields, [this](const Handle<InputField>& field) { return field != this && !field->AcceptsInput(); });
    // In reading order: from the top down, and along a row from the left.
    const auto place = [&camera](const Handle<InputField>& field) {
        const Rect rect = field->GetComponent<RectTransform>()->ScreenRect(camera);
        // Tops at 300.2 and 299.9 both round to 300 and count as one row. The minus puts higher
        // fields first.
        return std::pair(-RoundToInt(rect.Max().y), RoundToInt(rect.x));
    };
    std::ranges::stable_sort(fields, {}, place);
    const auto own = std::ranges::find(fields, this);
    if (fields.size() < 2 || own == fields.end()) return;
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    // Adding count keeps the remainder from going negative: among 3 fields, the first one with
    // step -1 gives (0 - 1 + 3) % 3 = 2, the last.
    const std::ptrdiff_t next = ((own - fields.begin()) + step % count + count) % count;
    fields[static_cast<std::size_t>(next)]->Select();
}

void InputField::ApplyKey(const KeyStroke& stroke) {
    switch (stroke.key) {
        case eKey::Backspace: m_editor.Erase(-1, stroke.control); break;
        case eKey::Delete: m_editor.Erase(1, stroke.control); break;
        case eKey::Left: m_editor.Step(-1, stroke.control, stroke.shift); break;
        case eKey::Right: m_editor.Step(1, stroke.control, stroke.shift); break;
        case eKey::Home: m_editor.MoveTo(0, stroke.shift); break;
        case eKey::End: m_editor.MoveTo(m_editor.Length(), stroke.shift); break;
        default: break;
    }
}

void InputField::ApplyShortcut(const KeyStroke& stroke) {
    const bool copies = stroke.key == eKey::C || stroke.key == eKey::X;
    if (copies && m_editor.HasSelection() && m_contentType != eContentType::Password) {
        Clipboard::SetText(m_editor.SelectedText());
    }
    if (stroke.key == eKey::X) m_editor.EraseSelection();
    // Goes through Insert(), so pasted text meets the same filters and limit as typed text.
    if (stroke.key == eKey::V) Insert(Clipboard::Text());
    if (stroke.key == eKey::A) m_editor.SelectAll();
}

// Takes one code point at a time, with NextCodePoint() moving the offset on. Refused characters
// are skipped, so pasting 12a-3 into an empty integer field enters 123, whereas reaching the limit
// drops all the rest.
void InputField::Insert(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        char32_t character = NextCodePoint(text, offset);
        if (IsControlCharacter(character)) continue;
        if (m_contentType == eContentType::IntegerNumber && (character < U'0' || character > U'9')) continue;

        // A refused character leaves the selection as it was.
        TextEditor edited = m_editor;
        edited.EraseSelection();
        // Counted without the selection, which the character would replace: at a limit of 5, a
        // full field with 2 characters selected counts as 3 and takes 2 more.
        if (characterLimit > 0 && edited.Length() >= characterLimit) return;
        if (onValidateInput) character = onValidateInput(edited.Text(), edited.Caret(), character);
        if (character != 0) m_editor.Insert(character);
    }
}

void InputField::MoveCaretTo(const PointerEventData& event, bool select) {
    const std::optional<Vector2> point =
        m_textComponent->GetRectTransform().ScreenPointToLocal(event.position, event.PressCamera());
    if (!point) return;
    // IndexAt() gives bytes and the editor wants characters. A password dot takes three bytes, so
    // byte 6 is character 2, which is also the place in the real text, as there is one dot for
    // each character.
    const std::string before = m_textComponent->GetText().substr(0, m_textComponent->IndexAt(*point));
    m_editor.MoveTo(static_cast<int>(CountCharacters(before)), select);
    Show();
}

void InputField::Show() {
    // Setters can run before the component has awoken; OnEnable() shows the text later.
    if (!HasAwoken() || !m_textComponent) return;
    std::string shown;
    if (m_contentType == eContentType::Password) {
        for (int i = 0; i < m_editor.Length(); ++i) AppendCodePoint(shown, PasswordDot);
    } else {
        shown = GetText();
    }
    // Must look at the string before it is moved from below.
    if (m_placeholder) m_placeholder->SetActive(shown.empty());
    m_textComponent->SetRichText(false);
    m_textComponent->SetText(std::move(shown));
    // Restarts the blink, so that the caret is lit right after a stroke or a move.
    m_blinkStart = Time::UnscaledNow();
    ScrollToCaret();
    ShowCaret();
}

void InputField::ShowCaret() {
    if (!m_caret) {
        // The marks are made at the first focus. Once they exist, calls without focus still go on,
        // in order to hide them.
        if (!m_focused) return;
        m_selection = MakeMark("Selection", m_selectionColor);
        m_caret = MakeMark("Caret", m_textComponent->GetColor());
    }
    const bool lit = Repeat(Time::UnscaledNow() - m_blinkStart, BlinkSeconds) < BlinkSeconds / 2;
    Rect caret = CaretRectAt(m_editor.Caret());
    caret.width = CaretWidth;
    Cover(*m_caret, caret, m_focused && lit);

    const Rect first = CaretRectAt(m_editor.SelectionStart());
    const Rect last = CaretRectAt(m_editor.SelectionEnd());
    // Reaches from the bottom of the last line to the top of the first, with y pointing up. On one
    // line the width is then narrowed to the selected characters; over several lines the whole
    // width is marked.
    Rect selection = Rect::FromCorners(last.Min(), first.Max());
    const Rect whole = m_textComponent->GetRectTransform().GetRect();
    const bool oneLine = first.y == last.y;
    selection.x = oneLine ? first.x : whole.x;
    selection.width = oneLine ? last.x - first.x : whole.width;
    Cover(*m_selection, selection, m_focused && m_editor.HasSelection());
}

void InputField::ScrollToCaret() {
    RectTransform& rect = m_textComponent->GetRectTransform();
    Vector2 scroll;
    if (m_focused) {
        const Rect view = rect.GetRect();
        const Rect caret = CaretRectAt(m_editor.Caret());
        const Rect end = CaretRectAt(m_editor.Length());
        // The text stays where it is while the caret shows, and never moves further than its end needs.
        if (m_textComponent->Wrap()) {
            scroll.y = Clamp(m_scroll.y, view.y - caret.y, view.Max().y - caret.Max().y);
            scroll.y = Clamp(scroll.y, 0, std::max(view.y - end.y, 0.0f));
        } else {
            const float right = view.Max().x - CaretWidth;
            // Take a view from 0 to 200, where right is 198 to leave room for the caret. With the
            // caret at 250 and no scroll yet, the limits are -250 and -52, so the text moves by
            // -52. With the caret back at 100 the limits are -100 and 98, and the text stays at
            // -52.
            scroll.x = Clamp(m_scroll.x, view.x - caret.x, right - caret.x);
            scroll.x = Clamp(scroll.x, std::min(right - end.x, 0.0f), 0);
        }
    }
    // Takes off the old scroll and adds the new one, which keeps any position the text has of its
    // own: at -15 with a scroll of -20, a new scroll of -52 gives -47.
    rect.SetAnchoredPosition(rect.AnchoredPosition() - m_scroll + scroll);
    m_scroll = scroll;
}

Rect InputField::CaretRectAt(int position) const {
    return m_textComponent->CaretRect(FirstCharacters(m_textComponent->GetText(), position).size());
}

Handle<Image> InputField::MakeMark(std::string name, Color color) {
    const Handle<SceneObject> object =
        SceneObject::Create<RectTransform>(std::move(name), m_textComponent->GetTransform());
    object->SetLayer(GetSceneObject()->Layer());
    const Handle<Image> image = object->AddComponent<Image>();
    image->SetColor(color);
    // Presses have to pass through the marks to the field.
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace Engine
