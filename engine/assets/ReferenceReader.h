#pragma once

#include <span>

#include "engine/assets/FieldReader.h"

namespace Engine {

class SceneObject;

/// Reads fields for one object of an asset, whose references and events may name the objects around it.
class ReferenceReader : public FieldReader {
public:
    /// Names are looked for no further out than `roots`, which must outlive the reader.
    ReferenceReader(Handle<SceneObject> object, std::span<const Handle<SceneObject>> roots)
        : m_object(std::move(object)), m_roots(roots) {}

protected:
    Value ParseReference(const XmlAttribute& text, const FieldType& type) const override;
    Value ParseCalls(const XmlAttribute& text) const override;

private:
    using Matcher = FunctionRef<bool(const SceneObject&)>;

    SceneObject* FindObject(std::string_view path, const XmlAttribute& text) const;
    SceneObject* FindNearest(Matcher matches, const XmlAttribute& text) const;
    Handle<Object> FindCallTarget(std::string_view objectPath, std::string_view typeName,
                                  const XmlAttribute& text) const;
    Dictionary ParseCall(std::string_view call, const XmlAttribute& text) const;

    Handle<SceneObject> m_object;
    std::span<const Handle<SceneObject>> m_roots;
};

}  // namespace Engine
