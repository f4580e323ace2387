#include "engine/core/Value.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>

#include "engine/core/Json.h"
#include "engine/core/KeyHash.h"
#include "engine/core/Text.h"

namespace Engine {

namespace {

/// Where a key was last found, by the address of its text: a guess, checked against the key. Most keys are looked
/// for through a literal or a name that stays in place, in dictionaries of one layout read one after another (the rows
/// of a table, a screen's variables in every frame), where the guess is right and spares hashing and probing.
struct KnownPlace {
    // Only compared with a key's address and never read through, so it may outlive the text it
    // points to.
    const char* text = nullptr;
    // An index into the entries of whichever dictionary was last searched through this text.
    // Another dictionary may be shorter, so Find checks it against the size first.
    std::uint32_t place = 0;
};

// The table is per thread, so lookups take no lock for it. Slots are shared by all dictionaries
// and colliding keys simply overwrite each other. Address 0x1000 with length 5 gives 512 ^ 5 =
// 517, and 517 % 256 picks slot 5.
KnownPlace& KnownPlaceOf(std::string_view key) {
    constexpr size_t kPlaces = 256;
    thread_local std::array<KnownPlace, kPlaces> places;
    return places[(reinterpret_cast<std::uintptr_t>(key.data()) >> 3 ^ key.size()) % kPlaces];
}

// One lasting null, so that Dictionary::Get can return a reference even when the key is absent.
const Value& NullValue() {
    static const Value null;
    return null;
}

std::string ComponentsToString(Vector4 vector, int count) {
    std::vector<std::string> components;
    for (int i = 0; i < count; ++i) components.push_back(NumberToString(vector[i]));
    return "(" + Join(components, ", ") + ")";
}

// A std::length_error from the writer becomes the text itself, so ToString and PrintTo still have
// something to show.
std::string TreeToString(const Value& tree) {
    try {
        return Json::Write(tree);
    } catch (const std::length_error& error) {
        return error.what();
    }
}

// Order does not matter: {a: 1, b: 2} equals {b: 2, a: 1}. Keys are unique, so equal counts and
// every entry of one found in the other are enough.
bool HaveSameEntries(const Dictionary& a, const Dictionary& b) {
    return a.Count() == b.Count() && std::ranges::all_of(a, [&](const Dictionary::Entry& entry) {
               const Value* other = b.Find(entry.first);
               return other && *other == entry.second;
           });
}

}  // namespace

List::List() : m_items(std::make_shared<std::vector<Value>>()) {}
List::List(std::initializer_list<Value> items) : m_items(std::make_shared<std::vector<Value>>(items)) {}
List::List(std::vector<Value> items) : m_items(std::make_shared<std::vector<Value>>(std::move(items))) {}

// A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as
// well. The method is const because only the shared pointer is, not the items behind it.
Value& List::At(int index) const { return m_items->at(index); }
void List::Add(Value value) const { m_items->push_back(std::move(value)); }

// Entries sit in a std::vector in order of insertion, which lets begin() and end() be plain
// pointers and a place be a plain index. The transparent comparison matches a string_view without
// building a string.
struct Dictionary::Entries
    : tsl::ordered_map<std::string, Value, KeyHash, std::equal_to<>, std::allocator<Entry>, std::vector<Entry>> {};

Dictionary::Dictionary() : m_entries(std::make_shared<Entries>()) {}

Dictionary::Dictionary(std::initializer_list<Entry> entries) : Dictionary() {
    // A key given twice keeps its first place and takes its last value.
    for (const auto& [key, value] : entries) Set(key, value);
}

int Dictionary::Count() const { return static_cast<int>(m_entries->size()); }

bool Dictionary::Has(std::string_view key) const { return Find(key) != nullptr; }

const Value* Dictionary::Find(std::string_view key) const {
    KnownPlace& known = KnownPlaceOf(key);
    // The address alone proves nothing, since the same memory may now hold other text or a key of
    // another length. The entry's key is therefore compared before the guess is trusted.
    if (known.text == key.data() && known.place < m_entries->size()) {
        const Entry& guessed = begin()[known.place];
        if (guessed.first == key) return &guessed.second;
    }
    const auto found = m_entries->find(key);
    if (found == m_entries->end()) return nullptr;
    // Remembered only after a successful search. A place made stale by Remove fails the key
    // comparison, and the next full search corrects it.
    known = {key.data(), static_cast<std::uint32_t>(found - m_entries->begin())};
    return &found->second;
}

const Value& Dictionary::Get(std::string_view key) const {
    const Value* value = Find(key);
    return value ? *value : NullValue();
}

const Value& Dictionary::At(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) throw std::out_of_range("The dictionary has no key \"" + std::string(key) + '"');
    return *value;
}

