/*
 * Turns XML attributes and elements into values and sets them on the fields of described types. A
 * whole element goes through ParseEachField, which matches each source to a field and hands it to
 * a Parse overload; that picks the notation by the field's kind, and recurses for lists, records
 * and objects written in place. Values are gathered before the first one is set. For an element
 * read repeatedly, the first read fills a KeptFields, and later ones take its values and let
 * ReadAgain parse the rest. Field and type lookups are kept per thread, name validators for the
 * whole process. Subclasses change the outcome through the virtual functions.
 */
#include "engine/assets/FieldReader.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Theme.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {

using eKind = FieldType::eKind;

// Together with `std::equal_to<>` this lets the maps below be searched by a string_view without
// building a string. That works because the standard gives a string and a view of the same
// characters the same hash.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

// Held inside a function so that the map is built on first use. NameValidators are defined at file
// scope in various files, whose order of initialisation is not fixed, and the first to register
// must find the map ready.
auto& Validators() {
    static std::map<std::string, std::function<bool(const std::string&)>, std::less<>> validators;
    return validators;
}

// Relies on Fail throwing: the dereference below it would otherwise read an empty optional.
template <class T>
T Expect(const std::optional<T>& parsed, const XmlAttribute& text, std::string_view what) {
    if (!parsed) text.Fail(fmt::format("{}: '{}' is not {}", text.name, text.value, what));
    return *parsed;
}

// Every piece keeps the name and location of the whole text, so a fault in the third item of a
// list still points to the attribute that holds it.
std::vector<XmlAttribute> Pieces(const XmlAttribute& text, std::string_view separators) {
    std::vector<XmlAttribute> pieces;
    for (const std::string& piece : SplitNonEmpty(Trim(text.value), separators))
        pieces.push_back({text.name, Trim(piece), text.location});
    return pieces;
}

// Shared by Words and ParseVector, which have to agree on what a word is: ParseCurve counts words
// with the one and then reads them with the other.
constexpr std::string_view kWordBreaks = " \t\n";

std::vector<XmlAttribute> Words(const XmlAttribute& text) { return Pieces(text, kWordBreaks); }

float ParseNumber(const XmlAttribute& text) { return Expect(ParseFloat(text.value), text, "a number"); }

/// A number among the words of `text`, which names it as Words would if it is not one.
float ParseNumber(const XmlAttribute& text, std::string_view word) {
    if (const auto number = ParseFloat(word)) return *number;
    // Parses the word a second time, as an attribute of its own, so that the overload above raises
    // the fault. The strings are made on this failing path alone.
    return ParseNumber({text.name, std::string(Trimmed(word)), text.location});
}

/// The words are read where they stand, since the scenes hold tens of thousands of vectors, and pieces of their own
/// were most of what reading one cost.
Vector4 ParseVector(const XmlAttribute& text, int size) {
    std::array<std::string_view, 4> words;
    int count = 0;
    for (std::string_view rest = Trimmed(text.value);;) {
        // With nothing but blanks left the search gives npos, and removing more than the view
        // holds is undefined, hence the cap at its size.
        rest.remove_prefix(std::min(rest.find_first_not_of(kWordBreaks), rest.size()));
        if (rest.empty()) break;
        const std::string_view word = rest.substr(0, rest.find_first_of(kWordBreaks));
        // Words past the fourth are counted but not stored, so a text of five numbers reaches the
        // count check below as 5 and fails there, instead of writing past the array.
        if (count < std::ssize(words)) words[count] = word;
        ++count;
        rest.remove_prefix(word.size());
    }
    // One number stands for the whole vector, whatever its size, and so is tested before the
    // count. Empty text has a count of 0 and fails at the next line.
    if (count == 1) return Vector4(ParseNumber(text, words.front()));
    if (count != size) text.Fail(fmt::format("{}: '{}' is not {} numbers", text.name, text.value, size));
    // Components beyond `size` stay 0: "3 4" read with size 2 gives 3, 4, 0, 0, and the caller
    // narrows it to the type it needs.
    Vector4 vector(0);
    for (int i = 0; i < size; ++i) vector[i] = ParseNumber(text, words[i]);
    return vector;
}

Color ParseColor(const XmlAttribute& text) { return Expect(Theme::Get().FindColor(text.value), text, "a colour"); }

