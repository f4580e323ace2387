#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/config/programs/SeasonalProgramsParams.h"

namespace Brim {

/// The programs that run beside the seasonal one.
class PlayerSecondaryProgramData : public Engine::Object {
public:
    struct Program : Engine::Object {
        void Serialise(KW::DictSerialiser& s);
        const std::string& Id() const { return m_id; }
        /// Empty when the game data lacks it.
        Engine::Ref<SeasonalProgramsParams::SecondaryProgramDefinition> GetDefinition() const;
        std::string GetSkinImageFilename(const std::string& skinId, const std::string& defaultFilename) const;

        std::string m_id;
        int m_priority = 0;
        double m_startTs = 0;
        double m_finishTs = 0;
    };

    PlayerSecondaryProgramData();

    const std::vector<Engine::Ref<Program>>& Programs() const { return m_programs; }

    /// Raised after the server has sent the programs.
    Engine::Event<> UpdatedEvents;

private:
    void SetSecondaryPrograms(const std::string& json);
    /// When the first of the programs that run ends, the server is asked for their next rounds.
    void ScheduleNextRound();
    Engine::Routine FetchNextRound();

    std::vector<Engine::Ref<Program>> m_programs;
};

}  // namespace Brim
