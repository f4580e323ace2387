#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "framework/presentation/audio/SoundCatalogue.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using Content = EngineTest;

TEST_F(Content, EveryAssetLoads) {
    for (const std::string& fault : Engine::Assets::CheckAll()) ADD_FAILURE() << fault;
}

// A sound listed twice is skipped when the game wakes, so a copied line would silence nothing but hide the edit.
TEST_F(Content, TheSoundCatalogueIsTidyAndNamesEachSoundOnce) {
    std::set<std::string> ids;
    for (const Engine::Ref<KW::Audio::SoundGroup>& group : KW::Audio::SoundGroup::LoadBuiltIn()) {
        EXPECT_EQ(group->ClearEmptyIds(), 0);
        EXPECT_EQ(group->ClearNullClips(), 0);
        for (const KW::Audio::Sound& sound : group->m_sounds) EXPECT_TRUE(ids.insert(sound.m_id).second) << sound.m_id;
    }
}

TEST_F(Content, NoTypeIsRegisteredTwice) { EXPECT_NO_THROW(Engine::TypeInfo::All()); }

}  // namespace
}  // namespace Tests
