// The attribute `text`: text keys, and labels that follow variables.

#include <fmt/format.h>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "framework/frontend/shorthands/Binding.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

constexpr std::string_view kKeyPrefix = "TEXT_";

/// A format that a single variable can be shown in.
struct LabelFormat {
    std::string_view form;
    const char* binder;
    const char* prefixField = nullptr;  ///< Null when the binder takes no texts around the value.
    const char* postfixField = nullptr;
    const char* flag = nullptr;  ///< A field to switch on.
    // Goes in front of the text that follows the variable: "{x:percent} done" gives the postfix
    // field "% done".
    const char* unit = "";
};

// SingleValueBinder looks a form up here by exact match, and the empty form stands for a plain
// {x}. Several rows share one binder and differ only in the flag they switch on.
constexpr LabelFormat kFormats[] = {
    {"", "DD_SetLabel", "keyPrefix", "keyPostfix"},
    {":raw", "DD_SetLabelRaw"},
    {":number", "DD_SetNiceNumberLabel", "prefix", "postfix"},
    {":short", "DD_SetNiceNumberLabel", "prefix", "postfix", "forceMetricConversion"},
    {":ordinal", "DD_SetNiceNumberLabel", "prefix", "postfix", "addSuffix"},
    {":counter", "DD_InterpNiceNumber", "prefix", "postfix"},
    {":percent", "DD_SetPercentageLabel", "prefix", "suffix", nullptr, "%"},
    {":clock", "DD_FormatSecondsAsGameTime"},
};

bool IsTime(const Binding& binding) { return binding.Is(":countdown") || binding.Is(":duration"); }

/// In the label's own colour, rather than the binder's two, and written as a sentence has it: "27 days 15 h".
XmlNode TimeBinder(const Binding& binding, const ObjectDraft& label) {
    XmlNode binder =
        binding.Binder("DD_SetTimeLabel").Set("spaceBeforePostfix", "true").Set("useLeadingZeros", "false");
    // A countdown keeps the binder's own settings for these two fields; only a duration turns them
    // off.
    if (binding.Is(":duration")) binder.Set("isTimestamp", "false").Set("update", "false");
    const std::string color = label.element.Get("color");
    // A colour with a brace is itself bound to a variable, so there is no fixed value to copy and
    // the binder is told to use the label's colour instead. A label without a colour leaves the
    // binder's two colours alone.
    if (Contains(color, "{"))
        binder.Set("inLabelColour", "true");
    else if (!color.empty())
        binder.Set("numberColor", color).Set("postfixColour", color);
    return binder;
}

XmlNode SingleValueBinder(const BoundText& text, const ObjectDraft& label) {
    const Binding& binding = text.Single();
    // The time forms and "?" have no row in kFormats, so they must be handled before the lookup,
    // which would reject them.
    if (IsTime(binding)) return TimeBinder(text.Whole(), label);
    if (binding.Is("?")) return text.Whole().TableBinder("DD_SetLabelByState", "key", "defaultKey");

    const auto format = std::ranges::find(kFormats, binding.form, &LabelFormat::form);
    if (format == std::end(kFormats)) binding.FailUnsupported();
    // These binders have no field for surrounding text, so the binding is taken through Whole(),
    // while the rows below pass the prefix and postfix on.
    if (!format->prefixField) return text.Whole().Binder(format->binder);
    XmlNode binder = binding.Binder(format->binder);
    binder.Set(format->prefixField, text.Prefix()).Set(format->postfixField, format->unit + text.Postfix());
    if (format->flag) binder.Set(format->flag, "true");
    return binder;
}

