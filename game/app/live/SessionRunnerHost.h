#pragma once

#include "engine/scene/Component.h"
#include "game/app/live/PhotonPlayerInfo.h"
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

/// The object of one player's networked record in a live session, made from the manager's template for each player who
/// joins. The record outlives it where the manager keeps it.
class PhotonPlayerInfoHost final : public Engine::Component {
public:
    static void Describe(Engine::Type<PhotonPlayerInfoHost>&) {}

    const Engine::Ref<PhotonPlayerInfo>& Record() const { return m_record; }

private:
    Engine::Ref<PhotonPlayerInfo> m_record = Engine::Make<PhotonPlayerInfo>();
};

}  // namespace Brim