// Combines names separated by bars: two names worth 1 and 4 give 5. A single name is the same loop
// run once, so plain enums pass through here too.
Value ParseFlags(const XmlAttribute& text, const EnumInfo& type) {
    int value = 0;
    // The names are read where they stand, and the fault's text is made only when there is a fault, since building
    // objects reads many of these.
    for (std::string_view rest = text.value;;) {
        const std::size_t bar = rest.find('|');
        const std::optional<int> flag = type.Parse(rest.substr(0, bar), true);
        if (!flag) text.Fail(fmt::format("{}: '{}' is not a value of {}", text.name, text.value, type.Name()));
        value |= *flag;
        // Must come before the prefix is removed: npos + 1 wraps to 0, so nothing would be taken
        // off and the last name would be read forever.
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return {type, value};
}

// The order decides the type. "3" has to be offered to ParseInt before ParseFloat, which would
// take it as well, and text comes last because it accepts whatever is left, so this cannot fail.
Value ParseAny(const std::string& text) {
    if (const auto flag = ParseBool(text)) return *flag;
    if (const auto integer = ParseInt(text)) return *integer;
    if (const auto number = ParseFloat(text)) return *number;
    return text;
}

// Keys are separated by commas, each a time and a value, optionally followed by the incoming and
// outgoing tangent. "0 0, 1 5 0 2" gives a plain key at time 0, and one at time 1 with value 5 and
// tangents 0 and 2. A key of three words is asked for four numbers and fails.
Curve ParseCurve(const XmlAttribute& text) {
    std::vector<Vector2> points;
    // Kept aside by the index of their point, since the curve is made from all the points at once.
    // This relies on Curve::Through giving one key per point, in the same order.
    std::map<size_t, Vector2> tangents;
    for (const XmlAttribute& key : Pieces(text, ",")) {
        const bool hasTangents = Words(key).size() > 2;
        const Vector4 numbers = ParseVector(key, hasTangents ? 4 : 2);
        // Equal times fail too, unlike in a gradient.
        if (!points.empty() && numbers.x <= points.back().x) text.Fail("the times of a curve must rise");
        if (hasTangents) tangents[points.size()] = {numbers.z, numbers.w};
        points.emplace_back(numbers);
    }
    Curve curve = Curve::Through(points);
    // Comes after Curve::Through so that written tangents replace whatever it chose; keys without
    // them keep its choice.
    for (const auto& [index, slopes] : tangents) {
        curve.keys[index].inTangent = slopes.x;
        curve.keys[index].outTangent = slopes.y;
    }
    return curve;
}

Gradient ParseGradient(const XmlAttribute& text) {
    Gradient gradient;
    for (const XmlAttribute& stop : Pieces(text, ",")) {
        // The first space ends the time, and all after it is the colour, which may therefore hold
        // spaces itself. Without a space the cap makes the colour empty; substr at npos would
        // throw std::out_of_range instead.
        const size_t blank = std::min(stop.value.find(' '), stop.value.size());
        const float time = ParseNumber({stop.name, stop.value.substr(0, blank), stop.location});
        // Equal times are allowed, so that a gradient can change abruptly: stops at 0, 0.5, 0.5
        // and 1 pass, while 0.5 followed by 0.4 fails.
        if (!gradient.stops.empty() && time < gradient.stops.back().time)
            text.Fail("the times of a gradient must rise");
        gradient.stops.push_back({time, ParseColor({stop.name, Trim(stop.value.substr(blank)), stop.location})});
    }
    return gradient;
}

/// An element that holds only a value, as its text or as its `value` attribute.
XmlAttribute TextOf(const XmlNode& element) {
    element.AllowOnly({"value"});
    if (!element.children.empty()) element.children.front().Fail(fmt::format("<{}> holds no elements", element.name));
    // Takes on the element's name, so that a fault names the field rather than "value".
    return {element.name, element.Get("value", element.text), element.location};
}

// Looks into lists but not into dictionaries. The fields of a record have names of their own to
// check, and ParseWords and ParseEachField do that while the record is being read.
void CheckNames(const FieldInfo& field, const Value& value, const AssetLocation& location) {
    if (field.names.empty()) return;
    if (value.IsText()) NameValidator::Check(field.names, {field.name, value.AsText(), location});
    if (value.IsList()) {
        for (const Value& item : value.AsList()) CheckNames(field, item, location);
    }
}

/// Whether what a text reads as, for a field of the type, follows from the text alone. A reference or a call names what
/// is around the object, and a colour what the theme holds; a curve or a gradient is boxed, and so shared by all that
/// hold the value. A record may hold a list of its own kind, so those nested deeper are read again each time.
bool FollowsFromText(const FieldType& type, int depth = 0) {
    // The kinds listed here are those whose value may be kept and set again without parsing. A
    // subclass that overrides Parse must not make one of them depend on anything besides the text,
    // or later reads would set an outdated value. A kind missing from the list is merely parsed
    // again each time.
    switch (type.kind) {
        case eKind::Any:
        case eKind::Bool:
        case eKind::Integer:
        case eKind::Real:
        case eKind::Text:
        case eKind::Enum:
        case eKind::Vector2:
        case eKind::Vector3:
        case eKind::Vector4:
        case eKind::Quaternion:
        case eKind::Rect: return true;
        // The limit also ends the recursion for a record that contains a list of itself, which
        // would otherwise go on without end. Lists and records are followed at depths 0 to 3; one
        // met at depth 4 counts as not following from its text.
        case eKind::List: return depth < 4 && FollowsFromText(*type.element, depth + 1);
        case eKind::Record:
            return depth < 4 &&
                   std::ranges::all_of(
                       type.record().fields,
                       [depth](const FieldInfo& field) { return FollowsFromText(*field.type, depth + 1); });
        default: return false;
    }
}

/// A value whose lists and dictionaries are its own, since those are shared by reference and whoever is given one may
/// change it.
Value Unshared(const Value& value) {
    if (value.IsList()) {
        List items;
        for (const Value& item : value.AsList()) items.Add(Unshared(item));
        return items;
    }
    if (value.IsDictionary()) {
        Dictionary entries;
        entries.Reserve(value.AsDictionary().Count());
        for (const auto& [key, entry] : value.AsDictionary()) entries.Set(key, Unshared(entry));
        return entries;
    }
    return value;
}

/// Sets a value kept from an earlier read: a copy of its lists and dictionaries, which whoever is given one may change,
/// and otherwise the value itself.
void SetKept(const FieldInfo& field, void* instance, const Value& kept) {
    if (kept.IsList() || kept.IsDictionary()) {
        field.set(instance, Unshared(kept));
    } else {
        field.set(instance, kept);
    }
}

/// Gives a place to whatever else a setter or a conversion throws.
void AtLocation(const AssetLocation& location, FunctionRef<void()> action) {
    try {
        action();
    } catch (const AssetError&) {
        // Passed on as it is, because it already names a place. Where these calls nest, the
        // innermost location is the one that stays, which is nearest to the fault.
        throw;
    } catch (const std::exception& error) {
        location.Fail(error.what());
    }
}

/// A record on one line: its fields in order, or one value for them all.
Dictionary ParseWords(const FieldReader& reader, const XmlAttribute& text, const TypeInfo& record) {
    // Words are split at blanks, so each field gets exactly one. A vector field inside such a
    // record can thus be given just a single number for all its components; different ones need
    // the form with child elements.
    const std::vector<XmlAttribute> words = Words(text);
    if (words.size() != 1 && words.size() != record.fields.size())
        text.Fail(fmt::format("{}: '{}' is not {} values", text.name, text.value, record.fields.size()));
    Dictionary values;
    for (size_t i = 0; i < record.fields.size(); ++i) {
        const FieldInfo& field = record.fields[i];
        // With one word the remainder is 0 for every field, so all get that word; with as many
        // words as fields it is `i` itself. For three fields, "4" gives 4 to each, and "1 2 3"
        // goes in order.
        values.Set(field.name, reader.Parse(words[i % words.size()], *field.type));
        CheckNames(field, values.At(field.name), text.location);
    }
    return values;
}

}  // namespace

