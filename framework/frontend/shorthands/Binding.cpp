/*
 * Cuts an attribute's value at its braces, parses what is inside each pair into a variable, a form
 * and an operand, and builds the XML of binders from them. Parsing accepts forms that it does not
 * know; the code that picks a binder has to refuse them through FailUnsupported.
 */
#include "framework/frontend/shorthands/Binding.h"

#include <fmt/format.h>

#include "engine/core/Text.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

bool TakePrefix(std::string& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text = Trim(text.substr(prefix.size()));
    return true;
}

// `{^mode == A|B}` gives the outer dictionary, the variable "mode", the form "==" and the operand
// "A|B". The `!` must come before the `^`, and nothing may follow a negated name.
Binding ParseBinding(std::string text, const XmlAttribute& source) {
    Binding binding{.source = source};
    const bool negated = TakePrefix(text, "!");
    binding.isOuter = TakePrefix(text, Binding::OuterDictionary);
    binding.variable = text.substr(0, text.find_first_of(" :=!<>?{"));
    TakePrefix(text, binding.variable);
    if (binding.variable.empty() || (negated && !text.empty())) binding.FailUnsupported();

    // Whatever follows the name is the form unless a known sign replaces it below, so `:smooth`
    // stays whole, and `< 3` stays as a form that no test matches.
    binding.form = negated ? "!" : text;
    for (const std::string_view sign : {"==", "!=", ">=", "?"}) {
        if (!TakePrefix(text, sign)) continue;
        binding.form = sign;
        binding.operand = text;
        break;
    }
    return binding;
}

}  // namespace

XmlNode Binding::Binder(std::string type) const {
    XmlNode binder{std::move(type), source.location};
    binder.Set("variableName", variable);
    if (isOuter) binder.Set("dataDictionary", std::string(OuterDictionary));
    return binder;
}

// An entry without a colon is the default, wherever it stands, and a second one fails. `A: x, B:
// y, z` gives two cases and the default z. Only the first colon splits an entry, so a value may
// contain colons but no commas.
XmlNode Binding::TableBinder(std::string type, const std::string& valueField, const std::string& defaultField,
                             const std::string& list, const std::string& stateField) const {
    XmlNode binder = Binder(std::move(type));
    XmlNode cases{list, source.location};
    for (const std::string& entry : Split(operand, ',')) {
        const size_t colon = entry.find(':');
        if (colon == entry.npos) {
            if (binder.Find(defaultField)) FailUnsupported();
            binder.Set(defaultField, Trim(entry));
        } else {
            cases.children.push_back(XmlNode{"Case", source.location}
                                         .Set(stateField, Trim(entry.substr(0, colon)))
                                         .Set(valueField, Trim(entry.substr(colon + 1))));
        }
    }
    binder.children.push_back(std::move(cases));
    return binder;
}

XmlNode Binding::States() const {
    XmlNode states{"states", source.location};
    for (const std::string& state : Split(operand, '|'))
        states.children.push_back(XmlNode{"State", source.location}.Set("value", Trim(state)));
    return states;
}

void Binding::FailUnsupported() const {
    source.Fail(fmt::format("{}: '{}' is not a binding that it can take", source.name, source.value));
}

// Each binding is preceded by a text, which may be empty, and one more text ends the list:
// `{a}/{b}` gives "", "/" and "". Prefix and Postfix therefore have something to return even
// without bindings.
BoundText::BoundText(const XmlAttribute& attribute) {
    const std::string& value = attribute.value;
    size_t position = 0;
    for (size_t open = value.find('{'); open != value.npos; open = value.find('{', position)) {
        const size_t close = value.find('}', open);
        if (close == value.npos) attribute.Fail(fmt::format("{}: '{}' lacks a closing brace", attribute.name, value));
        texts.push_back(value.substr(position, open - position));
        bindings.push_back(ParseBinding(Trim(value.substr(open + 1, close - open - 1)), attribute));
        position = close + 1;
    }
    texts.push_back(value.substr(position));
}

const Binding& BoundText::Single() const {
    if (bindings.size() > 1) bindings.front().FailUnsupported();
    // Throws when the value had no braces, so callers look for a "{" before they build a
    // BoundText.
    return bindings.at(0);
}

const Binding& BoundText::Whole() const {
    // This sees only the outer texts; `{a}/{b}` passes here and fails in Single for having two
    // bindings.
    if (HasAffixes()) Single().FailUnsupported();
    return Single();
}

}  // namespace KW::Frontend
