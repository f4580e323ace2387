#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brim {

/// Ends a script's run, with a sentence that says what was wrong.
class StepFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One command of a driver script.
struct ScriptLine {
    /// None for a blank line or a comment.
    static std::optional<ScriptLine> Parse(std::string_view text, int number);

    std::vector<std::string> Words() const;
    /// None unless every word is a finite number.
    std::optional<std::vector<float>> AsNumbers() const;
    /// Throws StepFailure unless there are exactly this many.
    std::vector<float> Numbers(std::size_t count) const;
    /// The whole of the arguments, less the double quotes that may surround them. Throws StepFailure when empty.
    std::string Text() const;
    bool IsQuoted() const;

    std::string ToString() const;

    int number = 0;
    std::string command;
    std::string arguments;
    /// Those up to its "end", for a command that takes the lines after it.
    std::vector<ScriptLine> lines;
};

/// The command-line options that a script asks for in lines of "# options: ...".
std::string OptionsOfScript(std::string_view script);

}  // namespace Brim
