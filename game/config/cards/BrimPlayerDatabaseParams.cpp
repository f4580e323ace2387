#include "game/config/cards/BrimPlayerDatabaseParams.h"

#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"

namespace Brim {

KW_REGISTER_PARAMS(BrimPlayerDatabaseParams);

void BrimPlayerDatabaseParams::Describe(Engine::Type<BrimPlayerDatabaseParams>& type) {
    type.Field("m_paramsId", &BrimPlayerDatabaseParams::m_paramsId);
}

void BrimPlayerDatabaseParams::Awake() {
    if (!BrimPlayerDefinitionLibrary::Instance()) GetSceneObject()->AddComponent<BrimPlayerDefinitionLibrary>();
}

void BrimPlayerDatabaseParams::ReadGameData(const Engine::Dictionary& data) {
    KW::DictReader table(data);
    table.Serialise("variables", m_variableNames);

    const int numColumns = static_cast<int>(m_variableNames.size());
    for (const Engine::Value& row : table.Read<Engine::List>("definitions")) {
        const Engine::List& values = row.AsList();
        const Engine::Dictionary definition = m_definitions[values.At(0).AsText()];
        definition.Reserve(numColumns);
        for (int i = 0; i < numColumns; ++i) definition.Set(m_variableNames[i], values.At(i));

        KW::DictReader reader(definition);
        BrimPlayerDefinitionLibrary::Instance()->SerialiseItem(reader);
    }
}

Engine::Dictionary BrimPlayerDatabaseParams::WriteGameData() {
    KW::Debug::LogError("BrimPlayerDatabaseParams.WriteGameData not available");
    return {};
}

}  // namespace Brim
