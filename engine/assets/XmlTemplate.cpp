/*
 * Expands a use of a template into an ordinary element. The constructor splits a definition into
 * parameters with defaults and one body; Fill merges the use's attributes into the parameters, and
 * a Filler copies the body, replacing dollar names and slots. What the template neither declares
 * nor places ends up on the resulting root element.
 */
#include "engine/assets/XmlTemplate.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <set>

namespace Engine {
namespace {

// The parameter is unsigned because isalnum is undefined for negative char values.
bool IsNameCharacter(unsigned char c) { return std::isalnum(c) || c == '_'; }

/// Puts the arguments and the content of one use into a copy of a template's elements.
class Filler {
public:
    Filler(const XmlNode& arguments, const XmlNode& use)
        : m_arguments(arguments), m_content(use.children), m_usedAt(std::make_shared<AssetLocation>(use.location)) {}

    XmlNode Fill(const XmlNode& element) {
        XmlNode filled = FillAttributes(element);
        filled.text = Substitute(element.text, filled.location);
        FillChildren(element, filled.children);
        return filled;
    }

    // Means something only after Fill, which records the slots it meets. Content without a slot
    // attribute belongs to the slot with the empty name.
    bool WasPlaced(const XmlNode& content) const { return m_slotsSeen.contains(content.Get("slot")); }

private:
    AssetLocation Used(const AssetLocation& location) const { return {location.file, location.line, m_usedAt}; }

    XmlNode FillAttributes(const XmlNode& element) const {
        XmlNode filled{element.name, Used(element.location)};
        for (const auto& [name, value, location] : element.attributes) {
            if (name == "if" || name == "unless") continue;
            // A value that is just $title takes over the argument with its own location, and an
            // empty argument leaves the attribute out. $(title) goes through Substitute instead
            // and can set an empty value.
            const XmlAttribute* whole = value.starts_with('$') ? m_arguments.Find(value.substr(1)) : nullptr;
            if (!whole)
                filled.Set({name, Substitute(value, Used(location)), Used(location)});
            else if (!whole->value.empty())
                filled.Set({name, whole->value, whole->location});
        }
        return filled;
    }

    void FillChildren(const XmlNode& element, std::vector<XmlNode>& children) {
        for (const XmlNode& child : element.children) {
            // A missing condition lets the child through: an absent "if" holds, an absent "unless"
            // does not.
            if (!Holds(child.Find("if"), true) || Holds(child.Find("unless"), false)) continue;
            if (child.name == "Slot")
                FillSlot(child, children);
            else
                children.push_back(Fill(child));
        }
    }

    void FillSlot(const XmlNode& slot, std::vector<XmlNode>& children) {
        slot.AllowOnly({"name", "slot", "if", "unless"});
        const std::string name = slot.Get("name");
        m_slotsSeen.insert(name);

        const size_t first = children.size();
        for (const XmlNode& content : m_content) {
            // The content is copied, so a second slot of this name can use it too.
            if (content.Get("slot") == name) children.emplace_back(content).Take("slot");
        }
        // The slot's own children are the default when no content matched. `first` tells, as
        // earlier siblings are already in the list.
        if (children.size() == first) FillChildren(slot, children);
        if (const XmlAttribute* onward = slot.Find("slot")) {
            for (size_t i = first; i < children.size(); ++i) children[i].Set(*onward);
        }
    }

    // Only empty text and "false" fail to hold, so "0" counts as true.
    bool Holds(const XmlAttribute* condition, bool whenAbsent) const {
        if (!condition) return whenAbsent;
        const std::string value = Substitute(condition->value, Used(condition->location));
        return !value.empty() && value != "false";
    }

    // Inserted text is not scanned again, so a dollar sign within an argument stays as it is.
    std::string Substitute(std::string_view text, const AssetLocation& location) const {
        std::string result;
        for (size_t sign = text.find('$'); sign != text.npos; sign = text.find('$')) {
            result += text.substr(0, sign);
            text.remove_prefix(sign + 1);
            result += TakeArgument(text, location);
        }
        return result += text;
    }

    /// Reads what follows a dollar sign off the front of `text`.
    std::string_view TakeArgument(std::string_view& text, const AssetLocation& location) const {
        if (text.starts_with('$')) {
            text.remove_prefix(1);
            return "$";
        }
        // Brackets end a name early: $(size)px reads size and leaves px, while $sizepx would ask
        // for sizepx.
        const bool bracketed = text.starts_with('(');
        if (bracketed) text.remove_prefix(1);
        const std::string_view name(text.begin(), std::ranges::find_if_not(text, IsNameCharacter));
        text.remove_prefix(name.size());
        if (bracketed && !text.starts_with(')')) location.Fail(fmt::format("'$({}' is not closed", name));
        if (bracketed) text.remove_prefix(1);

        const XmlAttribute* argument = m_arguments.Find(name);
        if (!argument) location.Fail(fmt::format("the template has no parameter '{}'", name));
        return argument->value;
    }

    const XmlNode& m_arguments;
    const std::vector<XmlNode>& m_content;
    std::shared_ptr<const AssetLocation> m_usedAt;
    std::set<std::string> m_slotsSeen;
};

}  // namespace

XmlTemplate::XmlTemplate(XmlNode definition) : m_name(definition.Require("name").value) {
    if (definition.children.size() != 1) definition.Fail("a template holds exactly one object");
    definition.Take("name");
    // Must precede the next line: what remains after name and style is taken as the parameters.
    m_style = definition.Take("style");
    m_parameters.attributes = std::move(definition.attributes);
    m_body = std::move(definition.children.front());
}

XmlNode XmlTemplate::Fill(XmlNode use) const {
    XmlNode arguments = m_parameters;
    for (XmlAttribute& parameter : arguments.attributes) {
        // Taking the argument out of the use leaves only undeclared attributes there, which later
        // override those of the root element.
        if (auto given = use.Take(parameter.name)) parameter = std::move(*given);
    }

    Filler filler(arguments, use);
    XmlNode element = filler.Fill(m_body);
    for (XmlAttribute& attribute : use.attributes) element.Set(std::move(attribute));
    // Runs after the fill, which still reads this content. Leftovers follow the template's own
    // children and keep their slot attribute.
    for (XmlNode& content : use.children) {
        if (!filler.WasPlaced(content)) element.children.push_back(std::move(content));
    }
    return element;
}

}  // namespace Engine
