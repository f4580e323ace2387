/*
 * Turns XML text into a tree of XmlNode values and offers the look-ups and edits that loaders make
 * on it. A Parser lives for one ParseXml call: pugixml parses a private copy of the text, and
 * Convert copies names and values out, so the result does not depend on that buffer. Errors go
 * through AssetLocation::Fail, which puts the place before the message.
 */
#include "engine/assets/Xml.h"

#include <fmt/format.h>
#include <algorithm>
#include <pugixml.hpp>

namespace Engine {
namespace {

// Bounds the recursion of Convert, and so its use of the stack. The root has depth 0, so 201
// levels pass.
constexpr int kMaxDepth = 200;

/// Parses in place, so that the address of a name tells its line.
class Parser {
public:
    Parser(std::string_view text, std::string file)
        : m_buffer(text), m_file(std::make_shared<const std::string>(std::move(file))) {
        // The offsets come out in ascending order, which the binary search in At needs.
        for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n', end + 1)) m_lineEnds.push_back(end);
    }

    XmlNode Parse() {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer_inplace(
            m_buffer.data(), m_buffer.size(), pugi::parse_default | pugi::parse_trim_pcdata, pugi::encoding_utf8);
        // Text without any element fails here as well, so there is a root below.
        if (!result) At(m_buffer.data() + result.offset).Fail(result.description());
        const pugi::xml_node root = document.document_element();
        if (root.next_sibling().type() == pugi::node_element)
            At(root.next_sibling().name()).Fail("a file has only one root element");
        return Convert(root, 0);
    }

private:
    AssetLocation At(const char* position) const {
        const auto end = std::ranges::lower_bound(m_lineEnds, static_cast<size_t>(position - m_buffer.data()));
        return {m_file, static_cast<int>(end - m_lineEnds.begin()) + 1};
    }

    XmlNode Convert(pugi::xml_node element, int depth) const {
        XmlNode node{element.name(), At(element.name())};
        if (depth > kMaxDepth) node.Fail("elements are nested too deeply");
        for (const pugi::xml_attribute attribute : element.attributes()) {
            const AssetLocation location = At(attribute.name());
            // pugixml accepts a repeated attribute, but Find would see only the first.
            if (node.Find(attribute.name())) location.Fail(fmt::format("'{}' is given twice", attribute.name()));
            node.attributes.push_back({attribute.name(), attribute.value(), location});
        }
        // Text on both sides of a child element is joined with nothing between, so "one" and "two"
        // around an element become "onetwo".
        for (const pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_element)
                node.children.push_back(Convert(child, depth + 1));
            else
                node.text += child.value();
        }
        return node;
    }

    std::string m_buffer;
    std::shared_ptr<const std::string> m_file;
    std::vector<size_t> m_lineEnds;
};

}  // namespace

std::string AssetLocation::ToString() const {
    const std::string place = fmt::format("{}:{}", file ? *file : "?", line);
    return usedAt ? fmt::format("{}, used at {}", place, usedAt->ToString()) : place;
}

void AssetLocation::Fail(std::string_view message) const {
    throw AssetError(fmt::format("{}: {}", ToString(), message));
}

// The pointer leads into the vector, so a later Set or Take can leave it dangling or on another
// attribute.
const XmlAttribute* XmlNode::Find(std::string_view attribute) const {
    const auto found = std::ranges::find(attributes, attribute, &XmlAttribute::name);
    return found == attributes.end() ? nullptr : &*found;
}

std::string XmlNode::Get(std::string_view attribute, std::string_view fallback) const {
    const XmlAttribute* found = Find(attribute);
    return found ? found->value : std::string(fallback);
}

const XmlAttribute& XmlNode::Require(std::string_view attribute) const {
    const XmlAttribute* found = Find(attribute);
    if (!found) Fail(fmt::format("<{}> needs '{}'", name, attribute));
    return *found;
}

void XmlNode::AllowOnly(std::initializer_list<std::string_view> allowed) const {
    for (const XmlAttribute& attribute : attributes) {
        if (std::ranges::find(allowed, attribute.name) == allowed.end())
            attribute.Fail(fmt::format("<{}> has no attribute '{}'", name, attribute.name));
    }
}

XmlNode& XmlNode::Set(XmlAttribute attribute) {
    // Expanding an asset sets attributes by the thousand: one of that name already there moves to the end in place.
    const auto found = std::ranges::find(attributes, attribute.name, &XmlAttribute::name);
    if (found == attributes.end()) {
        attributes.push_back(std::move(attribute));
    } else {
        // Setting b on a, b, c gives a, c, b, without the reallocation that push_back could cause.
        std::rotate(found, found + 1, attributes.end());
        attributes.back() = std::move(attribute);
    }
    return *this;
}

// A value made by code has no place of its own, so errors about it point at the element.
XmlNode& XmlNode::Set(std::string attribute, std::string value) {
    return Set({std::move(attribute), std::move(value), location});
}

std::optional<XmlAttribute> XmlNode::Take(std::string_view attribute) {
    const auto found = std::ranges::find(attributes, attribute, &XmlAttribute::name);
    if (found == attributes.end()) return std::nullopt;
    // Moved out first, because erase overwrites its place with the attributes that follow.
    XmlAttribute taken = std::move(*found);
    attributes.erase(found);
    return taken;
}

const XmlNode* XmlNode::Child(std::string_view element) const {
    const auto found = std::ranges::find(children, element, &XmlNode::name);
    return found == children.end() ? nullptr : &*found;
}

XmlNode ParseXml(std::string_view text, std::string file) { return Parser(text, std::move(file)).Parse(); }

}  // namespace Engine
