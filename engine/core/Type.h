#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Value.h"

/// Lets assets name a type. Write it once, in the type's .cpp file: `ENGINE_REGISTER(CrateTimerWidget);`.
#define ENGINE_REGISTER(...) ENGINE_REGISTER_AT(__COUNTER__, __VA_ARGS__)
#define ENGINE_REGISTER_AT(counter, ...) ENGINE_REGISTER_AS(counter, __VA_ARGS__)
#define ENGINE_REGISTER_AS(counter, ...) \
    static const ::Engine::TypeRegistration g_registration##counter(typeid(__VA_ARGS__), &::Engine::TypeOf<__VA_ARGS__>)

namespace Engine {

class TypeInfo;
template <class T>
class Type;
template <class T>
const TypeInfo& TypeOf();

/// What a described field holds, and so which Value it is read and written as.
struct FieldType {
    enum class eKind {
        Any,
        Bool,
        Integer,
        Real,
        Text,
        Enum,
        Vector2,
        Vector3,
        Vector4,
        Quaternion,
        Color,
        Rect,
        Curve,     ///< Boxed.
        Gradient,  ///< Boxed.
        Handle,    ///< Another object or component of the same asset, or a template.
        Ref,       ///< An asset, or a described object that the field owns.
        List,      ///< A List of `element`.
        Record,    ///< A Dictionary of the fields of `record`; those left out keep their defaults.
        Event,     ///< A List of calls: dictionaries of "target", "handler" and, if fixed, "argument". Setting adds.
        Opaque,    ///< Any other type, boxed.
    };

    eKind kind = eKind::Opaque;
    const EnumInfo* enumeration = nullptr;
    const FieldType* element = nullptr;
    const TypeInfo& (*record)() = nullptr;
    const std::type_info* target = nullptr;    ///< For Handle and Ref, what is referred to; for Opaque, the type.
    bool (*accepts)(const Object&) = nullptr;  ///< For Handle and Ref: whether the object is a `target`.
};

/// An authored field. `instance` is the Object* of an object, or the address of a record.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<Value(void* instance)> get;
    std::function<void(void* instance, const Value&)> set;
    /// What a text names, such as "sound" or "screen", so that loading can check it. Usually empty.
    std::string names;
};

/// A method that assets, animation events and messages call by name. Missing arguments take their defaults.
struct HandlerInfo {
    std::string name;
    std::vector<const FieldType*> parameters;
    std::function<void(Object&, std::span<const Value>)> call;
};

/// What a type's Describe said, with that of its bases.
class TypeInfo {
public:
    /// By full name, or by a shorter ending of it that only one type has. Throws when the name is ambiguous.
    static const TypeInfo* Find(std::string_view name);
    /// The registered type of the object; null when its class is not registered.
    static const TypeInfo* Of(const Object& object);
    /// Every registered type, by name. Throws when one is registered twice.
    static std::vector<const TypeInfo*> All();

    const FieldInfo* FindField(std::string_view fieldName) const;
    const HandlerInfo* FindHandler(std::string_view handlerName) const;
    /// Whether this is `other`, or takes over its description.
    bool IsA(const TypeInfo& other) const { return this == &other || (base && base->IsA(other)); }
    /// The name without namespaces.
    std::string_view ShortName() const;

    Dictionary ReadFields(void* instance) const;
    /// Throws for a key that names no field.
    void WriteFields(void* instance, const Dictionary& values) const;

    std::string name;
    const TypeInfo* base = nullptr;
    Ref<Object> (*create)() = nullptr;  ///< Null for records and abstract classes.
    bool (*isInstance)(const Object&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<const TypeInfo& (*)()> requirements;  ///< Components that come with this one.
};

struct TypeRegistration {
    TypeRegistration(const std::type_info& type, const TypeInfo& (*describe)());
};

/// Calls the object's handler of that name. Returns false when it has none.
bool CallHandler(Object& object, std::string_view handler, std::span<const Value> arguments = {});

namespace Detail {

void Inherit(TypeInfo& derived, const TypeInfo& base);
void AddField(TypeInfo& type, FieldInfo field);
void AddHandler(TypeInfo& type, HandlerInfo handler);
void RunAuthoredCall(const Value& call, std::span<const Value> eventArguments);

template <class T>
concept DescribedRecord = !std::is_base_of_v<Object, T> && requires(Type<T>& type) { T::Describe(type); };

template <class T>
T& Instance(void* instance) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T&>(*static_cast<Object*>(instance));
    } else {
        return *static_cast<T*>(instance);
    }
}

