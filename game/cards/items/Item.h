#pragma once

#include <string>

#include "engine/core/Object.h"
#include "framework/core/DictSerialiser.h"

namespace Brim {

/// Something that the server keeps in one of the player's inventories.
class Item : public Engine::Object, public KW::DictSerialiser::SimpleSerializable {
public:
    void Serialise(KW::DictSerialiser& serialiser) override { serialiser.Serialise("id", m_id); }

    const std::string& ID() const { return m_id; }

    std::string m_id;  ///< Empty for a definition, which nobody owns.
};

}  // namespace Brim
