#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace KW {
class DictReader;
}

namespace Brim {

class BrimItem;

/// Every card that exists, by definition id. The player database makes and fills it, and the server may add to it.
class BrimPlayerDefinitionLibrary : public KW::SingletonComponent<BrimPlayerDefinitionLibrary> {
public:
    /// A BrimPlayerItem or a BrimBlueprintItem; empty for an unknown id.
    Engine::Ref<BrimItem> GetDefinition(const std::string& defId) const;
    bool HasDefinition(const std::string& defId) const { return m_definitions.contains(defId); }
    /// In the order they were first added.
    std::vector<Engine::Ref<BrimItem>> GetDefinitions(Engine::FunctionRef<bool(const BrimItem&)> predicate) const;
    /// One entry for each id, empty for an unknown one.
    std::vector<Engine::Ref<BrimItem>> GetDefinitions(const std::vector<std::string>& defIds) const;

    /// Adds the definition that the reader stands in, or updates it in place.
    void SerialiseItem(KW::DictReader& reader);
    /// SerialiseItem, which also returns, for a definition that it adds, a copy of the card as it stood once it had
    /// read its keys, before it took the rest of the game data; null for one that it updates.
    Engine::Ref<BrimItem> SerialiseItemKeepingKeys(KW::DictReader& reader);
    /// What SerialiseItem would do with a reader of `data` whose keys read as `keys` did, a card that has read them
    /// and nothing more: adds a copy of it, which takes the rest of the game data as it stands now. Returns false,
    /// changing nothing, when there is a definition of that id already.
    bool AddCopy(const BrimItem& keys, const Engine::Dictionary& data);

    // The client commands.
    void AddBrimPlayerDefinition(const std::string& json);
    void AddBrimPlayerDefinitions(const std::string& json);

private:
    void Start() override;
    Engine::Routine RegisterClientCommands();

    tsl::ordered_map<std::string, Engine::Ref<BrimItem>> m_definitions;
};

}  // namespace Brim
