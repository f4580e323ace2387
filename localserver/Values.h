#pragma once

#include <string>

#include "engine/core/Value.h"
#include "framework/core/DictSerialiser.h"

namespace Brim::LocalServer {

using Engine::Dictionary;
using Engine::List;
using Engine::Value;
using KW::Serialisable;

/// These two take any of the client's model classes, or a record of the server's own.
Dictionary ToDictionary(Serialisable auto& object) {
    KW::DictWriter writer;
    object.Serialise(writer);
    return writer.GetHashtable();
}

void ReadInto(Serialisable auto& object, const Dictionary& data) {
    KW::DictReader reader(data);
    object.Serialise(reader);
}

/// Rejects the request that brought the text, unless it is a JSON object.
Dictionary ParseObject(const std::string& json);

/// The longest text, or key, that a request may hold at any depth. The client writes none longer, and a feature keeps
/// tighter bounds of its own where it stores what it is sent.
constexpr size_t kMostTextBytes = size_t{64} << 10;
/// Rejects the request if any of its texts or keys is longer.
void CheckLengths(const Dictionary& fields);

/// The dictionary or list under a key, which is first put there if the key is absent.
Dictionary DictionaryIn(const Dictionary& parent, std::string_view key);
List ListIn(const Dictionary& parent, std::string_view key);

}  // namespace Brim::LocalServer
