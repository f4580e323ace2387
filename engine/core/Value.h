#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Value;

/// Thrown when a Value cannot be read as the kind that was asked for.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A list of values, shared by reference: a copy is the same list.
class List {
public:
    List();
    List(std::initializer_list<Value> items);
    explicit List(std::vector<Value> items);

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    /// Throws for an index out of range.
    Value& At(int index) const;
    void Add(Value value) const;
    std::vector<Value>& Items() const { return *m_items; }

    Value* begin() const;
    Value* end() const;
    /// Whether both are the same list. Value's == compares contents.
    bool IsSameAs(const List& other) const { return m_items == other.m_items; }
    /// Whether a copy of this list is held anywhere else. With none, nothing else can see or change it.
    bool HasOtherHolders() const { return m_items.use_count() > 1; }

private:
    std::shared_ptr<std::vector<Value>> m_items;
};

/// Values by text key in order of insertion, shared by reference: a copy is the same dictionary.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    bool Has(std::string_view key) const;
    /// Null when the key is absent. Good until the dictionary changes.
    const Value* Find(std::string_view key) const;
    /// A null value when the key is absent.
    const Value& Get(std::string_view key) const;
    /// Throws when the key is absent.
    const Value& At(std::string_view key) const;
    /// An existing key keeps its place.
    void Set(std::string_view key, Value value) const;
    bool Remove(std::string_view key) const;
    void Clear() const;
    void Reserve(int count) const;
    /// A new dictionary with the same entries; nested lists and dictionaries stay shared.
    Dictionary Copy() const;

    const Entry* begin() const;
    const Entry* end() const;
    bool IsSameAs(const Dictionary& other) const { return m_entries == other.m_entries; }
    /// Whether a copy of this dictionary is held anywhere else. With none, nothing else can see or change it.
    bool HasOtherHolders() const { return m_entries.use_count() > 1; }

private:
    struct Entries;
    std::shared_ptr<Entries> m_entries;
};

/// A record without identity, wrapped so that a Value can carry it.
template <class T>
struct Boxed : Object {
    explicit Boxed(T value) : record(std::move(value)) {}
    T record;
};

template <class T>
inline constexpr bool IsVector = false;
template <class T>
inline constexpr bool IsVector<std::vector<T>> = true;
template <class T>
inline constexpr bool IsOptional = false;
template <class T>
inline constexpr bool IsOptional<std::optional<T>> = true;

/// The one dynamic value, for JSON trees and UI data alike.
class Value {
public:
    enum class eKind : std::uint8_t {
        Null,
        Bool,
        Byte,
        Int,
        UInt,
        Long,
        Float,
        Double,
        Text,
        List,
        Dictionary,
        Enum,
        Vector2,
        Vector3,
        Vector4,
        Quaternion,
        Color,
        Rect,
        Ref,
        Handle,
    };