// Dropping a value can destroy an object whose teardown uses this dictionary, so the next three let go of old values
// only when the table is sound again.
void Dictionary::Set(std::string_view key, Value value) const {
    // One search for both cases: the value is moved in only where the key is new.
    auto [entry, isNew] = m_entries->try_emplace(std::string(key), std::move(value));
    // The key was there, so try_emplace left the value untouched and it can still be moved. The
    // assignment destroys the old value after the new one is in place.
    if (!isNew) entry.value() = std::move(value);
}

bool Dictionary::Remove(std::string_view key) const {
    auto found = m_entries->find(key);
    if (found == m_entries->end()) return false;
    // Taken out before the erase and destroyed on return, when the entry is gone. The erase keeps
    // the order by shifting later entries down, so pointers from Find no longer hold.
    const Value removed = std::move(found.value());
    m_entries->erase(found);
    return true;
}

void Dictionary::Clear() const {
    // Receives the old entries and destroys them on return, so a teardown that looks here finds an
    // empty dictionary.
    Entries removed;
    m_entries->swap(removed);
}

void Dictionary::Reserve(int count) const { m_entries->reserve(count); }

Dictionary Dictionary::Copy() const {
    Dictionary copy;
    *copy.m_entries = *m_entries;
    return copy;
}

const Dictionary::Entry* Dictionary::begin() const { return m_entries->data(); }
const Dictionary::Entry* Dictionary::end() const { return m_entries->data() + m_entries->size(); }

// A null pointer gives a null value, not empty text.
Value::Value(const char* text) : Value(text ? Value(std::string(text)) : Value()) {}
Value::Value(std::string_view text) : m_kind(eKind::Text), m_text(text) {}
Value::Value(std::string text) : m_kind(eKind::Text), m_text(std::move(text)) {}
Value::Value(List list) : m_kind(eKind::List), m_list(std::move(list)) {}
Value::Value(Dictionary dictionary) : m_kind(eKind::Dictionary), m_dictionary(std::move(dictionary)) {}
// Unused components are set to 0, because operator== compares all four for every vector kind.
Value::Value(Vector2 vector) : m_kind(eKind::Vector2), m_vector(vector, 0, 0) {}
Value::Value(Vector3 vector) : m_kind(eKind::Vector3), m_vector(vector, 0) {}
Value::Value(Vector4 vector) : m_kind(eKind::Vector4), m_vector(vector) {}
Value::Value(const Quaternion& rotation)
    : m_kind(eKind::Quaternion), m_vector(rotation.x, rotation.y, rotation.z, rotation.w) {}
Value::Value(const Color& color) : m_kind(eKind::Color), m_vector(color.r, color.g, color.b, color.a) {}
Value::Value(const Rect& rect) : m_kind(eKind::Rect), m_vector(rect.x, rect.y, rect.width, rect.height) {}
// Stores the address of the type, not a copy, so the EnumInfo must outlive the value.
Value::Value(const EnumInfo& type, int value) : m_kind(eKind::Enum), m_enum{&type, value} {}

// An empty reference gets the kind Null and no union member is started, so the destructor has
// nothing to destroy.
Value::Value(Ref<Object> object) : m_kind(object ? eKind::Ref : eKind::Null) {
    if (object) std::construct_at(&m_ref, std::move(object));
}

Value::Value(Handle<Object> object) : m_kind(object ? eKind::Handle : eKind::Null) {
    if (object) std::construct_at(&m_handle, std::move(object));
}

// Passes a pointer to member rather than a reference, so one visitor can reach the same member in
// two values, as copying and moving do. The kind must be set beforehand. A kind left out of the
// switch would be copied without its contents.
template <class Visitor>
void Value::VisitMember(Visitor visit) const {
    switch (m_kind) {
        case eKind::Null: return;
        case eKind::Bool:
        case eKind::Byte:
        case eKind::Int:
        case eKind::UInt:
        case eKind::Long: return visit(&Value::m_integer);
        case eKind::Float:
        case eKind::Double: return visit(&Value::m_real);
        case eKind::Text: return visit(&Value::m_text);
        case eKind::List: return visit(&Value::m_list);
        case eKind::Dictionary: return visit(&Value::m_dictionary);
        case eKind::Enum: return visit(&Value::m_enum);
        case eKind::Vector2:
        case eKind::Vector3:
        case eKind::Vector4:
        case eKind::Quaternion:
        case eKind::Color:
        case eKind::Rect: return visit(&Value::m_vector);
        case eKind::Ref: return visit(&Value::m_ref);
        case eKind::Handle: return visit(&Value::m_handle);
    }
}

Value::Value(const Value& other) : m_kind(other.m_kind) {
    VisitMember([&](auto member) { std::construct_at(&(this->*member), other.*member); });
}

