/*
 * Reads field values that refer to objects, components or handlers among the objects being built.
 * Names are resolved outwards from the object that owns the field: its own subtree, then that of
 * each ancestor, then the other roots of the build. References that name no such object are left
 * to FieldReader, which also reads those of kind Ref. Calls are parsed into dictionaries holding a
 * target, a handler name and, where given, an argument.
 */
#include "engine/assets/ReferenceReader.h"

#include <fmt/format.h>

#include "engine/assets/ObjectAssets.h"
#include "engine/core/Text.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Objects = std::vector<SceneObject*>;

// Null for a root, which ends the upward walks below.
SceneObject* ParentOf(const SceneObject& object) {
    const Handle<Transform>& parent = object.GetTransform()->Parent();
    return parent ? parent->GetSceneObject().Get() : nullptr;
}

/// Leaves out `searched`, whose subtree holds no match.
Objects ChildrenOf(const Objects& parents, const SceneObject* searched = nullptr) {
    Objects children;
    for (const SceneObject* parent : parents) {
        for (const Handle<Transform>& child : parent->GetTransform()->Children()) {
            SceneObject* object = child->GetSceneObject().Get();
            if (object != searched) children.push_back(object);
        }
    }
    return children;
}

/// The shallowest match among these objects and their descendants, but for the subtree of `searched`, which holds none.
SceneObject* FindShallowest(Objects level, FunctionRef<bool(const SceneObject&)> matches, const XmlAttribute& text,
                            const SceneObject* searched = nullptr) {
    // Goes down one level at a time and stops at the first with a match. Two matches on that level
    // are a fault, while one deeper down is never reached and so does not make the name ambiguous.
    for (; !level.empty(); level = ChildrenOf(level, searched)) {
        SceneObject* found = nullptr;
        for (SceneObject* candidate : level) {
            if (!matches(*candidate)) continue;
            if (found) text.Fail(fmt::format("'{}' could mean {} or {}", text.value, found->Path(), candidate->Path()));
            found = candidate;
        }
        if (found) return found;
    }
    return nullptr;
}

// With several components of the type, the first in the object's order is taken.
Handle<Object> ComponentOf(const SceneObject& object, const TypeInfo& type) {
    for (const Ref<Component>& component : object.Components()) {
        if (type.isInstance && type.isInstance(*component)) return component;
    }
    return nullptr;
}

/// Takes what follows `separator` off the end of `text`; none when there is no separator.
std::optional<std::string_view> CutAfter(std::string_view& text, size_t separator) {
    if (separator == text.npos) return std::nullopt;
    // The tail is taken before `text` is shortened. "Door:Lock" cut at 4 returns "Lock" and leaves
    // "Door". Both are views, so the string behind them must outlive them.
    const std::string_view tail = text.substr(separator + 1);
    text = text.substr(0, separator);
    return tail;
}

}  // namespace

SceneObject* ReferenceReader::FindNearest(Matcher matches, const XmlAttribute& text) const {
    // Each scope holds the one below it, which has been searched and holds no match, so it is not searched again.
    const SceneObject* searched = nullptr;
    for (SceneObject* scope = m_object.Get(); scope; scope = ParentOf(*scope)) {
        if (SceneObject* found = FindShallowest({scope}, matches, text, searched)) return found;
        searched = scope;
    }
    // By now `searched` is the topmost ancestor, which may itself be among the roots and is then
    // left out.
    Objects roots;
    for (const Handle<SceneObject>& root : m_roots) {
        if (root.Get() != searched) roots.push_back(root.Get());
    }
    return FindShallowest(roots, matches, text, searched);
}

// Only a first step looks outwards; later ones search below the object reached. "Door/Handle" is
// the nearest Door and then the shallowest Handle in it, whereas "./Door" stays within the object
// itself. Going above a root with ".." gives null.
SceneObject* ReferenceReader::FindObject(std::string_view path, const XmlAttribute& text) const {
    SceneObject* object = m_object.Get();
    bool isFirst = true;
    for (const std::string& step : Split(path, '/')) {
        const auto isNamed = [&step](const SceneObject& candidate) { return candidate.Name() == step; };
        if (step == "..")
            object = ParentOf(*object);
        else if (step != ".")
            object = isFirst ? FindNearest(isNamed, text) : FindShallowest(ChildrenOf({object}), isNamed, text);
        if (!object) return nullptr;
        isFirst = false;
    }
    return object;
}

