#pragma once

#include "engine/scene/Component.h"

namespace KW {

/// When it starts, plays one of its animator's states "0", "1" and so on, at random. The last is never picked.
class PenguinPickAnimation : public Engine::Component {
public:
    static void Describe(Engine::Type<PenguinPickAnimation>& type);

    int numberOfAnimations = 0;

private:
    void Start() override;
};

}  // namespace KW
