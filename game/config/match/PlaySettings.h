#pragma once

#include <string>
#include <vector>

#include "engine/core/Curve.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// How quickly the defence wises up to a receiver, a play or a type of play that keeps being used.
struct HeatSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    float m_playerMax = 1;
    float m_playerMin = 0;
    float m_playerIncrement = 0.5f;
    float m_playerDecrement = -0.25f;
    float m_playerDecrementFailedPass = -0.1f;
    float m_playMax = 1;
    float m_playMin = 0;
    float m_playIncrement = 0.5f;
    float m_playDecrement = -0.25f;
    float m_playDecrementFailedPass = -0.1f;
    float m_playTypeMax = 1;
    float m_playTypeMin = 0;
    float m_playTypeIncrement = 0.5f;
    float m_playTypeDecrement = -0.25f;
    float m_playTypeDecrementFailedPass = -0.1f;
    Engine::Curve m_heatToCoverBias;
    Engine::Curve m_heatToFakeoutScale;
};

struct PlayPositionDetails {
    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_position;
    int m_probability = 1;  ///< Its weight in the draw for the play's target.
    float m_minDifficulty = 0;
    float m_maxDifficulty = 1;
};

struct PlayDetails {
    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_name;
    std::vector<PlayPositionDetails> m_positions;
};

/// Which plays are offered, and how their routes are run.
struct PlaySettings {
    void Serialise(KW::DictSerialiser& serialiser);

    bool m_offerAlternatePlays = true;
    bool m_allowStopRoutes = true;
    bool m_playTurnStopAnimOnRoute = true;
    bool m_playSprintAnimOnRoute = true;
    std::vector<PlayDetails> m_playDetails;
    std::vector<std::string> m_disabledOffensivePlays;
};

}  // namespace Brim
