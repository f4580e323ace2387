#include "game/app/live/SessionRunnerHost.h"

#include "engine/core/Type.h"

namespace Brim {

ENGINE_REGISTER(SessionRunnerHost);
ENGINE_REGISTER(PhotonPlayerInfoHost);

void SessionRunnerHost::OnDestroy() {
    // Its owner has let it go already; its end is no news to anyone.
    m_runner->Callbacks = nullptr;
    m_runner->Shutdown(SessionRunner::eShutdownReason::Ok);
}

}  // namespace Brim
