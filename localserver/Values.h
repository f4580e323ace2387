#pragma once

#include <string>

#include "engine/core/Value.h"
#include "framework/core/DictSerialiser.h"
#include "localserver/Refusal.h"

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

/// For what a request brought: data that does not read as the object, such as a number past every integer, is refused
/// as the client's fault.
void ReadSent(Serialisable auto& object, const Dictionary& data) {
    try {
        ReadInto(object, data);
    } catch (const Engine::ConversionError& error) {
        Reject(std::string("A field is malformed: ") + error.what());
    }
}

/// Rejects the request that brought the text, unless it is a JSON object.
Dictionary ParseObject(const std::string& json);

/// The longest text, or key, that a request may hold at any depth. The client writes none longer, and a feature keeps
/// tighter bounds of its own where it stores what it is sent.
constexpr size_t kMostTextBytes = size_t{64} << 10;
/// Rejects the request if any of its texts or keys is longer.
void CheckLengths(const Dictionary& fields);

/// Whether a text that other players are shown, such as a name, may be taken: of `shortest` to `longest` characters,
/// without control characters, characters that turn the direction of the text around them, the brackets of rich text
/// or the look of a text key.
bool IsShownTextPermitted(std::string_view text, size_t shortest, size_t longest);

/// The dictionary or list under a key, which is first put there if the key is absent.
Dictionary DictionaryIn(const Dictionary& parent, std::string_view key);
List ListIn(const Dictionary& parent, std::string_view key);

}  // namespace Brim::LocalServer
