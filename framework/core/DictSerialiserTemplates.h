/*
 * Chooses at compile time, from a field's type, how it maps onto the tree. Serialise handles a
 * field under a key, and passes vectors and maps on with a converter for their elements.
 * GenericRead and GenericWrite are those converters: they work without a key and call themselves
 * for nested collections. A type that is to be an element needs a matching branch in both.
 */
#pragma once

// The template bodies of DictSerialiser.h, which includes this file.

#include "framework/core/DictSerialiser.h"

namespace KW {

// The constraint leaves callables to the SerialiseDelegate overload. Without it a named lambda
// would match T& more closely and end at the static_assert.
template <class T>
    requires(!std::is_invocable_v<T&, DictSerialiser&>)
void DictSerialiser::Serialise(std::string_view id, T& field) {
    if constexpr (Engine::NamedEnum<T>) {
        SerialiseEnum(id, field);
    } else if constexpr (Serialisable<T> || Engine::IsRef<T>) {
        // The record is filled in place, so its fields without a key keep their values. A Ref must
        // not be empty here, since RecordOf dereferences it.
        Serialise(id, [&field](DictSerialiser& inner) { RecordOf(field).Serialise(inner); });
    } else if constexpr (Engine::IsVector<T>) {
        SerialiseList(id, field, GenericRead<typename T::value_type>, GenericWrite<typename T::value_type>);
    } else if constexpr (IsMap<T>) {
        using Mapped = typename T::mapped_type;
        constexpr bool keyedByText = std::is_same_v<typename T::key_type, std::string>;
        // With text keys a null element goes to the plain conversion, while with other keys
        // ConvertType refuses null for a number. Both are pointers to functions of one type, which
        // the conditional needs.
        SerialiseHashtable(id, field, keyedByText ? GenericRead<Mapped> : ConvertType<Mapped>, GenericWrite<Mapped>);
    } else if constexpr (Engine::IsOptional<T>) {
        if (IsReading() && HasKey(id)) {
            if (GetValue(id).IsNull()) return field.reset();
            // An empty optional needs a value for the call below to fill, while an existing one is
            // updated in place. A missing key skips this block, so reading does not create a value
            // for it.
            if (!field) field.emplace(NewRecord<typename T::value_type>());
        }
        if (field) Serialise(id, *field);
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated and not
        // whenever the header is included.
        static_assert(sizeof(T) == 0,
                      "Not a serialisable field: it is const, or lacks a public Serialise or ENGINE_ENUM");
    }
}

template <class T>
void DictSerialiser::SerialiseArray(std::string_view id, std::vector<Engine::Ref<T>>& array) {
    using Element = Engine::Ref<T>;
    // Both nulls are caught before the generic converters: GenericRead would make a default
    // record, and GenericWrite would dereference the empty Ref.
    SerialiseList(
        id, array, [](const Engine::Value& data) { return data.IsNull() ? Element() : GenericRead<Element>(data); },
        [](const Element& element) { return element ? GenericWrite(element) : Engine::Value(); });
}

template <class T, class Read, class Write>
void DictSerialiser::SerialiseList(std::string_view id, std::vector<T>& list, Read read, Write write) {
    if (IsWriting()) return Current().Set(id, WriteItems(list, write));
    if (!HasKey(id)) return;
    // The list is emptied before ListAt checks the value, so the list is already empty when that
    // throws. If a later element fails, the ones before it remain.
    list.clear();
    for (const Engine::Value& item : ListAt(id)) list.push_back(read(item));
}

template <class Map, class Read, class Write>
void DictSerialiser::SerialiseHashtable(std::string_view id, Map& map, Read read, Write write) {
    if (IsWriting()) return Current().Set(id, WriteEntries(map, write));
    // A value that is not an object arrives as an empty dictionary, so it empties the map without
    // an error.
    if (HasKey(id)) ReadEntries(GetHashtable(id), map, read);
}

template <class T>
void DictSerialiser::SerialiseAsDict(std::string_view id, std::string_view itemIdVariable, std::vector<T>& list) {
    if (IsWriting()) return WriteKeyedById(id, itemIdVariable, WriteItems(list, GenericWrite<T>));
    if (!HasKey(id)) return;
    list.clear();
    // The entry's key is not used: each item reads its id from its own fields.
    for (const Engine::Dictionary::Entry& entry : GetHashtable(id)) list.push_back(GenericRead<T>(entry.second));
}

template <class T, class GetId, class SetId>
void DictSerialiser::SerialiseAsDict(std::string_view id, std::vector<T>& list, GetId getId, SetId setId) {
    if (IsWriting()) {
        const Engine::Dictionary items = GetHashtable(id);
        // No check for repeated ids is made here, unlike in WriteKeyedById, so `getId` must give
        // each item its own key.
        for (T& item : list) items.Set(getId(item), GenericWrite(item));
    } else if (HasKey(id)) {
        list.clear();
        for (const auto& [key, data] : GetHashtable(id)) {
            T item = NewRecord<T>();
            setId(item, key);
            // The item's own fields are read last, so a Serialise that also reads the id overrides
            // what `setId` stored.
            ReadRecord(data, [&item](DictSerialiser& reader) { RecordOf(item).Serialise(reader); });
            list.push_back(std::move(item));
        }
    }
}

template <class T>
T DictSerialiser::GenericRead(const Engine::Value& data) {
    if constexpr (Serialisable<T> || Engine::IsRef<T>) {
        T record = NewRecord<T>();
        ReadRecord(data, [&record](DictSerialiser& reader) { RecordOf(record).Serialise(reader); });
        return record;
    } else if constexpr (Engine::IsOptional<T>) {
        // Read as a vector of optional ints, [1, null] gives 1 and an empty optional.
        return data.IsNull() ? T() : T(GenericRead<typename T::value_type>(data));
    } else if constexpr (Engine::IsVector<T>) {
        T list;
        for (const Engine::Value& item : data.AsList()) list.push_back(GenericRead<typename T::value_type>(item));
        return list;
    } else if constexpr (IsMap<T>) {
        T map;
        ReadEntries(DictionaryOrEmpty(data), map, GenericRead<typename T::mapped_type>);
        return map;
    } else if constexpr (std::is_same_v<T, Engine::Dictionary>) {
        return DictionaryOrEmpty(data);
    } else if constexpr (std::is_same_v<T, Engine::Value> || std::is_same_v<T, Engine::List>) {
        return data.To<T>();
    } else if constexpr (IsComponents<T>) {
        // The size gives the count, as these types hold nothing but floats: a Vector3 is 12 / 4 =
        // 3 components.
        return FirstComponents(data, sizeof(T) / sizeof(float)).To<T>();
    } else if constexpr (Engine::NamedEnum<T>) {
        // There is no old value to keep here, as there is in SerialiseEnum, so null is refused.
        RequireNotNull(data);
        return data.To<T>();
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                      "Not a serialisable element: it lacks a public Serialise or ENGINE_ENUM");
        RequireScalar(data);
        return data.To<T>();
    }
}