// The parameter is already a separate value, so assigning an item of a list to the value that
// holds the list works. The old contents move to a local and are destroyed last, when a teardown
// that reads this value sees the new ones.
Value& Value::operator=(Value other) noexcept {
    const Value previous = std::move(*this);
    Take(other);
    return *this;
}

void Value::DestroyMember() noexcept {
    // The inline move constructor copies just sizeof(m_vector) bytes for these kinds, so a larger
    // member would be cut short.
    static_assert(sizeof(EnumValue) <= sizeof(Vector4) && sizeof(m_integer) <= sizeof(Vector4),
                  "the members without a destructor are moved as the bytes of m_vector");
    VisitMember([&](auto member) { std::destroy_at(&(this->*member)); });
}

// The source's member is destroyed here, so the caller must then set its kind to Null, or its
// destructor would destroy the member a second time.
void Value::TakeMember(Value& other) noexcept {
    VisitMember([&](auto member) {
        std::construct_at(&(this->*member), std::move(other.*member));
        std::destroy_at(&(other.*member));
    });
}

// Constructs over this value without destroying anything first, so a member still held here would
// leak.
void Value::Take(Value& other) noexcept { std::construct_at(this, std::move(other)); }

// A handle whose object is gone keeps the kind Handle, so test with this rather than by comparing
// Kind() with Null.
bool Value::IsNull() const { return m_kind == eKind::Null || (m_kind == eKind::Handle && !m_handle); }

const List& Value::AsList() const {
    if (!IsList()) ThrowNot("a list");
    return m_list;
}

const Dictionary& Value::AsDictionary() const {
    if (!IsDictionary()) ThrowNot("a dictionary");
    return m_dictionary;
}

const EnumInfo& Value::EnumType() const {
    if (!IsEnum()) ThrowNot("an enum");
    return *m_enum.type;
}

bool Value::ToBool() const {
    if (IsNull() || IsBool() || IsNumber() || IsEnum()) return ToDouble() != 0;
    // The condition tests whether the text parsed, not what it says, so a parsed false is returned
    // and does not throw.
    if (const auto parsed = IsText() ? ParseBool(m_text) : std::nullopt) return *parsed;
    ThrowNot("a boolean");
}

int Value::ToInt() const {
    const std::int64_t number = ToLong();
    // Throws rather than wraps: 3000000000 does not fit an int, though ToUInt accepts it.
    if (!std::in_range<int>(number)) ThrowNot("a 32-bit integer");
    return static_cast<int>(number);
}

unsigned Value::ToUInt() const {
    const std::int64_t number = ToLong();
    if (!std::in_range<unsigned>(number)) ThrowNot("an unsigned 32-bit integer");
    return static_cast<unsigned>(number);
}

std::int64_t Value::ConvertToLong() const {
    if (IsNull()) return 0;
    if (IsEnum()) return m_enum.value;
    // ToLong has already returned whole numbers, so m_real is the member in use here. The upper
    // bound is exclusive because 2^63 is one more than the largest 64-bit integer, while -2^63
    // fits. NaN fails both comparisons and ends in the throw. Under the default rounding mode 2.5
    // gives 2 and 3.5 gives 4.
    if (IsNumber() && m_real >= -0x1p63 && m_real < 0x1p63) return std::llrint(m_real);
    if (const auto parsed = IsText() ? ParseInt64(m_text) : std::nullopt) return *parsed;
    ThrowNot("an integer");
}

float Value::ToFloat() const { return static_cast<float>(ToDouble()); }

double Value::ToDouble() const {
    if (m_kind == eKind::Float || m_kind == eKind::Double) return m_real;
    // Whole numbers beyond 2^53 may lose their last digits: 9007199254740993 becomes
    // 9007199254740992.
    if (IsNull() || IsBool() || IsInteger() || IsEnum()) return static_cast<double>(ToLong());
    if (const auto parsed = IsText() ? ParseDouble(m_text) : std::nullopt) return *parsed;
    ThrowNot("a number");
}

std::string Value::ToString() const {
    switch (m_kind) {
        case eKind::Null: break;
        case eKind::Bool: return m_integer ? "True" : "False";
        case eKind::Byte:
        case eKind::Int:
        case eKind::UInt:
        case eKind::Long: return std::to_string(m_integer);
        // Narrowed back to float first, since 0.1f held as a double would otherwise print as
        // 0.10000000149011612.
        case eKind::Float: return NumberToString(static_cast<float>(m_real));
        case eKind::Double: return NumberToString(m_real);
        case eKind::Text: return m_text;
        case eKind::List:
        case eKind::Dictionary: return TreeToString(*this);
        case eKind::Enum: return m_enum.type->NameOf(m_enum.value);
        case eKind::Vector2:
        case eKind::Vector3:
        case eKind::Vector4:
        case eKind::Quaternion:
        case eKind::Color:
        case eKind::Rect: return ComponentsToString(m_vector, ComponentCount());
        case eKind::Ref:
        // The null check also covers a handle whose object was destroyed, for which HeldObject has
        // nothing to call.
        case eKind::Handle: return IsNull() ? "" : HeldObject()->ToString();
    }
    return {};
}

