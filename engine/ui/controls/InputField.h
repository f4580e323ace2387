#pragma once

#include <functional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/TextEditor.h"

namespace Engine {

class Image;
class Text;
struct KeyStroke;

/// Editable text, with a caret, a selection and the clipboard. Return ends the editing, and so do Escape and a press
/// elsewhere.
class InputField : public Selectable, public IUpdateSelectedHandler, public IDragHandler {
public:
    ENGINE_ENUM(eContentType, Standard, IntegerNumber, Password);

    /// Given the text, where a typed character would go and that character; returns what to insert, or 0 to refuse.
    /// It must capture nothing that can go before the field does.
    using Validator = std::function<char32_t(const std::string& text, int index, char32_t character)>;

    static void Describe(Type<InputField>& type);

    std::string GetText() const { return m_editor.Text(); }
    /// Cut to the character limit.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    eContentType ContentType() const { return m_contentType; }
    void SetContentType(eContentType type);

    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnSelect(BaseEventData& event) override;
    void OnDeselect(BaseEventData& event) override;
    void OnUpdateSelected(BaseEventData& event) override;

    int characterLimit = 0;  ///< 0 for none.
    Validator onValidateInput;

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    /// Return was pressed; raised after onEndEdit.
    Event<std::string> onSubmit;

    /// Hears any field as it starts taking text (true) and as it stops (false), so that a platform's on-screen
    /// keyboard can follow the fields.
    using FocusHook = std::function<void(InputField& field, bool focused)>;
    static FocusHook& OnFocusChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const KeyStroke& stroke);
    void ApplyKey(const KeyStroke& stroke);
    /// Tab moves to the next field that takes input, in reading order, and Shift+Tab to the one before.
    void FocusNeighbour(int step);
    void ApplyShortcut(const KeyStroke& stroke);
    void Insert(std::string_view text);
    void MoveCaretTo(const PointerEventData& event, bool select);
    void Show();
    void ShowCaret();
    void ScrollToCaret();
    Rect CaretRectAt(int position) const;
    Handle<Image> MakeMark(std::string name, Color color);

    /// Fills a masked parent, within which it is moved to keep the caret in view.
    Handle<Text> m_textComponent;
    Handle<SceneObject> m_placeholder;  ///< Active while the text is empty.
    eContentType m_contentType = eContentType::Standard;
    Color m_selectionColor{0.25f, 0.66f, 1, 0.4f};

    TextEditor m_editor;
    bool m_focused = false;
    float m_blinkStart = 0;
    Vector2 m_scroll{0};  ///< How far the text has been moved.
    Handle<Image> m_caret;
    Handle<Image> m_selection;
};

}  // namespace Engine