Value ReferenceReader::ParseReference(const XmlAttribute& text, const FieldType& type) const {
    if (type.kind == FieldType::eKind::Ref) return FieldReader::ParseReference(text, type);

    std::string_view path = text.value;
    // A type after the colon picks a certain component; otherwise FindPart chooses the object or
    // the first component that fits the field.
    const auto typeName = CutAfter(path, path.find(':'));
    SceneObject* object = FindObject(path, text);
    // No object goes by that path, so the text is read as FieldReader would read it.
    if (!object) return FieldReader::ParseReference(text, type);

    const Handle<Object> part = typeName ? ComponentOf(*object, RequireType(*typeName, text.location))
                                         : Handle<Object>(FindPart(*object, {type.target, type.accepts}));
    // A component named by type may still not fit the field, so it is checked as well.
    if (part && type.accepts(*part)) return part;
    // An object can share its name with an asset. If it has no fitting part, the asset is what was
    // meant.
    if (Assets::Exists(text.value)) return FieldReader::ParseReference(text, type);
    text.Fail(fmt::format("{}: '{}' has no {}", text.name, text.value, TypeName(*type.target)));
}

Value ReferenceReader::ParseCalls(const XmlAttribute& text) const {
    List calls;
    for (const std::string& call : Split(text.value, ';')) {
        // Blank pieces are skipped, so a semicolon after the last call does no harm.
        if (!IsBlank(call)) calls.Add(ParseCall(Trim(call), text));
    }
    return calls;
}

Dictionary ReferenceReader::ParseCall(std::string_view call, const XmlAttribute& text) const {
    // The argument is cut off first, so that a colon or dot inside it is not mistaken for a
    // separator. "Door:Lock.Open(1.5)" gives the argument "1.5", the path "Door", the type "Lock"
    // and the handler "Open".
    std::optional<std::string_view> argument = CutAfter(call, call.find('('));
    if (argument && !argument->ends_with(')')) text.Fail(fmt::format("'{}' lacks a closing bracket", text.value));
    if (argument) argument->remove_suffix(1);

    std::string_view objectPath = call;
    if (const auto rest = CutAfter(objectPath, call.find(':')))
        call = *rest;
    else
        objectPath = {};
    std::string_view typeName = call;
    const auto method = CutAfter(typeName, call.rfind('.'));
    // Without a type the handler is one of the scene object itself, as in "Door:Hide", and that
    // form needs the path.
    if (!method && objectPath.empty()) text.Fail(fmt::format("'{}' is not Component.Handler", text.value));
    const std::string_view handlerName = method.value_or(call);

    const Handle<Object> target = FindCallTarget(objectPath, method ? typeName : "", text);
    const TypeInfo& type = *TypeInfo::Of(*target);
    const HandlerInfo* handler = type.FindHandler(handlerName);
    if (!handler) text.Fail(fmt::format("{} has no handler '{}'", type.ShortName(), handlerName));

    const Dictionary parsed{{"target", target}, {"handler", handlerName}};
    // Empty brackets count as no argument. Otherwise the text is read as the type of the handler's
    // first parameter.
    if (argument && !argument->empty()) {
        if (handler->parameters.empty()) text.Fail(fmt::format("{} takes no argument", handlerName));
        parsed.Set("argument",
                   Parse(XmlAttribute{text.name, std::string(*argument), text.location}, *handler->parameters.front()));
    }
    return parsed;
}

Handle<Object> ReferenceReader::FindCallTarget(std::string_view objectPath, std::string_view typeName,
                                               const XmlAttribute& text) const {
    SceneObject* object = objectPath.empty() ? m_object.Get() : FindObject(objectPath, text);
    if (!object) text.Fail(fmt::format("{}: there is no object '{}'", text.name, objectPath));
    if (typeName.empty()) return object;

    const TypeInfo& type = RequireType(typeName, text.location);
    const auto hasType = [&type](const SceneObject& candidate) {
        return static_cast<bool>(ComponentOf(candidate, type));
    };
    // With no path, the object and its ancestors are asked first, so a component further up is
    // preferred to one among the descendants. With a path, that very object must have the
    // component.
    if (objectPath.empty()) {
        while (object && !hasType(*object)) object = ParentOf(*object);
        if (!object) object = FindNearest(hasType, text);
    }
    if (!object || !hasType(*object)) text.Fail(fmt::format("{}: found no {} to call", text.name, typeName));
    return ComponentOf(*object, type);
}

}  // namespace Engine