// A fault while parsing leaves the instance untouched. One thrown by a setter does not: the fields
// set before it keep their new values.
void FieldReader::Read(const XmlNode& element, const TypeInfo& type, void* instance,
                       std::initializer_list<std::string_view> skip) const {
    AtLocation(element.location, [&] {
        // Every field is read before any is set, as TypeInfo::WriteFields would set them, in the same order.
        for (const auto& [field, value] : ParseEachField(element, type, skip)) field->set(instance, value);
    });
}

void FieldReader::Read(const XmlNode& element, const TypeInfo& type, void* instance,
                       std::initializer_list<std::string_view> skip, KeptFields& kept) const {
    AtLocation(element.location, [&] {
        // A first read, or one into another type, takes the full way and fills `kept`. Afterwards
        // `skip` is not consulted, since the skipped sources were left out when `kept` was filled.
        if (kept.m_type != &type) {
            for (const auto& [field, value] : ParseEachField(element, type, skip, &kept)) field->set(instance, value);
            return;
        }
        const std::vector<Value> read = ReadAgain(element, kept);
        // ReadAgain returns values just for the sources that keep none, so this moves on at those
        // alone. With three sources of which the second is a reference, `read` holds one value,
        // and it goes to the second.
        auto next = read.begin();
        for (const KeptFields::Source& known : kept.m_sources) {
            if (known.value) {
                SetKept(*known.field, instance, *known.value);
            } else {
                known.field->set(instance, *next++);
            }
        }
    });
}