    Value() {}
    Value(std::nullptr_t) {}
    template <std::same_as<bool> Bool>
    Value(Bool value) : m_kind(eKind::Bool), m_integer(value) {}
    Value(std::uint8_t value) : m_kind(eKind::Byte), m_integer(value) {}
    Value(int value) : m_kind(eKind::Int), m_integer(value) {}
    Value(unsigned value) : m_kind(eKind::UInt), m_integer(value) {}
    Value(std::int64_t value) : m_kind(eKind::Long), m_integer(value) {}
    Value(std::size_t value) : m_kind(eKind::Long), m_integer(static_cast<std::int64_t>(value)) {}
    Value(float value) : m_kind(eKind::Float), m_real(value) {}
    Value(double value) : m_kind(eKind::Double), m_real(value) {}
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text);
    Value(List list);
    Value(Dictionary dictionary);
    Value(Vector2 vector);
    Value(Vector3 vector);
    Value(Vector4 vector);
    Value(const Quaternion& rotation);
    Value(const Color& color);
    Value(const Rect& rect);
    Value(const EnumInfo& type, int value);
    template <NamedEnum E>
    Value(E value) : Value(EnumInfoOf<E>(), static_cast<int>(value)) {}
    /// An empty Ref or Handle gives a null value.
    Value(Ref<Object> object);
    Value(Handle<Object> object);
    template <class T>
    Value(const Ref<T>& object) : Value(Ref<Object>(object ? object.Token()->object : nullptr)) {}
    template <class T>
    Value(const Handle<T>& object) : Value(Handle<Object>(object ? object.Token()->object : nullptr)) {}
    template <class T>
    Value(const std::optional<T>& value) : Value(value ? From(*value) : Value()) {}
    /// A new list of the items.
    template <class T>
    Value(const std::vector<T>& items) : Value(List()) {
        for (const T& item : items) m_list.Add(From(item));
    }

    /// Like the constructors, but also takes a plain enum, as its number, and any record, which it boxes.
    template <class T>
    static Value From(const T& value) {
        if constexpr (std::is_constructible_v<Value, const T&>) {
            return Value(value);
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<int>(value);
        } else {
            return Make<Boxed<T>>(value);
        }
    }

    Value(const Value& other);
    Value(Value&& other) noexcept : m_kind(other.m_kind) {
        if (!OwnsMember(m_kind)) {
            std::memcpy(static_cast<void*>(&m_vector), &other.m_vector, sizeof(m_vector));
        } else {
            TakeMember(other);
        }
        other.m_kind = eKind::Null;
    }
    Value& operator=(Value other) noexcept;
    ~Value() {
        if (OwnsMember(m_kind)) DestroyMember();
    }

    eKind Kind() const { return m_kind; }
    /// A handle to a destroyed object counts as null.
    bool IsNull() const;
    bool IsBool() const { return m_kind == eKind::Bool; }
    bool IsInteger() const { return m_kind >= eKind::Byte && m_kind <= eKind::Long; }
    bool IsNumber() const { return m_kind >= eKind::Byte && m_kind <= eKind::Double; }
    bool IsText() const { return m_kind == eKind::Text; }
    bool IsList() const { return m_kind == eKind::List; }
    bool IsDictionary() const { return m_kind == eKind::Dictionary; }
    bool IsEnum() const { return m_kind == eKind::Enum; }
    bool IsObject() const { return m_kind == eKind::Ref || m_kind == eKind::Handle; }

    // These ask for exactly their kind, and throw ConversionError for any other.
    const std::string& AsText() const {
        if (!IsText()) ThrowNot("text");
        return m_text;
    }
    const List& AsList() const;
    const Dictionary& AsDictionary() const;
    const EnumInfo& EnumType() const;

    // Null gives zero, floats round halves to even, enums give their number, and text is parsed whatever the
    // locale. Anything else, or a number out of range, throws ConversionError.
    bool ToBool() const;
    int ToInt() const;
    unsigned ToUInt() const;
    std::int64_t ToLong() const { return IsBool() || IsInteger() ? m_integer : ConvertToLong(); }
    float ToFloat() const;
    double ToDouble() const;
    /// Empty for null, "True" or "False", a number in its shortest form, an enum's name. Never throws.
    std::string ToString() const;
    /// From an enum, a number or a name.
    int ToEnum(const EnumInfo& type) const;
    /// The components of a vector, rotation (x, y, z, w), colour or rectangle, or of a list of numbers; padded with 0.
    Vector4 ToVector4() const;
    /// 2, 3 or 4 for a vector, rotation, colour or rectangle; otherwise 0.
    int ComponentCount() const;

    /// The object, if this holds one of that class or interface; otherwise empty.
    template <class T>
    Ref<T> AsRef() const {
        return dynamic_cast<T*>(HeldObject());
    }
    template <class T>
    Handle<T> AsHandle() const {
        return dynamic_cast<T*>(HeldObject());
    }
    /// The record, if this holds a boxed one of that type; otherwise null.
    template <class T>
    T* Unbox() const {
        auto* box = dynamic_cast<Boxed<T>*>(HeldObject());
        return box ? &box->record : nullptr;
    }

    /// The inverse of From, by the conversions above.
    template <class T>
    T To() const;

    /// A copy that shares no list or dictionary with this one.
    Value DeepCopy() const;
    /// Numbers compare by value across kinds, lists and dictionaries by content, objects by identity.
    bool operator==(const Value& other) const;