int Value::ToEnum(const EnumInfo& type) const {
    // Anything but text gives its number, which is not checked against the type's names; an enum
    // of another type passes through too.
    if (!IsText()) return ToInt();
    if (const auto parsed = type.Parse(m_text)) return *parsed;
    ThrowNot("a value of " + type.Name());
}

int Value::ComponentCount() const {
    // Relies on the kinds from Vector2 to Rect standing together in eKind, with the two smaller
    // vectors first.
    if (m_kind < eKind::Vector2 || m_kind > eKind::Rect) return 0;
    return m_kind == eKind::Vector2 ? 2 : m_kind == eKind::Vector3 ? 3 : 4;
}

Vector4 Value::ToVector4() const {
    if (ComponentCount() > 0) return m_vector;
    Vector4 vector(0);
    if (IsNull()) return vector;
    if (!IsList()) ThrowNot("a vector");
    // [1, 2] gives (1, 2, 0, 0), and items past the fourth are ignored. An item that is not a
    // number throws.
    for (int i = 0; i < std::min(m_list.Count(), 4); ++i) vector[i] = m_list.At(i).ToFloat();
    return vector;
}

Value Value::DeepCopy() const {
    // Copied whole first, table and all, then only the nested lists and dictionaries again.
    const auto isShared = [](const Value& value) { return value.IsList() || value.IsDictionary(); };
    if (IsList()) {
        const List copy(std::vector<Value>(m_list.begin(), m_list.end()));
        for (Value& item : copy)
            if (isShared(item)) item = item.DeepCopy();
        return copy;
    }
    if (IsDictionary()) {
        const Dictionary copy = m_dictionary.Copy();
        // Walks the original while writing to the copy. Each key is already in the copy, so Set
        // replaces the value in place and the order stays.
        for (const auto& [key, value] : m_dictionary)
            if (isShared(value)) copy.Set(key, value.DeepCopy());
        return copy;
    }
    // An object is not cloned: the copy refers to the same one.
    return *this;
}

bool Value::operator==(const Value& other) const {
    // Must come first, so that a handle to a destroyed object equals null instead of being
    // compared as an object.
    if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
    // Compared as integers, since as doubles 9007199254740993 and 9007199254740992 would come out
    // equal.
    if (IsInteger() && other.IsInteger()) return m_integer == other.m_integer;
    if (IsNumber() && other.IsNumber()) return ToDouble() == other.ToDouble();
    if (IsObject() && other.IsObject()) return HeldObject() == other.HeldObject();
    // Numbers and objects were matched across kinds above; the rest must agree in kind. A boolean
    // is not a number here, so true differs from 1.
    if (m_kind != other.m_kind) return false;

    if (IsBool()) return m_integer == other.m_integer;
    if (IsText()) return m_text == other.m_text;
    if (IsEnum()) return m_enum.type == other.m_enum.type && m_enum.value == other.m_enum.value;
    // The identity test spares walking the items when both values share one list.
    if (IsList()) return m_list.IsSameAs(other.m_list) || m_list.Items() == other.m_list.Items();
    if (IsDictionary())
        return m_dictionary.IsSameAs(other.m_dictionary) || HaveSameEntries(m_dictionary, other.m_dictionary);
    return m_vector == other.m_vector;
}

// Null for every kind that holds no object, which makes AsRef, AsHandle and Unbox come back empty
// instead of throwing.
Object* Value::HeldObject() const {
    return m_kind == eKind::Ref ? m_ref.Get() : m_kind == eKind::Handle ? m_handle.Get() : nullptr;
}

void Value::ThrowNot(std::string_view wanted) const {
    // Errors get logged, and a tree may be huge or hold a token, so only scalars are quoted.
    constexpr size_t kLongestQuote = 40;
    // Null and trees are named before ToString is reached. ToInt on the text "abc" reports:
    // Expected an integer but found "abc".
    const std::string found = IsNull()         ? "null"
                              : IsList()       ? "a list"
                              : IsDictionary() ? "a dictionary"
                                               : '"' + FirstCharacters(ToString(), kLongestQuote) + '"';
    throw ConversionError("Expected " + std::string(wanted) + " but found " + found);
}

// Uses the JSON writer for scalars too, because ToString gives the same empty string for null and
// for empty text.
void PrintTo(const Value& value, std::ostream* out) { *out << TreeToString(value); }

}  // namespace Engine
