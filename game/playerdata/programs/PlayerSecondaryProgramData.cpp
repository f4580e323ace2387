#include "game/playerdata/programs/PlayerSecondaryProgramData.h"

#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {

void PlayerSecondaryProgramData::Program::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("priority", m_priority);
    s.Serialise("start_ts", m_startTs);
    s.Serialise("finish_ts", m_finishTs);
}

Engine::Ref<SeasonalProgramsParams::SecondaryProgramDefinition> PlayerSecondaryProgramData::Program::GetDefinition()
    const {
    return SeasonalProgramsParams::Instance()->GetSecondaryProgramDefinition(m_id);
}

std::string PlayerSecondaryProgramData::Program::GetSkinImageFilename(const std::string& skinId,
                                                                      const std::string& defaultFilename) const {
    return PlayerSeasonalProgramData::GetSkinImageFilename(m_id, m_startTs, skinId, defaultFilename);
}

PlayerSecondaryProgramData::PlayerSecondaryProgramData() {
    KW::Server::ServerTransactionController::RegisterClientCommand(
        "setSecondaryPrograms", {this, &PlayerSecondaryProgramData::SetSecondaryPrograms});
}

void PlayerSecondaryProgramData::SetSecondaryPrograms(const std::string& json) {
    KW::DictReader(json).Serialise("programs", m_programs);
}

}  // namespace Brim