private:
    struct EnumValue {
        const EnumInfo* type;
        int value;
    };

    /// Calls `visit` with a pointer to the member of the union that is in use, if any.
    template <class Visitor>
    void VisitMember(Visitor visit) const;
    /// Whether the member in use has a destructor of its own; all others fit in `m_vector` and are copied as bytes.
    static constexpr bool OwnsMember(eKind kind) {
        constexpr std::uint32_t kOwning = 1u << static_cast<int>(eKind::Text) | 1u << static_cast<int>(eKind::List) |
                                          1u << static_cast<int>(eKind::Dictionary) |
                                          1u << static_cast<int>(eKind::Ref) | 1u << static_cast<int>(eKind::Handle);
        return (kOwning >> static_cast<int>(kind) & 1) != 0;
    }
    /// Moves `other`'s member, of the kind already set here, into this value and destroys it there.
    void TakeMember(Value& other) noexcept;
    void DestroyMember() noexcept;
    /// Moves `other` into this null value, and leaves it null.
    void Take(Value& other) noexcept;
    Object* HeldObject() const;
    /// ToLong for all but booleans and whole numbers.
    std::int64_t ConvertToLong() const;
    [[noreturn]] void ThrowNot(std::string_view wanted) const;

    eKind m_kind = eKind::Null;
    union {
        std::int64_t m_integer;
        double m_real;
        EnumValue m_enum;
        Vector4 m_vector;
        std::string m_text;
        List m_list;
        Dictionary m_dictionary;
        Ref<Object> m_ref;
        Handle<Object> m_handle;
    };
};

inline int List::Count() const { return static_cast<int>(m_items->size()); }
inline Value* List::begin() const { return m_items->data(); }
inline Value* List::end() const { return m_items->data() + m_items->size(); }

/// How a failing test shows a value.
void PrintTo(const Value& value, std::ostream* out);

template <class T>
T Value::To() const {
    if constexpr (std::is_same_v<T, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ToBool();
    } else if constexpr (std::is_same_v<T, int>) {
        return ToInt();
    } else if constexpr (std::is_same_v<T, unsigned>) {
        return ToUInt();
    } else if constexpr (std::is_integral_v<T>) {
        const std::int64_t number = ToLong();
        if (!std::in_range<T>(number)) ThrowNot("a number in range");
        return static_cast<T>(number);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ToDouble());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToString();
    } else if constexpr (NamedEnum<T>) {
        return static_cast<T>(ToEnum(EnumInfoOf<T>()));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ToInt());
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>) {
        return T(ToVector4());
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        const Vector4 v = ToVector4();
        return T(v.w, v.x, v.y, v.z);
    } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Rect>) {
        const Vector4 v = ToVector4();
        return T{v.x, v.y, v.z, v.w};
    } else if constexpr (std::is_same_v<T, List>) {
        return AsList();
    } else if constexpr (std::is_same_v<T, Dictionary>) {
        return AsDictionary();
    } else if constexpr (IsRef<T>) {
        return AsRef<typename T::Target>();
    } else if constexpr (IsHandle<T>) {
        return AsHandle<typename T::Target>();
    } else if constexpr (IsOptional<T>) {
        return IsNull() ? T() : T(To<typename T::value_type>());
    } else if constexpr (IsVector<T>) {
        T items;
        if (IsNull()) return items;
        for (const Value& item : AsList()) items.push_back(item.To<typename T::value_type>());
        return items;
    } else {
        const T* record = Unbox<T>();
        if (!record) ThrowNot(TypeName(typeid(T)));
        return *record;
    }
}

}  // namespace Engine
