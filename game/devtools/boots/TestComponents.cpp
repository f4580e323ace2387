// Components of the developers' test scenes that show how the engine's pieces are meant to be used.

#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/league/BrimStructure.h"

namespace Brim {

using namespace Engine;

/// How a scene sets the values that its screen shows: the UI data dictionary on the same object takes them once, and
/// whatever is bound to them follows.
class DataDictionaryExample final : public Component {
public:
    static void Describe(Type<DataDictionaryExample>& type) {
        type.Field("m_favouriteColor", &DataDictionaryExample::m_favouriteColor)
            .Field("m_outlineColor", &DataDictionaryExample::m_outlineColor);
    }

private:
    void Start() override {
        const auto dd = GetComponent<KW::Frontend::UIDataDictionary>();
        if (!dd) return;
        dd->SetVariable("name", "Dana Halloran");
        dd->SetVariable("bank_balance", 123456);
        dd->SetVariable("favourite_team", EnumName(static_cast<BrimStructure::eTeam>(13)));
        dd->SetVariable("outline_color", m_outlineColor);
        dd->SetVariable("favourite_color", m_favouriteColor);
        dd->SetVariable("favouite_animal", "Dog");
    }

    Color m_favouriteColor = Color::White();
    Color m_outlineColor = Color::Black();
};

/// Which of a model's modular parts a test match uses, as lists of indices that the scene fills in; nothing reads
/// them yet.
class TestBootGameplay final : public Component {
public:
    struct ModularIndices {
        static void Describe(Type<ModularIndices>& type) { type.Field("m_indices", &ModularIndices::m_indices); }
        std::vector<int> m_indices;
    };

    static void Describe(Type<TestBootGameplay>& type) {
        type.Field("m_modularIndices", &TestBootGameplay::m_modularIndices);
    }

private:
    std::vector<ModularIndices> m_modularIndices;
};

/// Marks the object that a scene's editor would select when it opens; a running game has nothing to do with it.
class DebugSelectOnAwakeBehaviour final : public Component {};

ENGINE_REGISTER(DataDictionaryExample);
ENGINE_REGISTER(TestBootGameplay);
ENGINE_REGISTER(DebugSelectOnAwakeBehaviour);

}  // namespace Brim
