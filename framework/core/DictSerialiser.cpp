/*
 * Walks a tree of dictionaries with a stack whose top is the object in which keys are looked up.
 * Writing sets a key there; reading finds it and leaves the field alone when it is missing.
 * Dictionaries are handles to shared data, so a nested one is linked into its parent first and
 * filled afterwards. RunInside enters an object and restores the depth by itself, while Push needs
 * a matching Pop.
 */
#include "framework/core/DictSerialiser.h"

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Text.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/values/BitField.h"

namespace KW {
namespace {

using Engine::Dictionary;
using Engine::List;
using Engine::Value;

Dictionary ParseObject(std::string_view json) {
    const std::optional<Value> tree = Engine::Json::Parse(json);
    return tree && tree->IsDictionary() ? tree->AsDictionary() : Dictionary();
}

/// The text of a value that should be text; null, after an assertion unless the value is null itself, otherwise.
const std::string* TextOf(std::string_view id, const Value& data) {
    if (data.IsText()) return &data.AsText();
    // The assertion only reports, so the null returned below is what tells the caller that there
    // is no text.
    Assert::TestFormat(data.IsNull(), "{0} is not a string", id);
    return nullptr;
}

// Returns the answer because the assertion does not stop the caller. One caller falls back to an
// empty list, while ListAt relies on AsList to throw.
bool CheckIsList(std::string_view id, const Value& data) {
    Assert::TestFormat(data.IsList(), "{0} is not an array", id);
    return data.IsList();
}

Engine::Curve ReadLinearCurve(const Dictionary& keys) {
    std::vector<Engine::Vector2> points;
    for (const auto& [time, value] : keys) points.emplace_back(Value(time).ToFloat(), value.ToFloat());
    Engine::Curve curve = Engine::Curve::Through(points);
    // Weights are set for each pair of neighbours, so three keys take two passes, and the first
    // key's inWeight and the last key's outWeight stay as Through left them.
    for (size_t i = 1; i < curve.keys.size(); ++i) curve.keys[i - 1].outWeight = curve.keys[i].inWeight = 1.0f / 3;
    return curve;
}

Engine::Curve ReadFullCurve(const Dictionary& keys) {
    Engine::Curve curve;
    for (const auto& [time, data] : keys) {
        const std::vector<float> key = data.To<std::vector<float>>();
        if (key.size() < 5) throw Engine::ConversionError("A curve key needs five numbers");
        // The positions must match the list that WriteCurve builds: value, tangents in and out,
        // weights in and out. Numbers after the fifth are ignored.
        curve.AddKey({Value(time).ToFloat(), key[0], key[1], key[2], key[3], key[4]});
    }
    return curve;
}

// The time becomes the key as text. A linear curve stores the bare value, since ReadLinearCurve
// works out the rest from the points.
Dictionary WriteCurve(const Engine::Curve& curve, bool isLinear) {
    Dictionary keys;
    for (const Engine::Keyframe& key : curve.keys) {
        const List full{key.value, key.inTangent, key.outTangent, key.inWeight, key.outWeight};
        keys.Set(Engine::NumberToString(key.time), isLinear ? Value(key.value) : Value(full));
    }
    return keys;
}

}  // namespace

DictSerialiser::DictSerialiser(Dictionary root, bool writing) : m_stack{std::move(root)}, m_writing(writing) {}

// Can be defined here, outside the header, because the overloads below are its only callers.
template <class T>
void DictSerialiser::SerialisePlain(std::string_view id, T& field) {
    if (IsWriting()) return Current().Set(id, GenericWrite(field));
    if (const Value* data = Current().Find(id)) field = GenericRead<T>(*data);
}

void DictSerialiser::Serialise(std::string_view id, bool& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, int& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, unsigned& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, float& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, double& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, Engine::Color& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, Engine::Vector2& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, Engine::Vector3& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, Engine::Quaternion& field) { SerialisePlain(id, field); }
void DictSerialiser::Serialise(std::string_view id, Value& field) { SerialisePlain(id, field); }

void DictSerialiser::Serialise(std::string_view id, std::int64_t& field) {
    // A double holds whole numbers exactly only up to 2^53, so a JSON reader that uses doubles
    // would turn 9007199254740993 into 9007199254740992. Text avoids that.
    if (IsWriting()) return Current().Set(id, std::to_string(field));
    SerialisePlain(id, field);
}

void DictSerialiser::Serialise(std::string_view id, std::string& field) {
    if (IsWriting()) return Current().Set(id, field);
    const Value* data = Current().Find(id);
    if (!data) return;
    const std::string* text = TextOf(id, *data);
    field.assign(text ? *text : std::string());
}

// Absence does not survive a round trip, because it is written as "" and reads back as empty text.
// On reading, null and anything else that is not text leave the field absent.
void DictSerialiser::Serialise(std::string_view id, std::optional<std::string>& field) {
    if (IsWriting()) return Current().Set(id, field.value_or(""));
    if (HasKey(id)) field = ReadText(id);
}

void DictSerialiser::Serialise(std::string_view id, BitField& field) {
    if (IsWriting()) return Current().Set(id, field.Write());
    // ListAt throws before Read is called, so a value that is not a list leaves the field as it
    // was.
    if (HasKey(id)) field.Read(ListAt(id));
}

void DictSerialiser::Serialise(std::string_view id, Engine::Curve& field, bool isLinear) {
    if (IsWriting()) return Current().Set(id, WriteCurve(field, isLinear));
    if (const Value* data = Current().Find(id))
        field = isLinear ? ReadLinearCurve(data->AsDictionary()) : ReadFullCurve(data->AsDictionary());
}

void DictSerialiser::Serialise(std::string_view id, List& field) {
    if (IsWriting()) return Current().Set(id, field);
    // Unlike ListAt, this does not throw for a value that is not a list: it asserts and empties
    // the field.
    if (const Value* data = Current().Find(id)) field = CheckIsList(id, *data) ? data->AsList() : List();
}

void DictSerialiser::Serialise(std::string_view id, Dictionary& field) {
    if (IsWriting()) return Current().Set(id, field.Copy());
    if (!HasKey(id)) return;
    // The field may be the very dictionary that is being read.
    const Dictionary entries = GetHashtable(id).Copy();
    // Refilled in place instead of being given a new dictionary, so other holders of the same one
    // see the new entries.
    field.Clear();
    for (const auto& [key, value] : entries) field.Set(key, value);
}

// A missing key returns before the delegate runs. A value that is not an object is asserted, and
// then the delegate runs on an empty dictionary, so the fields it names find no keys and keep
// their values.
void DictSerialiser::Serialise(std::string_view id, SerialiseDelegate serialiseFunc) {
    if (IsReading()) {
        const Value* data = Current().Find(id);
        if (!data) return;
        Assert::TestFormat(data->IsDictionary(), "{0} is not a Dictionary<string, object>", id);
    }
    RunInside(GetHashtable(id), serialiseFunc);
}

// Returns what the field should hold: the parsed value, or the old one when writing, when the key
// is missing or when the name does not parse. A number under the key counts as unparsable.
// `throwParsingErrors` decides only whether that is logged.
int DictSerialiser::SerialiseEnum(std::string_view id, const Engine::EnumInfo& type, int value,
                                  bool throwParsingErrors) {
    if (IsWriting()) {
        Current().Set(id, type.NameOf(value));
    } else if (const Value* data = Current().Find(id)) {
        if (const auto parsed = data->IsText() ? type.Parse(data->AsText()) : std::nullopt) return *parsed;
        if (throwParsingErrors) Debug::LogErrorFormat("{0}: \"{1}\" is not a name of {2}", id, *data, type.Name());
    }
    return value;
}

// Reading {"a": null}, Push("a") returns true and yet stands in an empty object, because presence
// is judged by the key alone.
bool DictSerialiser::Push(std::string_view id) {
    const bool present = IsWriting() || HasKey(id);
    m_stack.push_back(GetHashtable(id));
    return present;
}

void DictSerialiser::Pop() {
    RequireRoot();
    m_stack.pop_back();
}

// Writing replaces whatever was under `id` with a new object, so asking twice for the same id
// drops what the first one held. When reading, the empty dictionary that stands in for a missing
// object is not linked into the tree.
Dictionary DictSerialiser::GetHashtable(std::string_view id) {
    if (IsWriting()) Current().Set(id, Dictionary());
    return DictionaryOrEmpty(Current().Get(id));
}

bool DictSerialiser::HasKey(std::string_view id) const { return Current().Has(id); }

Value DictSerialiser::GetValue(std::string_view id) const { return Current().Get(id); }

// The reference points into m_stack, so any push or pop can invalidate it. Copy the handle to keep
// the object across one.
const Dictionary& DictSerialiser::Current() const {
    RequireRoot();
    return m_stack.back();
}

void DictSerialiser::RequireRoot() const {
    // Unlike TestFormat, Throw really stops the caller, so m_stack.back() is never reached on an
    // empty stack.
    Assert::Throw(!m_stack.empty(), "The serialiser was popped more often than it was pushed");
}

List DictSerialiser::ListAt(std::string_view id) const {
    const Value data = GetValue(id);
    CheckIsList(id, data);
    return data.AsList();
}

std::optional<std::string> DictSerialiser::ReadText(std::string_view id) const {
    const std::string* text = TextOf(id, Current().Get(id));
    return text ? std::optional(*text) : std::nullopt;
}

void DictSerialiser::RunInside(const Dictionary& dictionary, SerialiseDelegate serialiseFunc) {
    const size_t depth = m_stack.size();
    m_stack.push_back(dictionary);
    // Runs on an exception too. Levels that the callback left pushed are dropped: from depth 1
    // with one unmatched Push the size goes from 3 back to 1. The minimum keeps resize from adding
    // empty levels if the callback popped too many.
    const Engine::ScopeGuard leave([&] { m_stack.resize(std::min(depth, m_stack.size())); });
    serialiseFunc(*this);
}

// The ids are taken from the items as already written, so each item must be an object with text
// under `itemIdVariable`. A repeated id throws, with the items before it already in the tree.
void DictSerialiser::WriteKeyedById(std::string_view id, std::string_view itemIdVariable, const List& items) {
    const Dictionary keyed = GetHashtable(id);
    for (const Value& item : items) {
        const std::string& key = item.AsDictionary().At(itemIdVariable).AsText();
        if (keyed.Has(key)) throw std::invalid_argument(Engine::Format("{0} has two items with the id {1}", id, key));
        keyed.Set(key, item);
    }
}

Dictionary DictSerialiser::DictionaryOrEmpty(const Value& data) {
    return data.IsDictionary() ? data.AsDictionary() : Dictionary();
}

// The record gets a reader of its own with the record as root, so its pushes and pops cannot
// disturb the stack of the caller.
void DictSerialiser::ReadRecord(const Value& data, SerialiseDelegate serialiseFunc) {
    DictReader reader(data);
    serialiseFunc(reader);
}

Value DictSerialiser::WriteRecord(SerialiseDelegate serialiseFunc) {
    DictWriter writer;
    serialiseFunc(writer);
    // This is the object that the writer stands in at the end, so the delegate must have popped
    // whatever it pushed, or only the nested object would be returned.
    return writer.GetHashtable();
}

// Null passes here. Where it must be refused, RequireNotNull is called first.
void DictSerialiser::RequireScalar(const Value& data) {
    if (data.IsList() || data.IsDictionary())
        throw Engine::ConversionError("Expected a single value but found a collection");
}

void DictSerialiser::RequireNotNull(const Value& data) {
    if (data.IsNull()) throw Engine::ConversionError("Expected a value but found null");
}

// Extra items are dropped and missing ones throw: with a count of 3, [1, 2, 3, 4] gives [1, 2, 3],
// and [1, 2] is refused.
Value DictSerialiser::FirstComponents(const Value& data, int count) {
    const List& items = data.AsList();
    if (items.Count() < count) throw Engine::ConversionError(Engine::Format("Expected a list of {0} numbers", count));
    return List(std::vector<Value>(items.begin(), items.begin() + count));
}

// Each vector is widened to four components, but only its own are written, so Vector2 (1, 2) gives
// [1, 2].
Value DictSerialiser::ComponentsOf(const Value& vector) {
    List components;
    for (int i = 0; i < vector.ComponentCount(); ++i) components.Add(vector.ToVector4()[i]);
    return components;
}

DictReader::DictReader() : DictReader(Dictionary()) {}
DictReader::DictReader(Dictionary root) : DictSerialiser(std::move(root), false) {}
DictReader::DictReader(std::string_view json) : DictReader(ParseObject(json)) {}

// Discards any levels still pushed, so the reader stands at the new root.
void DictReader::Reset(Dictionary root) { m_stack.assign(1, root); }

// For [{"a": 1}, 5] the delegate is called with index 0 and this reader, then with index 1 and
// null. A missing key makes no calls, and a value that is not a list throws.
void DictReader::IterateArray(std::string_view id, Engine::FunctionRef<void(int, DictReader*)> readDelegate) {
    if (!HasKey(id)) return;
    const List items = ListAt(id);
    for (int index = 0; index < items.Count(); ++index) {
        if (items.At(index).IsDictionary()) {
            RunInside(items.At(index).AsDictionary(), [&](DictSerialiser&) { readDelegate(index, this); });
        } else {
            readDelegate(index, nullptr);
        }
    }
}

void DictReader::IterateHashtable(Engine::FunctionRef<void(const std::string&)> readFunc) {
    // The loop runs over a copy because RunInside pushes onto m_stack, which can move the handle
    // that Current() refers to, and because the callback may change the dictionary. A member that
    // is not an object is entered as an empty one.
    for (const Dictionary::Entry& entry : Current().Copy())
        RunInside(DictionaryOrEmpty(entry.second), [&](DictSerialiser&) { readFunc(entry.first); });
}

// A missing key and a value that is not an object both lead to no calls; only the result tells
// them apart.
bool DictReader::IterateHashtable(std::string_view id, Engine::FunctionRef<void(const std::string&)> readFunc) {
    const bool present = HasKey(id);
    RunInside(GetHashtable(id), [&](DictSerialiser&) { IterateHashtable(readFunc); });
    return present;
}

DictWriter::DictWriter() : DictWriter(Dictionary()) {}
DictWriter::DictWriter(Dictionary root) : DictSerialiser(std::move(root), true) {}
DictWriter::DictWriter(std::string_view json) : DictWriter(ParseObject(json)) {}

// Writes the object that the writer stands in, so call it after the last Pop to get the whole
// tree.
std::string DictWriter::ToJSON() const { return Engine::Json::Write(Current()); }

}  // namespace KW