void FieldReader::Read(const XmlAttribute& attribute, const TypeInfo& type, void* instance) const {
    const FieldInfo* field = FindField(type, attribute.name);
    if (!field) attribute.Fail(fmt::format("{} has no field '{}'", type.ShortName(), attribute.name));
    Set(attribute, *field, instance);
}

void FieldReader::Set(const XmlAttribute& attribute, const FieldInfo& field, void* instance) const {
    AtLocation(attribute.location, [&] {
        const Value value = Parse(attribute, *field.type);
        CheckNames(field, value, attribute.location);
        field.set(instance, value);
    });
}

void FieldReader::Set(const XmlAttribute& attribute, const FieldInfo& field, void* instance,
                      std::optional<Value>& kept) const {
    AtLocation(attribute.location, [&] {
        if (kept) {
            // Checked again although the text is unchanged, because a validator asks whether
            // something exists, and that answer may differ from last time.
            CheckNames(field, *kept, attribute.location);
            return SetKept(field, instance, *kept);
        }
        const Value value = Parse(attribute, *field.type);
        CheckNames(field, value, attribute.location);
        // Stored after the check, so a value that failed it is not kept, and before the setter
        // runs. The copy matters because the setter is given `value`, and could change a list that
        // both would share.
        if (FollowsFromText(*field.type)) kept = Unshared(value);
        field.set(instance, value);
    });
}

Dictionary FieldReader::ParseFields(const XmlNode& element, const TypeInfo& type,
                                    std::initializer_list<std::string_view> skip) const {
    Dictionary values;
    // The key is the field's described name, not the one in the XML: an attribute "speed" that
    // found `m_speed` is stored as "m_speed".
    for (auto& [field, value] : ParseEachField(element, type, skip)) values.Set(field->name, std::move(value));
    return values;
}

std::vector<std::pair<const FieldInfo*, Value>> FieldReader::ParseEachField(
    const XmlNode& element, const TypeInfo& type, std::initializer_list<std::string_view> skip,
    KeptFields* kept) const {
    std::vector<std::pair<const FieldInfo*, Value>> values;
    values.reserve(element.attributes.size() + element.children.size());
    std::vector<KeptFields::Source> sources;
    if (kept) sources.reserve(element.attributes.size() + element.children.size());
    std::size_t index = 0;
    const auto parse = [&](const auto& source) {
        // Counted before the skip test, so that skipped sources use up an index too. ReadAgain
        // uses these numbers as positions in the element, and would read the wrong source if they
        // counted only the fields read.
        const std::size_t at = index++;
        if (std::ranges::find(skip, source.name) != skip.end()) return;
        const FieldInfo* field = FindField(type, source.name);
        if (!field) source.Fail(fmt::format("{} has no field '{}'", type.ShortName(), source.name));
        // Compares the fields found rather than the names written, so "speed" and "m_speed" on the
        // same element count as the same field given twice.
        if (std::ranges::find(values, field, &std::pair<const FieldInfo*, Value>::first) != values.end())
            source.Fail(fmt::format("'{}' is given twice", source.name));
        // The source is an attribute or a child element, and its type selects the Parse overload.
        // The reference into `values` is good until the next source is added.
        const Value& value = values.emplace_back(field, Parse(source, *field->type)).second;
        CheckNames(*field, value, source.location);
        if (kept) {
            const bool keepsValue = FollowsFromText(*field->type);
            sources.push_back({at, field, keepsValue ? std::optional(Unshared(value)) : std::nullopt});
        }
    };
    if (!element.text.empty()) element.Fail(fmt::format("<{}> holds no text", element.name));
    std::ranges::for_each(element.attributes, parse);
    std::ranges::for_each(element.children, parse);
    if (kept) {
        // Filled in after every source has been read. If one fails, `kept` stays as it was, and
        // the next read takes the full way again instead of trusting half a list.
        kept->m_sources = std::move(sources);
        kept->m_type = &type;
    }
    return values;
}

