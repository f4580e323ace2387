#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using Content = EngineTest;

TEST_F(Content, EveryAssetLoads) {
    for (const std::string& fault : Engine::Assets::CheckAll()) ADD_FAILURE() << fault;
}

TEST_F(Content, NoTypeIsRegisteredTwice) { EXPECT_NO_THROW(Engine::TypeInfo::All()); }

}  // namespace
}  // namespace Tests