template <class T>
Engine::Value DictSerialiser::GenericWrite(const T& element) {
    if constexpr (Serialisable<T> || Engine::IsRef<T>) {
        // Serialise cannot be const, since it also reads; a writer changes nothing.
        return WriteRecord([&element](DictSerialiser& writer) { RecordOf(const_cast<T&>(element)).Serialise(writer); });
    } else if constexpr (Engine::IsOptional<T>) {
        return element ? GenericWrite(*element) : Engine::Value();
    } else if constexpr (Engine::IsVector<T>) {
        return WriteItems(element, GenericWrite<typename T::value_type>);
    } else if constexpr (IsMap<T>) {
        return WriteEntries(element, GenericWrite<typename T::mapped_type>);
    } else if constexpr (IsComponents<T>) {
        return ComponentsOf(element);
    } else if constexpr (Engine::NamedEnum<T>) {
        return Engine::EnumName(element);
    } else {
        return element;
    }
}

template <class T>
T DictSerialiser::ConvertType(const Engine::Value& data) {
    if constexpr (std::is_same_v<T, Engine::Dictionary>) {
        // A value that is neither null nor a dictionary goes to AsDictionary, where GenericRead
        // would quietly make it an empty one.
        return data.IsNull() ? T() : data.AsDictionary();
    } else {
        // Must come before GenericRead, whose RequireScalar lets null through.
        if constexpr (std::is_arithmetic_v<T>) RequireNotNull(data);
        return GenericRead<T>(data);
    }
}

template <class T>
T DictSerialiser::NewRecord() {
    if constexpr (Engine::IsRef<T>) {
        // A default Ref would be empty, and RecordOf would then have nothing to dereference.
        return Engine::Make<typename T::Target>();
    } else {
        return T();
    }
}

template <class T>
auto& DictSerialiser::RecordOf(T& recordOrRef) {
    if constexpr (Engine::IsRef<T>) {
        return *recordOrRef;
    } else {
        return recordOrRef;
    }
}

template <class Map, class Read>
void DictSerialiser::ReadEntries(const Engine::Dictionary& entries, Map& map, Read read) {
    map.clear();
    // Keys are stored as text and converted back, so "7" becomes 7 in a map keyed by int. If two
    // texts convert to the same key, the later entry wins.
    for (const auto& [key, data] : entries) map.insert_or_assign(GenericRead<typename Map::key_type>(key), read(data));
}

template <class Map, class Write>
Engine::Dictionary DictSerialiser::WriteEntries(const Map& map, Write write) {
    Engine::Dictionary entries;
    for (const auto& [key, element] : map) entries.Set(Engine::Value(key).ToString(), write(element));
    return entries;
}

// Keeps the order and writes one item for each element, so positions in the list match those in
// the vector.
template <class T, class Write>
Engine::List DictSerialiser::WriteItems(const std::vector<T>& list, Write write) {
    Engine::List items;
    for (const T& element : list) items.Add(write(element));
    return items;
}

}  // namespace KW