std::vector<Value> FieldReader::ReadAgain(const XmlNode& element, const KeptFields& kept) const {
    std::vector<Value> values;
    values.reserve(kept.m_sources.size());
    for (const KeptFields::Source& known : kept.m_sources) {
        const auto read = [&](const auto& source) {
            // A value that is kept adds nothing to the result, but its names are still checked, so
            // that this read fails wherever a full one would fail over a name.
            if (known.value) return CheckNames(*known.field, *known.value, source.location);
            CheckNames(*known.field, values.emplace_back(Parse(source, *known.field->type)), source.location);
        };
        if (known.index < element.attributes.size()) {
            read(element.attributes[known.index]);
        } else {
            // Children are numbered on from the attributes: with two attributes, index 3 is the
            // second child. This holds only while the element has the same attributes and children
            // as when `kept` was filled.
            read(element.children[known.index - element.attributes.size()]);
        }
    }
    return values;
}

Ref<Object> FieldReader::Create(const XmlNode& element, const FieldType& type,
                                std::initializer_list<std::string_view> skip, KeptFields* kept) const {
    const TypeInfo& named = RequireType(element.name, element.location);
    // A type that has no `create` function ends in the same fault as one of the wrong kind, before
    // any field is read.
    const Ref<Object> object = named.create ? named.create() : nullptr;
    if (!object || !type.accepts(*object))
        element.Fail(fmt::format("{} cannot be used as a {}", element.name, TypeName(*type.target)));
    // What is kept concerns the fields alone; the object is made anew each time. Its address is
    // passed on as an Object pointer, as the Read templates do for types derived from Object.
    if (kept) {
        Read(element, named, object.Get(), skip, *kept);
    } else {
        Read(element, named, object.Get(), skip);
    }
    return object;
}

Value FieldReader::Parse(const XmlAttribute& text, const FieldType& type) const {
    switch (type.kind) {
        case eKind::Any: return ParseAny(text.value);
        case eKind::Bool: return Expect(ParseBool(text.value), text, "true or false");
        case eKind::Integer: return Expect(ParseInt64(text.value), text, "a whole number");
        case eKind::Real: return Expect(ParseDouble(text.value), text, "a number");
        case eKind::Text: return text.value;
        case eKind::Enum: return ParseFlags(text, *type.enumeration);
        case eKind::Vector2: return Vector2(ParseVector(text, 2));
        case eKind::Vector3: return Vector3(ParseVector(text, 3));
        case eKind::Vector4: return ParseVector(text, 4);
        case eKind::Rect: return Value(ParseVector(text, 4)).To<Rect>();
        case eKind::Quaternion: return Euler(ParseVector(text, 3));
        case eKind::Color: return ParseColor(text);
        case eKind::Curve: return Value::From(ParseCurve(text));
        case eKind::Gradient: return Value::From(ParseGradient(text));
        case eKind::Handle:
        // Empty text clears the reference without any lookup, so it is not reported as a missing
        // asset.
        case eKind::Ref: return text.value.empty() ? Value() : ParseReference(text, type);
        case eKind::Record: return ParseWords(*this, text, type.record());
        case eKind::Event: return ParseCalls(text);
        case eKind::List: {
            List items;
            // The comma belongs to the list here: "1 2, 3 4" as a list of Vector2 gives two items.
            // Items whose own notation has commas, such as curves or inner lists, would be cut
            // apart, and need child elements.
            for (const XmlAttribute& item : Pieces(text, ",")) items.Add(Parse(item, *type.element));
            return items;
        }
        case eKind::Opaque: break;
    }
    // Reached by the opaque kind. There is no return after it because Fail throws.
    text.Fail(fmt::format("'{}' cannot be set from an asset", text.name));
}

Value FieldReader::Parse(const XmlNode& element, const FieldType& type) const {
    // Without text, a record's attributes are its fields, so an attribute `value` is looked up as
    // a field of that name, not taken as the one-line form. An element with nothing in it gives an
    // empty dictionary, which names no fields.
    if (type.kind == eKind::Record && element.text.empty()) return ParseFields(element, type.record());
    if (type.kind == eKind::List && !element.children.empty()) {
        element.AllowOnly({});
        List items;
        for (const XmlNode& item : element.children) {
            // In a list of references, an item with neither text nor a `value` attribute is the
            // object itself, and its element name gives the type. Otherwise the item holds the
            // path of an asset, and its element name is not looked up.
            const bool isOwnedObject = type.element->kind == eKind::Ref && item.text.empty() && !item.Find("value");
            items.Add(isOwnedObject ? ParseInline(item, *type.element) : Parse(item, *type.element));
        }
        return items;
    }
    // Exactly one child is the object written in place. With none the element is read as a path,
    // and with several TextOf refuses the children.
    if (type.kind == eKind::Ref && element.children.size() == 1) {
        element.AllowOnly({});
        return ParseInline(element.children.front(), type);
    }
    return Parse(TextOf(element), type);
}

