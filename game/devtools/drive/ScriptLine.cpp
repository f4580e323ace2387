/*
 * Splits a script's text into commands and arguments, and turns arguments into words, numbers or
 * text, throwing StepFailure where a command cannot do without them.
 */
#include "game/devtools/drive/ScriptLine.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Text.h"

namespace Brim {

std::optional<ScriptLine> ScriptLine::Parse(std::string_view text, int number) {
    const std::string line = Engine::Trim(text);
    if (line.empty() || line.starts_with('#')) return std::nullopt;
    // Without a space or tab the search gives npos, which min turns into the line's length, so
    // "back" yields that command and empty arguments.
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    return ScriptLine{number, line.substr(0, end), Engine::Trim(line.substr(end))};
}

std::vector<std::string> ScriptLine::Words() const { return Engine::SplitNonEmpty(arguments, " \t"); }

std::optional<std::vector<float>> ScriptLine::AsNumbers() const {
    std::vector<float> numbers;
    for (const std::string& word : Words()) {
        const std::optional<float> value = Engine::ParseFloat(word);
        // An infinity or a NaN is refused like a word that is no number.
        if (!value || !std::isfinite(*value)) return std::nullopt;
        numbers.push_back(*value);
    }
    return numbers;
}

std::vector<float> ScriptLine::Numbers(std::size_t count) const {
    std::optional<std::vector<float>> numbers = AsNumbers();
    if (!numbers || numbers->size() != count) {
        throw StepFailure(fmt::format("{} takes {} number{}", command, count, count == 1 ? "" : "s"));
    }
    return std::move(*numbers);
}

std::string ScriptLine::Text() const {
    // Parse trims outside the quotes, so spaces inside them survive. A pair of quotes with nothing
    // between counts as empty.
    std::string text = IsQuoted() ? arguments.substr(1, arguments.size() - 2) : arguments;
    if (text.empty()) throw StepFailure(command + " needs an argument");
    return text;
}

bool ScriptLine::IsQuoted() const {
    // The length check keeps a single quote mark from serving as both ends.
    return arguments.size() >= 2 && arguments.front() == '"' && arguments.back() == '"';
}

std::string ScriptLine::ToString() const {
    return fmt::format("line {} ({})", number, Engine::Trim(command + " " + arguments));
}

std::string OptionsOfScript(std::string_view script) {
    constexpr std::string_view marker = "# options:";
    std::string options;
    for (const std::string& line : Engine::Split(script, '\n')) {
        // Several such lines add up, each after a space. Parse skips them as comments.
        if (line.starts_with(marker)) options += " " + line.substr(marker.size());
    }
    return options;
}

}  // namespace Brim
