/*
 * Keeps the table of registered types and finds their descriptions by name, by object or all
 * together. TypeRegistration objects fill the table with one function per type, and a TypeInfo is
 * built when its function first runs. A call written in an asset goes from RunAuthoredCall through
 * CallHandler and TypeInfo::Of to the handler found by name. The Detail functions build up a
 * TypeInfo while its type is being described.
 */
#include "engine/core/Type.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace Engine {
namespace {

using Describer = const TypeInfo& (*)();

// Holds the function rather than its result, so that registering a type does not run its Describe
// during static initialization.
struct Registered {
    std::string name;
    Describer describe;
};

/// Filled before main, and never changed after.
struct Registry {
    std::unordered_map<std::type_index, Describer> byType;
    // A multimap, because types in different namespaces may share a short name. The transparent
    // comparison lets a string_view be looked up without building a string.
    std::multimap<std::string, Registered, std::less<>> byShortName;
};

// Registrations run from static objects in several .cpp files, whose order is not fixed. A local
// static is constructed by whichever of them comes first.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string_view WithoutNamespaces(std::string_view name) {
    // The search backwards starts at the first '<', so namespaces inside template arguments do not
    // count: "Engine::Pool<Game::Crate>" gives "Pool<Game::Crate>". Without a '<' it starts at the
    // end.
    const std::size_t separator = name.rfind("::", name.find('<'));
    return separator == std::string_view::npos ? name : name.substr(separator + 2);
}

/// A derived class's entry takes the place of its base's.
template <class Info>
void AddOrReplace(std::vector<Info>& infos, Info info) {
    // The new entry goes to the end instead of into the old one's place. Type::Names depends on
    // this, as it takes the last field for the one just added.
    std::erase_if(infos, [&](const Info& existing) { return existing.name == info.name; });
    infos.push_back(std::move(info));
}

// The pointer leads into the vector, so it holds only until entries are added or removed.
template <class Info>
const Info* FindNamed(const std::vector<Info>& infos, std::string_view name) {
    const auto info = std::ranges::find(infos, name, &Info::name);
    return info != infos.end() ? &*info : nullptr;
}

}  // namespace

TypeRegistration::TypeRegistration(const std::type_info& type, Describer describe) {
    const std::string name = TypeName(type);
    TheRegistry().byType.emplace(type, describe);
    TheRegistry().byShortName.emplace(WithoutNamespaces(name), Registered{name, describe});
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    const Registered* found = nullptr;
    const auto [first, last] = TheRegistry().byShortName.equal_range(WithoutNamespaces(name));
    for (auto entry = first; entry != last; ++entry) {
        const Registered& candidate = entry->second;
        // The "::" makes a partial name start at a namespace boundary: "Ui::Button" finds
        // "Game::Ui::Button" but not "Game::MyUi::Button".
        if (candidate.name != name && !candidate.name.ends_with("::" + std::string(name))) continue;
        if (found) {
            throw std::logic_error(std::string(name) + " is ambiguous: " + found->name + " or " + candidate.name);
        }
        found = &candidate;
    }
    return found ? &found->describe() : nullptr;
}

// Goes by the object's dynamic type alone: an unregistered class gives null even if its base is
// registered.
const TypeInfo* TypeInfo::Of(const Object& object) {
    // The registry never changes, so an answer holds for good. The types met lately are kept at hand, each in a slot
    // picked by its address, since finding a type in the registry hashes and compares its mangled name. Building a
    // scene meets some hundred types in turn, so there are slots enough for most to keep theirs.
    struct Recent {
        const std::type_info* type;
        const TypeInfo* info;
    };
    constexpr int kSlotBits = 8;
    // Each thread has its own slots, so they need no lock. They start zeroed, and a null `type`
    // matches no object.
    thread_local Recent recent[1 << kSlotBits];
    const std::type_info& type = typeid(object);
    // The top 8 bits of the product give an index from 0 to 255. Types that share a slot just
    // replace each other.
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(&type) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (slot.type != &type) {
        const auto entry = TheRegistry().byType.find(type);
        // Null is kept as well, so an unregistered type is not searched for again while it holds
        // its slot.
        slot = {&type, entry != TheRegistry().byType.end() ? &entry->second() : nullptr};
    }
    return slot.info;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> types;
    for (const auto& [shortName, registered] : TheRegistry().byShortName) types.push_back(&registered.describe());
    std::ranges::sort(types, {}, &TypeInfo::name);
    // Both entries of a type registered twice describe the same TypeInfo, so after sorting, equal
    // pointers stand side by side. The loop reads byShortName because byType drops the second
    // entry.
    const auto twice = std::ranges::adjacent_find(types);
    if (twice != types.end()) throw std::logic_error((*twice)->name + " is registered twice");
    return types;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const { return FindNamed(fields, fieldName); }

const HandlerInfo* TypeInfo::FindHandler(std::string_view handlerName) const {
    return FindNamed(handlers, handlerName);
}

std::string_view TypeInfo::ShortName() const { return WithoutNamespaces(name); }

Dictionary TypeInfo::ReadFields(void* instance) const {
    Dictionary values;
    for (const FieldInfo& field : fields) values.Set(field.name, field.get(instance));
    return values;
}

// Fields without a key keep their present value. If an unknown key throws, the fields written
// before it stay changed.
void TypeInfo::WriteFields(void* instance, const Dictionary& values) const {
    for (const auto& [key, value] : values) {
        const FieldInfo* field = FindField(key);
        if (!field) throw std::invalid_argument(name + " has no field " + key);
        field->set(instance, value);
    }
}

bool CallHandler(Object& object, std::string_view handler, std::span<const Value> arguments) {
    const TypeInfo* type = TypeInfo::Of(object);
    const HandlerInfo* info = type ? type->FindHandler(handler) : nullptr;
    if (info) info->call(object, arguments);
    return info != nullptr;
}

// Copies the base's entries by way of AddField and AddHandler, so it must run before the derived
// type adds its own; run later, it would replace those of the same name.
void Detail::Inherit(TypeInfo& derived, const TypeInfo& base) {
    derived.base = &base;
    for (const FieldInfo& field : base.fields) AddField(derived, field);
    for (const HandlerInfo& handler : base.handlers) AddHandler(derived, handler);
    derived.requirements.insert(derived.requirements.end(), base.requirements.begin(), base.requirements.end());
}

void Detail::AddField(TypeInfo& type, FieldInfo field) { AddOrReplace(type.fields, std::move(field)); }

void Detail::AddHandler(TypeInfo& type, HandlerInfo handler) { AddOrReplace(type.handlers, std::move(handler)); }

void Detail::RunAuthoredCall(const Value& call, std::span<const Value> eventArguments) {
    const Dictionary& parts = call.AsDictionary();
    const Handle<Object> target = parts.At("target").AsHandle<Object>();
    const std::string& handler = parts.At("handler").AsText();
    const Value* argument = parts.Find("argument");
    // A fixed argument takes the place of everything the event passed. Otherwise the handler gets
    // the event's arguments, ignoring any surplus and using default values for those missing.
    if (!CallHandler(*target, handler, argument ? std::span(argument, 1) : eventArguments)) {
        throw std::invalid_argument(target->DebugName() + " has no handler " + handler);
    }
}

}  // namespace Engine