template <class T>
bool IsInstance(const Object& object) {
    return dynamic_cast<const T*>(&object) != nullptr;
}

template <class T>
constexpr FieldType::eKind PlainKindOf() {
    using enum FieldType::eKind;
    if (std::is_same_v<T, Value>) return Any;
    if (std::is_same_v<T, bool>) return Bool;
    if (std::is_integral_v<T> || std::is_enum_v<T>) return Integer;
    if (std::is_floating_point_v<T>) return Real;
    if (std::is_same_v<T, std::string>) return Text;
    if (std::is_same_v<T, Engine::Vector2>) return Vector2;
    if (std::is_same_v<T, Engine::Vector3>) return Vector3;
    if (std::is_same_v<T, Engine::Vector4>) return Vector4;
    if (std::is_same_v<T, Engine::Quaternion>) return Quaternion;
    if (std::is_same_v<T, Engine::Color>) return Color;
    if (std::is_same_v<T, Engine::Rect>) return Rect;
    if (std::is_same_v<T, Engine::Curve>) return Curve;
    if (std::is_same_v<T, Engine::Gradient>) return Gradient;
    if (std::is_base_of_v<EventBase, T>) return Event;
    return Opaque;
}

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = []() -> FieldType {
        using eKind = FieldType::eKind;
        if constexpr (NamedEnum<T>) {
            return {.kind = eKind::Enum, .enumeration = &EnumInfoOf<T>()};
        } else if constexpr (IsHandle<T> || IsRef<T>) {
            return {.kind = IsRef<T> ? eKind::Ref : eKind::Handle,
                    .target = &typeid(typename T::Target),
                    .accepts = &IsInstance<typename T::Target>};
        } else if constexpr (IsOptional<T>) {
            return FieldTypeOf<typename T::value_type>();
        } else if constexpr (IsVector<T>) {
            return {.kind = eKind::List, .element = &FieldTypeOf<typename T::value_type>()};
        } else if constexpr (DescribedRecord<T>) {
            return {.kind = eKind::Record, .record = &TypeOf<T>};
        } else {
            return {.kind = PlainKindOf<T>(), .target = &typeid(T)};
        }
    }();
    return type;
}

template <class T>
Value ReadField(const T& field) {
    if constexpr (std::is_base_of_v<EventBase, T>) {
        return field.AuthoredCalls();
    } else if constexpr (DescribedRecord<T>) {
        return TypeOf<T>().ReadFields(const_cast<T*>(&field));
    } else if constexpr (IsOptional<T>) {
        return field ? ReadField(*field) : Value();
    } else if constexpr (IsVector<T>) {
        List items;
        for (const typename T::value_type& item : field) items.Add(ReadField(item));
        return items;
    } else {
        return Value::From(field);
    }
}

/// An event's argument as a handler can take it; null for those that cannot be copied.
template <class T>
Value ArgumentValue(const T& argument) {
    if constexpr (std::is_copy_constructible_v<T> && !std::is_base_of_v<Object, T>) {
        return Value::From(argument);
    } else {
        return {};
    }
}

template <class... Args>
void WriteField(Event<Args...>& event, const Value& calls) {
    for (const Value& call : calls.AsList()) {
        const auto forward = [call](const Args&... args) {
            const std::array<Value, sizeof...(Args)> arguments{ArgumentValue(args)...};
            RunAuthoredCall(call, arguments);
        };
        event.AddAuthored({call.AsDictionary().Get("target").AsHandle<Object>(), forward}, call);
    }
}

template <class T>
void WriteField(T& field, const Value& value) {
    if constexpr (DescribedRecord<T>) {
        TypeOf<T>().WriteFields(&field, value.AsDictionary());
    } else if constexpr (IsOptional<T>) {
        field.reset();
        if (!value.IsNull()) WriteField(field.emplace(), value);
    } else if constexpr (IsVector<T> && !std::is_same_v<T, std::vector<bool>>) {
        const List& items = value.AsList();
        field = T(items.Count());
        for (int i = 0; i < items.Count(); ++i) WriteField(field[i], items.At(i));
    } else {
        field = value.To<T>();
    }
}

