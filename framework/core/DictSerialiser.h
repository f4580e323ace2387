#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Value.h"

namespace Engine {
struct Curve;
}

namespace KW {

class BitField;
class DictSerialiser;

/// A class or struct with a `Serialise(DictSerialiser&)`. It needs no base class.
template <class T>
concept Serialisable = requires(T& record, DictSerialiser& serialiser) { record.Serialise(serialiser); };

/// Moves fields to or from a JSON tree. A class names each field once, and that one routine both reads and writes:
///
///     void Offer::Serialise(KW::DictSerialiser& s) {
///         s.Serialise("id", m_id);
///         s.Serialise("rewards", m_rewards);
///     }
///
/// Reading leaves a field alone when its key is missing, and throws Engine::ConversionError for a value that does not
/// convert.
class DictSerialiser {
public:
    /// For code that serialises objects without knowing their class.
    class SimpleSerializable {
    public:
        virtual void Serialise(DictSerialiser& serialiser) = 0;

    protected:
        ~SimpleSerializable() = default;
    };

    using SerialiseDelegate = Engine::FunctionRef<void(DictSerialiser&)>;

    bool IsWriting() const { return m_writing; }
    bool IsReading() const { return !m_writing; }

    void Serialise(std::string_view id, bool& field);
    void Serialise(std::string_view id, int& field);
    void Serialise(std::string_view id, unsigned& field);
    /// Written as text, which any JSON reader keeps exact. Inside a collection it stays a number.
    void Serialise(std::string_view id, std::int64_t& field);
    void Serialise(std::string_view id, float& field);
    void Serialise(std::string_view id, double& field);
    /// Null reads as empty; so does anything else but text, with an assertion.
    void Serialise(std::string_view id, std::string& field);
    /// The same, where absent text differs from empty text. Absent text is written as empty.
    void Serialise(std::string_view id, std::optional<std::string>& field);
    void Serialise(std::string_view id, Engine::Color& field);
    void Serialise(std::string_view id, Engine::Vector2& field);
    void Serialise(std::string_view id, Engine::Vector3& field);
    void Serialise(std::string_view id, Engine::Quaternion& field);
    void Serialise(std::string_view id, BitField& field);
    void Serialise(std::string_view id, Engine::Curve& field, bool isLinear);
    /// Raw data: a value or list is shared with the tree, a dictionary's entries are copied.
    void Serialise(std::string_view id, Engine::Value& field);
    void Serialise(std::string_view id, Engine::List& field);
    void Serialise(std::string_view id, Engine::Dictionary& field);
    /// A nested object whose fields are named by a lambda.
    void Serialise(std::string_view id, SerialiseDelegate serialiseFunc);

    /// Everything else:
    /// - a named enum, by name. A name that does not parse is logged, and keeps the old value;
    /// - a Serialisable record, or a Ref to one that already exists;
    /// - a vector or map, of any of these or of one another. It is emptied and refilled; Refs in it are made anew.
    ///   A map's keys may be text, numbers or enums;
    /// - an optional, which is filled when its key is there, emptied by null, and left out when empty.
    template <class T>
        requires(!std::is_invocable_v<T&, DictSerialiser&>)
    void Serialise(std::string_view id, T& field);

    template <Engine::NamedEnum E>
    void SerialiseEnum(std::string_view id, E& field, bool throwParsingErrors = true) {
        field = static_cast<E>(SerialiseEnum(id, Engine::EnumInfoOf<E>(), static_cast<int>(field), throwParsingErrors));
    }

    /// A vector in which null stands for an empty Ref, rather than for a record with its defaults.
    template <class T>
    void SerialiseArray(std::string_view id, std::vector<Engine::Ref<T>>& array);
    /// A vector or map with converters of your own: `read` makes an element of a Value, and `write` the reverse.
    template <class T, class Read, class Write>
    void SerialiseList(std::string_view id, std::vector<T>& list, Read read, Write write);
    template <class Map, class Read, class Write>
    void SerialiseHashtable(std::string_view id, Map& map, Read read, Write write);

    /// A vector of records or Refs, stored as an object keyed by the text that each writes under `itemIdVariable`.
    template <class T>
    void SerialiseAsDict(std::string_view id, std::string_view itemIdVariable, std::vector<T>& list);
    /// The same with the id outside the item's own fields. `setId(item, id)` runs before the item is read.
    template <class T, class GetId, class SetId>
    void SerialiseAsDict(std::string_view id, std::vector<T>& list, GetId getId, SetId setId);

    /// One element of a collection, from or to its tree. A record read from anything but an object has its defaults.
    template <class T>
    static T GenericRead(const Engine::Value& data);
    template <class T>
    static Engine::Value GenericWrite(const T& element);
    /// GenericRead for free-form data, where null is not a number.
    template <class T>
    static T ConvertType(const Engine::Value& data);

    /// Enters the object under `id`: a new one when writing, and an empty one when there is none to read. Returns
    /// whether the key is there; Pop must follow either way.
    bool Push(std::string_view id);
    void Pop();
    /// The object that the serialiser stands in, itself and not a copy.
    Engine::Dictionary GetHashtable() const { return Current(); }
    Engine::Dictionary GetHashtable(std::string_view id);

