#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// A text with a caret and a selection. Positions count characters.
class TextEditor {
public:
    std::string Text() const;
    int Length() const { return static_cast<int>(m_text.size()); }
    /// Puts the caret at the end.
    void SetText(std::string_view text);

    int Caret() const { return m_caret; }
    int SelectionStart() const;
    int SelectionEnd() const;
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string SelectedText() const;

    /// With `select`, the selection stretches to the new position; otherwise it ends.
    void MoveTo(int position, bool select);
    /// One character, or one word, to the left (-1) or the right (1).
    void Step(int direction, bool byWord, bool select);
    void SelectAll();

    /// Replaces the selection.
    void Insert(char32_t character);
    /// Erases the selection, or without one the character or word to the left (-1) or the right (1).
    void Erase(int direction, bool byWord);
    void EraseSelection();

private:
    int NextStop(int direction, bool byWord) const;

    std::u32string m_text;
    int m_caret = 0;
    int m_anchor = 0;  ///< The selection's other end.
};

}  // namespace Engine
