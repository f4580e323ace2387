#include "game/config/client/XPRewardRoadParams.h"

namespace Brim {

KW_REGISTER_PARAMS(XPRewardRoadParams);

void XPRewardRoadParams::RoadNode::Serialise(KW::DictSerialiser& s) {
    s.Serialise("xp", m_xp);
    s.Serialise("is_milestone", m_isMilestone);
    s.Serialise("rewards", m_rewards);
}

void XPRewardRoadParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("enabled", m_enabled);
    s.Serialise("onboarded_index", m_onboardedIndex);
    s.Serialise("onboarded_level", m_onboardedLevel);
    s.Serialise("road", m_road);
    s.Serialise("maximum_tutorial_level", m_maximumTutorialLevel);
    s.Serialise("invalid_tutorial_screens", m_invalidTutorialScreens);
    s.Serialise("finish_ts", m_finishTs);
}

void XPRewardRoadParams::ReadGameData(const Engine::Dictionary& data) {
    GameParams::ReadGameData(data);
    int index = 0;
    double totalXP = 0;
    for (RoadNode& node : m_road) {
        totalXP += node.m_xp;
        node.m_index = index++;
        node.m_totalXP = Engine::ToInt(totalXP);
    }
    // The road is switched off in this client whatever the data holds, unless a developer has it follow the data, and
    // so is its lesson for any player past level 0.
    m_enabled = s_followsDataSwitch && m_enabled;
    m_maximumTutorialLevel = 0;
}

Engine::Dictionary XPRewardRoadParams::WriteGameData() {
    throw std::logic_error("XPRewardRoadParams cant be written. It is imported on the server");
}

}  // namespace Brim
