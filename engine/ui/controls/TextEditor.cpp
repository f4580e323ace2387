/*
 * Edits text held as one code point per element, so that positions are plain indices, and converts
 * from and to UTF-8 at the edges. The anchor and the caret bound the selection and are equal when
 * there is none. Caret moves and edits end in MoveTo, which keeps the caret within the text.
 */
#include "engine/ui/controls/TextEditor.h"

#include <algorithm>

#include "engine/core/Text.h"

namespace Engine {
namespace {

std::string ToUtf8(std::u32string_view characters) {
    std::string text;
    for (char32_t character : characters) AppendCodePoint(text, character);
    return text;
}

}  // namespace

std::string TextEditor::Text() const { return ToUtf8(m_text); }

void TextEditor::SetText(std::string_view text) {
    m_text.clear();
    // NextCodePoint moves the offset on, so the loop has no step of its own.
    for (size_t offset = 0; offset < text.size();) m_text += NextCodePoint(text, offset);
    MoveTo(Length(), false);
}

int TextEditor::SelectionStart() const { return std::min(m_anchor, m_caret); }

int TextEditor::SelectionEnd() const { return std::max(m_anchor, m_caret); }

std::string TextEditor::SelectedText() const {
    return ToUtf8(m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void TextEditor::MoveTo(int position, bool select) {
    m_caret = std::clamp(position, 0, Length());
    if (!select) m_anchor = m_caret;
}

void TextEditor::Step(int direction, bool byWord, bool select) {
    if (HasSelection() && !select) {
        // A plain step with a selection only collapses it to the side of the direction.
        MoveTo(direction < 0 ? SelectionStart() : SelectionEnd(), false);
    } else {
        MoveTo(NextStop(direction, byWord), select);
    }
}

void TextEditor::SelectAll() {
    m_anchor = 0;
    m_caret = Length();
}

void TextEditor::Insert(char32_t character) {
    EraseSelection();
    m_text.insert(m_caret, 1, character);
    MoveTo(m_caret + 1, false);
}

void TextEditor::Erase(int direction, bool byWord) {
    // Selects what is to go, then erases it. At either end of the text MoveTo clamps the stop back
    // to the caret, so the selection stays empty and nothing is lost.
    if (!HasSelection()) MoveTo(NextStop(direction, byWord), true);
    EraseSelection();
}

void TextEditor::EraseSelection() {
    const int start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    MoveTo(start, false);
}

int TextEditor::NextStop(int direction, bool byWord) const {
    // May be one before the start or one past the end; the callers pass it to MoveTo, which clamps
    // it.
    if (!byWord) return m_caret + direction;

    int position = m_caret;
    // Passes blanks first and then the word beyond them. In "ab  cd", going left from 6 stops at
    // 4, and from there at 0.
    for (bool blank : {true, false}) {
        for (;; position += direction) {
            // Going left, the character crossed is the one before the position. Tabs and line
            // breaks count as blank, since they sort below the space.
            const int passed = direction < 0 ? position - 1 : position;
            if (passed < 0 || passed >= Length() || (m_text[passed] <= U' ') != blank) break;
        }
    }
    return position;
}

}  // namespace Engine
