#pragma once

#include <tsl/ordered_map.h>

#include <string>

namespace KW {

class DictSerialiser;

/// Free-form settings from game data, each value as text. It can be read but not written.
struct SerialisableStringDictionary {
    void Serialise(DictSerialiser& serialiser);

    tsl::ordered_map<std::string, std::string> m_dictionary;
};

}  // namespace KW
