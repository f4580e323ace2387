#pragma once

#include <vector>

#include "engine/assets/Xml.h"

namespace Engine {

/// A <Template>: an object element with parameters and slots, which a use fills in.
class XmlTemplate {
public:
    explicit XmlTemplate(XmlNode definition);

    const std::string& Name() const { return m_name; }
    /// The styles that every use starts from; null when it has none.
    const XmlAttribute* Style() const { return m_style ? &*m_style : nullptr; }

    /// The template's element for one use, whose children must all be objects. The attributes that are not parameters
    /// and the children that find no slot are handed on to that element.
    XmlNode Fill(XmlNode use) const;

private:
    std::string m_name;
    std::optional<XmlAttribute> m_style;
    XmlNode m_parameters;
    XmlNode m_body;
};

}  // namespace Engine