Value FieldReader::ParseInline(const XmlNode& element, const FieldType& type) const {
    const Ref<Object> asset = Assets::ReadInline(element);
    // The asset loaders are asked first. When none knows the element, or what it makes does not
    // suit the field, the element's name is taken as a registered type.
    return asset && type.accepts(*asset) ? asset : Create(element, type, {});
}

Value FieldReader::ParseReference(const XmlAttribute& text, const FieldType& type) const {
    Ref<Object> asset;
    try {
        asset = Assets::Find(text.value, {type.target, type.accepts});
    } catch (const AssetError& error) {
        // An asset that exists but is faulty is reported at the attribute that refers to it, with
        // the asset's own message as the text. A missing one gets its own message below.
        text.Fail(error.what());
    }
    if (!asset) text.Fail(fmt::format("{}: there is no {} '{}'", text.name, TypeName(*type.target), text.value));
    return asset;
}

Value FieldReader::ParseCalls(const XmlAttribute& text) const {
    text.Fail(fmt::format("'{}' is an event, which only the components of an object can bind", text.name));
}

const FieldInfo* FieldReader::FindField(const TypeInfo& type, std::string_view name) {
    // Each object built asks again for the same fields of the same types, and a type's fields never change once it is
    // described, so what each name finds is kept, none included.
    thread_local std::unordered_map<const TypeInfo*,
                                    std::unordered_map<std::string, const FieldInfo*, TextHash, std::equal_to<>>>
        found;
    // A type is known by its address here, and since each thread has its own map, no lock is
    // needed.
    auto& byName = found[&type];
    if (const auto known = byName.find(name); known != byName.end()) return known->second;
    const FieldInfo* field = type.FindField(name);
    if (!field) {
        const auto named = std::ranges::find_if(type.fields, [name](const FieldInfo& candidate) {
            const std::string_view bare =
                std::string_view(candidate.name).substr(candidate.name.starts_with("m_") ? 2 : 0);
            // The first letter may differ in case but the rest must match: "speed" and "Speed"
            // both find `m_speed`, "SPEED" does not. The test for an empty name comes first
            // because `substr(1)` on an empty view throws. If several fields match, the first
            // described wins.
            return !name.empty() && EqualsIgnoreCase(bare.substr(0, 1), name.substr(0, 1)) &&
                   bare.substr(1) == name.substr(1);
        });
        field = named == type.fields.end() ? nullptr : &*named;
    }
    byName.emplace(name, field);
    return field;
}

const TypeInfo& FieldReader::RequireType(std::string_view name, const AssetLocation& location) {
    // The registry never changes, so what a name finds is kept; a name that finds none, or several, fails each time.
    thread_local std::unordered_map<std::string, const TypeInfo*, TextHash, std::equal_to<>> found;
    if (const auto known = found.find(name); known != found.end()) return *known->second;
    const TypeInfo* type = nullptr;
    // Assets write namespaces with dots, so "Game.Ball" is looked up as "Game::Ball". The wrapper
    // gives the element's place to what the lookup throws.
    AtLocation(location, [&] { type = TypeInfo::Find(Replace(name, ".", "::")); });
    if (!type) location.Fail(fmt::format("unknown component or type '{}'", name));
    // Reached with a type in hand, so the map holds no null and the early return above can
    // dereference what it finds.
    found.emplace(name, type);
    return *type;
}

NameValidator::NameValidator(std::string what, std::function<bool(const std::string&)> exists) {
    // emplace keeps an entry that is already there, so a second validator for the same kind has no
    // effect.
    Validators().emplace(std::move(what), std::move(exists));
}

void NameValidator::Check(std::string_view what, const XmlAttribute& name) {
    const auto validator = Validators().find(what);
    if (validator != Validators().end() && !name.value.empty() && !validator->second(name.value))
        name.Fail(fmt::format("unknown {} '{}'", what, name.value));
}

}  // namespace Engine
