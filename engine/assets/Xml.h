#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A fault in an asset. The message begins with the file, and the line when there is one.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where something was written.
struct AssetLocation {
    /// "Frontend/Screens/Hub.xml:12", followed by the places that used the template it is in.
    std::string ToString() const;
    /// Throws an AssetError.
    [[noreturn]] void Fail(std::string_view message) const;

    std::shared_ptr<const std::string> file;
    int line = 0;
    std::shared_ptr<const AssetLocation> usedAt;
};

struct XmlAttribute {
    [[noreturn]] void Fail(std::string_view message) const { location.Fail(message); }

    std::string name;
    std::string value;
    AssetLocation location;
};

/// An element of an XML asset. It is a plain value, so loaders and shorthands can copy one and make their own.
struct XmlNode {
    const XmlAttribute* Find(std::string_view attribute) const;
    std::string Get(std::string_view attribute, std::string_view fallback = {}) const;
    /// Fails when the attribute is missing.
    const XmlAttribute& Require(std::string_view attribute) const;
    /// Fails on any other attribute, so that a misspelt one is not silently ignored.
    void AllowOnly(std::initializer_list<std::string_view> allowed) const;

    /// Puts the attribute last, in place of any of its name.
    XmlNode& Set(XmlAttribute attribute);
    XmlNode& Set(std::string attribute, std::string value);
    /// Removes the attribute and returns it.
    std::optional<XmlAttribute> Take(std::string_view attribute);

    const XmlNode* Child(std::string_view element) const;

    [[noreturn]] void Fail(std::string_view message) const { location.Fail(message); }

    std::string name;
    AssetLocation location;
    std::vector<XmlAttribute> attributes;
    std::vector<XmlNode> children;
    std::string text;  ///< Without the white space around it.
};

/// Returns the root element. Malformed text throws an AssetError that names `file`.
XmlNode ParseXml(std::string_view text, std::string file);

}  // namespace Engine
