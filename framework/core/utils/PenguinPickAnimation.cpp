#include "framework/core/utils/PenguinPickAnimation.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"

namespace KW {

ENGINE_REGISTER(PenguinPickAnimation);

void PenguinPickAnimation::Describe(Engine::Type<PenguinPickAnimation>& type) {
    type.Field("numberOfAnimations", &PenguinPickAnimation::numberOfAnimations);
}

void PenguinPickAnimation::Start() {
    const int state = Engine::Random::Cosmetic().Range(0, std::max(numberOfAnimations - 1, 0));
    GetComponent<Engine::Animator>()->Play(std::to_string(state));
}

}  // namespace KW
