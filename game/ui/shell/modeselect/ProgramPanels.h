#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"

namespace Engine {
class StateMachine;
}

namespace Brim {

/// A panel that can draw the eye to the rewards that wait in its program.
class IProgramRewardsAnimator {
public:
    virtual Engine::Handle<Engine::StateMachine> RewardsAnimation() const = 0;

protected:
    ~IProgramRewardsAnimator() = default;
};

/// What the mode-select panels of the seasonal and the secondary programs share. A tap opens the program.
class ProgramPanel : public Engine::Component, public IProgramRewardsAnimator {
public:
    static void Describe(Engine::Type<ProgramPanel>& type);

    const std::string& ProgramId() const { return m_programId; }
    Engine::Handle<Engine::StateMachine> RewardsAnimation() const override { return m_rewardsAnimation; }

protected:
    /// Sets the program's id, lock, counts and call to action.
    void ShowProgram(const std::string& programId, bool isPrimary);
    /// The program that a tap opens, with nothing shown of it.
    void SetProgram(const std::string& programId, bool isPrimary);
    void OnViewProgram();

private:
    Engine::Handle<Engine::StateMachine> m_rewardsAnimation;
    std::string m_programId;
    bool m_isPrimary = false;
};

class ModeSelectProgramPanel final : public ProgramPanel {
public:
    static void Describe(Engine::Type<ModeSelectProgramPanel>& type);

    void InitAsPrimarySeasonalProgram();

private:
    void ShowNextReward() const;
};

/// One season of the list that the mode select shows beside the running one: the running season opens, and a season
/// to come shows what its free road pays.
class ModeSelectSmallProgramItem final : public ProgramPanel, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ModeSelectSmallProgramItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;

private:
    void OnClicked();

    bool m_isRunning = false;
};

class ModeSelectSecondaryProgramPanel final : public ProgramPanel, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ModeSelectSecondaryProgramPanel>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
};

}  // namespace Brim
