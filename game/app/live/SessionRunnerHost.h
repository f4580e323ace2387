#pragma once

#include "engine/scene/Component.h"
#include "game/app/live/SessionRunner.h"

namespace Brim {

/// The object of one attempt at a live session, made from the live session manager's template: it holds the attempt's
/// runner, which goes down with it.
class SessionRunnerHost final : public Engine::Component {
public:
    static void Describe(Engine::Type<SessionRunnerHost>&) {}

    const Engine::Ref<SessionRunner>& Runner() const { return m_runner; }

private:
    void OnDestroy() override;

    Engine::Ref<SessionRunner> m_runner = Engine::Make<SessionRunner>();
};

}  // namespace Brim