// Builds one binder for several variables: the first is the binder's own, and the rest are joined
// with commas in additionalVariableNames.
XmlNode FormattedBinder(const std::vector<Binding>& arguments) {
    const Binding& first = arguments.front();
    XmlNode conversions{"convertParams", first.source.location};
    std::vector<std::string> further;
    for (const Binding& argument : arguments) {
        // One binder reads from one dictionary, so all arguments must agree on whether they mean
        // the outer one.
        if (argument.isOuter != first.isOuter) argument.FailUnsupported();
        // Compares addresses, not names, so a variable that is used twice keeps both of its
        // places.
        if (&argument != &first) further.push_back(argument.variable);
        // Conversions match arguments by position, so a plain argument gets an empty entry too.
        // For {a}, {b:number} both entries stay; for {a:number}, {b} the trailing empty one is
        // dropped below.
        XmlNode& conversion = conversions.children.emplace_back(XmlNode{"Argument", first.source.location});
        if (argument.Is(":number"))
            conversion.Set("useNiceNumber", "true");
        else if (argument.Is(":ordinal"))
            conversion.Set("addNumberSuffix", "true");
        else if (!argument.Is(""))
            argument.FailUnsupported();
    }
    XmlNode binder = first.Binder("DD_SetFormattedLabel");
    binder.Set("additionalVariableNames", Join(further, ","));
    // Without conversions, a null argument is simply empty.
    while (!conversions.children.empty() && conversions.children.back().attributes.empty())
        conversions.children.pop_back();
    binder.children.push_back(std::move(conversions));
    return binder;
}

/// The key of `TEXT_Key({a}, {b})`; nothing for any other text.
std::optional<std::string> CalledKey(const BoundText& text) {
    const std::string& opening = text.Prefix();
    // For "TEXT_Cost({a})" the prefix is "TEXT_Cost(" and the postfix ")", which gives the key
    // "TEXT_Cost". With "TEXT_Cost({a}) left" the postfix differs, so the text is treated as an
    // ordinary label.
    if (!opening.starts_with(kKeyPrefix) || !opening.ends_with('(') || text.Postfix() != ")") return std::nullopt;
    return opening.substr(0, opening.size() - 1);
}

std::string PatternOf(const BoundText& text) {
    std::string pattern = text.Prefix();
    // texts[i + 1] is the text after binding i, so there must be one more text than bindings. "HP
    // {a}/{b}" becomes "HP {0}/{1}".
    for (size_t i = 0; i < text.bindings.size(); ++i) pattern += fmt::format("{{{}}}{}", i, text.texts[i + 1]);
    return pattern;
}

XmlNode LabelBinder(const BoundText& text, const ObjectDraft& label) {
    // Has to come first, or the key and its bracket would be shown as literal text around the
    // variable. A key with a single plain argument also takes the formatted binder.
    if (const std::optional<std::string> key = CalledKey(text)) {
        if (IsTime(text.bindings.front())) return TimeBinder(text.Single(), label).Set("containingString", *key);
        return FormattedBinder(text.bindings).Set("key", *key);
    }
    if (text.bindings.size() > 1) return FormattedBinder(text.bindings).Set("pattern", PatternOf(text));
    return SingleValueBinder(text, label);
}

bool ExpandText(const XmlAttribute& attribute, ObjectDraft& object) {
    const bool isBound = Contains(attribute.value, "{");
    // Tested before Text, so an object with both components is bound as an input field. It accepts
    // only a plain variable, without a form.
    if (isBound && object.Has(TypeOf<InputField>())) {
        const Binding binding = BoundText(attribute).Whole();
        if (!binding.Is("")) binding.FailUnsupported();
        object.Add(binding.Binder("DD_SetInputField"));
    } else if (isBound && object.Has(TypeOf<Text>())) {
        object.Add(LabelBinder(BoundText(attribute), object));
    } else if (attribute.value.starts_with(kKeyPrefix) && object.Has(TypeOf<Text>())) {
        object.Merge(XmlNode{"Frontend.Localize", attribute.location}.Set("key", attribute.value));
    } else {
        // Tells the caller that nothing was expanded: the value is plain text, or the object has
        // no component that suits it.
        return false;
    }
    return true;
}

const AttributeShorthand g_text("text", &ExpandText);

}  // namespace
}  // namespace KW::Frontend
