#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Shorthands.h"

namespace KW::Frontend {

/// One pair of braces in an attribute of a layout: `{^name:format}`, `{!name}`, `{name == A|B}` or
/// `{name ? A: x, B: y, z}`. docs/ui.md lists what each attribute makes of them.
struct Binding {
    /// What a binder's `dataDictionary` says to mean the dictionary outside the nearest one.
    static constexpr std::string_view OuterDictionary = "^";

    /// A binder of this variable, for the caller to complete and add.
    Engine::XmlNode Binder(std::string type) const;
    /// The same with the cases as its list, and the default case as a field.
    Engine::XmlNode TableBinder(std::string type, const std::string& valueField, const std::string& defaultField,
                                const std::string& list = "states", const std::string& stateField = "state") const;
    /// The states that it is compared with, as a binder's list.
    Engine::XmlNode States() const;

    bool Is(std::string_view otherForm) const { return form == otherForm; }
    [[noreturn]] void FailUnsupported() const;

    std::string variable;
    bool isOuter = false;
    /// Empty for a bare name; otherwise a format with its colon, or one of "!", "==", "!=", ">=" and "?".
    std::string form;
    std::string operand;  ///< What follows a comparison or the question mark.
    Engine::XmlAttribute source;
};

/// An attribute's value, cut into its bindings and the texts around them.
struct BoundText {
    /// Fails on a malformed binding.
    explicit BoundText(const Engine::XmlAttribute& attribute);

    const std::string& Prefix() const { return texts.front(); }
    const std::string& Postfix() const { return texts.back(); }
    bool HasAffixes() const { return !Prefix().empty() || !Postfix().empty(); }
    /// The one binding, which may have texts around it. Fails when there are several.
    const Binding& Single() const;
    /// Fails unless the value is one binding and nothing else.
    const Binding& Whole() const;

    std::vector<Binding> bindings;
    std::vector<std::string> texts;  ///< One more than the bindings.
};

}  // namespace KW::Frontend
