#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Xml.h"
#include "engine/core/Type.h"

namespace Engine {

/// What reading an element into a type found, for reading the same element into the same type again: the field that
/// each attribute and child names, and the value of each whose text alone decides what it reads as. Only an element
/// that stays as it is, such as a draft's, may be read with one, and always with the same fields skipped.
class KeptFields {
private:
    friend class FieldReader;

    struct Source {
        std::size_t index;  ///< Among the element's attributes, and then its children.
        const FieldInfo* field;
        std::optional<Value> value;  ///< None when it must be read again, as a reference must.
    };

    const TypeInfo* m_type = nullptr;  ///< Null until an element has been read.
    std::vector<Source> m_sources;
};

/// Sets described fields from XML, in the notations of docs/assets.md. Every fault throws AssetError with its line.
/// A subclass adds what its kind of asset can refer to.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    /// Sets the fields that the element's attributes and children name, except those listed in `skip`.
    void Read(const XmlNode& element, const TypeInfo& type, void* instance,
              std::initializer_list<std::string_view> skip = {}) const;
    /// The same, keeping in `kept` what the next read of this element into this type needs not find again.
    void Read(const XmlNode& element, const TypeInfo& type, void* instance,
              std::initializer_list<std::string_view> skip, KeptFields& kept) const;
    template <class T>
    void Read(const XmlNode& element, T& target, std::initializer_list<std::string_view> skip = {}) const {
        if constexpr (std::is_base_of_v<Object, T>) {
            const TypeInfo* registered = TypeInfo::Of(target);
            Read(element, registered ? *registered : TypeOf<T>(), static_cast<Object*>(&target), skip);
        } else {
            Read(element, TypeOf<T>(), &target, skip);
        }
    }
    /// What Read does with an element that holds only this attribute.
    void Read(const XmlAttribute& attribute, const TypeInfo& type, void* instance) const;
    template <class T>
    void Read(const XmlAttribute& attribute, T& target) const {
        if constexpr (std::is_base_of_v<Object, T>) {
            const TypeInfo* registered = TypeInfo::Of(target);
            Read(attribute, registered ? *registered : TypeOf<T>(), static_cast<Object*>(&target));
        } else {
            Read(attribute, TypeOf<T>(), &target);
        }
    }
    void Set(const XmlAttribute& attribute, const FieldInfo& field, void* instance) const;
    /// The same, keeping in `kept` what the attribute reads as when its text alone decides it, and setting that rather
    /// than reading the text again once it holds one. Only an attribute that stays as it is may be set with one.
    void Set(const XmlAttribute& attribute, const FieldInfo& field, void* instance, std::optional<Value>& kept) const;

    /// Makes the registered type that the element names, which must be a T, and reads its fields.
    template <class T>
    Ref<T> Create(const XmlNode& element, std::initializer_list<std::string_view> skip = {}) const {
        return Create(element, Detail::FieldTypeOf<Ref<T>>(), skip).template As<T>();
    }
    /// The same, keeping in `kept` what the next object made from this element needs not find again.
    template <class T>
    Ref<T> Create(const XmlNode& element, KeptFields& kept) const {
        return Create(element, Detail::FieldTypeOf<Ref<T>>(), {}, &kept).template As<T>();
    }

    virtual Value Parse(const XmlAttribute& text, const FieldType& type) const;
    virtual Value Parse(const XmlNode& element, const FieldType& type) const;

    /// One attribute as any type that a field can have.
    template <class T>
    T As(const XmlAttribute& attribute) const {
        T result{};
        Detail::WriteField(result, Parse(attribute, Detail::FieldTypeOf<T>()));
        return result;
    }
    template <class T>
    T Get(const XmlNode& element, std::string_view attribute, T fallback = {}) const {
        const XmlAttribute* found = element.Find(attribute);
        return found ? As<T>(*found) : fallback;
    }

    /// The field that an asset means by this name, which may lack "m_" and begin in either case; null when none.
    static const FieldInfo* FindField(const TypeInfo& type, std::string_view name);
    /// The registered type of that name. Fails when there is none, or several.
    static const TypeInfo& RequireType(std::string_view name, const AssetLocation& location);

protected:
    /// What a Handle or Ref field refers to: here, an asset.
    virtual Value ParseReference(const XmlAttribute& text, const FieldType& type) const;
    /// The calls of an event field: here a fault, since there is nothing to call.
    virtual Value ParseCalls(const XmlAttribute& text) const;

private:
    Ref<Object> Create(const XmlNode& element, const FieldType& type, std::initializer_list<std::string_view> skip,
                       KeptFields* kept = nullptr) const;
    /// An asset or a described object, written out inside the field that holds it.
    Value ParseInline(const XmlNode& element, const FieldType& type) const;
    Dictionary ParseFields(const XmlNode& element, const TypeInfo& type,
                           std::initializer_list<std::string_view> skip = {}) const;
    /// Each field that the element gives, in its order, with what it reads as.
    std::vector<std::pair<const FieldInfo*, Value>> ParseEachField(const XmlNode& element, const TypeInfo& type,
                                                                   std::initializer_list<std::string_view> skip,
                                                                   KeptFields* kept = nullptr) const;
    /// What reads as something else each time, of what ParseEachField found before: the value of each source that
    /// keeps none, in their order, with the names of all checked.
    std::vector<Value> ReadAgain(const XmlNode& element, const KeptFields& kept) const;
};

/// Checks the texts of the fields described with `.Names(what)` as they are read. Define one at file scope:
/// `const NameValidator g_sounds("sound", &IsSound);`. Empty text is not checked, nor a kind that has no validator.
struct NameValidator {
    NameValidator(std::string what, std::function<bool(const std::string&)> exists);

    /// Fails when the attribute's value names no such thing.
    static void Check(std::string_view what, const XmlAttribute& name);
};

}  // namespace Engine