    /// A key that holds null counts as present.
    bool HasKey(std::string_view id) const;
    /// Null when the key is absent.
    Engine::Value GetValue(std::string_view id) const;

protected:
    DictSerialiser(Engine::Dictionary root, bool writing);

    static Engine::Dictionary DictionaryOrEmpty(const Engine::Value& data);
    const Engine::Dictionary& Current() const;
    /// Reports an assertion and throws unless there is a list under `id`.
    Engine::List ListAt(std::string_view id) const;
    void RunInside(const Engine::Dictionary& dictionary, SerialiseDelegate serialiseFunc);

    std::vector<Engine::Dictionary> m_stack;  ///< The root first.

private:
    template <class T>
    static constexpr bool IsMap = requires { typename T::mapped_type; };
    template <class T>
    static constexpr bool IsComponents = std::is_same_v<T, Engine::Color> || std::is_same_v<T, Engine::Vector2> ||
                                         std::is_same_v<T, Engine::Vector3> || std::is_same_v<T, Engine::Quaternion>;

    template <class T>
    static T NewRecord();
    template <class T>
    static auto& RecordOf(T& recordOrRef);
    template <class Map, class Read>
    static void ReadEntries(const Engine::Dictionary& entries, Map& map, Read read);
    template <class Map, class Write>
    static Engine::Dictionary WriteEntries(const Map& map, Write write);
    template <class T, class Write>
    static Engine::List WriteItems(const std::vector<T>& list, Write write);

    static void ReadRecord(const Engine::Value& data, SerialiseDelegate serialiseFunc);
    static Engine::Value WriteRecord(SerialiseDelegate serialiseFunc);
    static void RequireScalar(const Engine::Value& data);
    static void RequireNotNull(const Engine::Value& data);
    static Engine::Value FirstComponents(const Engine::Value& data, int count);
    static Engine::Value ComponentsOf(const Engine::Value& vector);

    template <class T>
    void SerialisePlain(std::string_view id, T& field);
    int SerialiseEnum(std::string_view id, const Engine::EnumInfo& type, int value, bool throwParsingErrors);
    std::optional<std::string> ReadText(std::string_view id) const;
    void RequireRoot() const;
    void WriteKeyedById(std::string_view id, std::string_view itemIdVariable, const Engine::List& items);

    bool m_writing;
};

/// Reads a tree in place, and never changes it. Text that is not a JSON object reads as an empty one.
class DictReader : public DictSerialiser {
public:
    DictReader();
    explicit DictReader(Engine::Dictionary root);
    explicit DictReader(std::string_view json);
    /// Anything but a dictionary reads as an empty one.
    template <std::same_as<Engine::Value> Tree>
    explicit DictReader(const Tree& root) : DictReader(DictionaryOrEmpty(root)) {}

    void Reset(Engine::Dictionary root);
    /// Prints nothing: a reader holds only the caller's tree, which the caller can print itself.
    void DebugPrint() const {}

    /// For a value that has no field: `reader.Read<std::string>("id")`, `reader.Read("count", 1)`.
    template <class T>
    T Read(std::string_view id, T fallback = T()) {
        Serialise(id, fallback);
        return fallback;
    }

    /// Stands in each element of a list in turn. An element that is not an object comes with no reader.
    void IterateArray(std::string_view id, Engine::FunctionRef<void(int index, DictReader* reader)> readDelegate);
    /// Stands in each member of an object in turn. The forms with an `id` return whether that key is there.
    void IterateHashtable(Engine::FunctionRef<void(const std::string& key)> readFunc);
    bool IterateHashtable(std::string_view id, Engine::FunctionRef<void(const std::string& key)> readFunc);
    /// Calls `readFunc(key, value)` with each member converted.
    template <class Key, class Mapped, class ReadFunc>
    void IterateHashtable(ReadFunc readFunc) {
        for (const auto& [key, value] : Current().Copy()) readFunc(ConvertType<Key>(key), ConvertType<Mapped>(value));
    }
    template <class Key, class Mapped, class ReadFunc>
    bool IterateHashtable(std::string_view id, ReadFunc readFunc) {
        const bool present = HasKey(id);
        RunInside(GetHashtable(id), [&](DictSerialiser&) { IterateHashtable<Key, Mapped>(readFunc); });
        return present;
    }
};

/// Builds a tree, or adds to the caller's.
class DictWriter : public DictSerialiser {
public:
    DictWriter();
    explicit DictWriter(Engine::Dictionary root);
    explicit DictWriter(std::string_view json);

    using DictSerialiser::Serialise;
    /// A writer also takes constants and computed values.
    template <class T>
        requires(!std::is_invocable_v<T&, DictSerialiser&>)
    void Serialise(std::string_view id, const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Current().Set(id, std::string_view(value));
        } else {
            DictSerialiser::Serialise(id, const_cast<T&>(value));
        }
    }

    std::string ToJSON() const;
};

}  // namespace KW

#include "framework/core/DictSerialiserTemplates.h"