template <class Described>
void InheritDescription(TypeInfo& info, void (*)(Type<Described>&)) {
    Inherit(info, TypeOf<Described>());
}

}  // namespace Detail

/// What a class's `static void Describe(Type<Class>&)` fills in: the fields and handlers that assets set and call,
/// and that cloning copies. A class without a Describe of its own has its base's.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : m_info(info) {}

    /// Takes over everything that a base class describes. It comes first.
    template <class Parent>
    Type& Base() {
        static_assert(std::is_base_of_v<Parent, T> && std::is_base_of_v<Object, Parent>);
        Detail::Inherit(m_info, TypeOf<Parent>());
        return *this;
    }

    template <class Member, class Class>
    Type& Field(std::string_view name, Member Class::* member) {
        Detail::AddField(m_info, {std::string(name),
                                  &Detail::FieldTypeOf<Member>(),
                                  [member](void* self) { return Detail::ReadField(Detail::Instance<T>(self).*member); },
                                  [member](void* self, const Value& value) {
                                      Detail::WriteField(Detail::Instance<T>(self).*member, value);
                                  },
                                  {}});
        return *this;
    }

    /// A field behind a getter and a setter, for one whose change must be noticed.
    template <class Getter, class Setter>
    Type& Property(std::string_view name, Getter getter, Setter setter) {
        using Member = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        Detail::AddField(
            m_info, {std::string(name),
                     &Detail::FieldTypeOf<Member>(),
                     [getter](void* self) { return Detail::ReadField(std::invoke(getter, Detail::Instance<T>(self))); },
                     [setter](void* self, const Value& value) {
                         Member field{};
                         Detail::WriteField(field, value);
                         std::invoke(setter, Detail::Instance<T>(self), std::move(field));
                     },
                     {}});
        return *this;
    }

    /// Says what the text of the field just added names, such as "sound" or "screen".
    Type& Names(std::string_view what) {
        m_info.fields.back().names = what;
        return *this;
    }

    template <class Result, class Class, class... Params>
    Type& Handler(std::string_view name, Result (Class::*method)(Params...)) {
        return HandlerTaking<std::remove_cvref_t<Params>...>(name, method, std::index_sequence_for<Params...>());
    }
    template <class Result, class Class, class... Params>
    Type& Handler(std::string_view name, Result (Class::*method)(Params...) const) {
        return HandlerTaking<std::remove_cvref_t<Params>...>(name, method, std::index_sequence_for<Params...>());
    }

    /// Names a component that is added to the object with this one, unless it is already there.
    template <class Required>
    Type& Requires() {
        m_info.requirements.push_back(&TypeOf<Required>);
        return *this;
    }

private:
    template <class... Params, class Method, std::size_t... Index>
    Type& HandlerTaking(std::string_view name, Method method, std::index_sequence<Index...>) {
        const auto call = [method](Object& self, [[maybe_unused]] std::span<const Value> arguments) {
            (static_cast<T&>(self).*
             method)((Index < arguments.size() ? arguments[Index].template To<Params>() : Params())...);
        };
        Detail::AddHandler(m_info, {std::string(name), {&Detail::FieldTypeOf<Params>()...}, call});
        return *this;
    }

    TypeInfo& m_info;
};

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo described = [] {
        TypeInfo info;
        info.name = TypeName(typeid(T));
        if constexpr (std::is_base_of_v<Object, T>) {
            info.isInstance = &Detail::IsInstance<T>;
            if constexpr (std::is_default_constructible_v<T>) info.create = []() -> Ref<Object> { return Make<T>(); };
        }
        if constexpr (requires(Type<T>& type) { T::Describe(type); }) {
            Type<T> type(info);
            T::Describe(type);
        } else if constexpr (requires { &T::Describe; }) {
            Detail::InheritDescription(info, &T::Describe);
        }
        return info;
    }();
    return described;
}

}  // namespace Engine
