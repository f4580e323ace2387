#pragma once

#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/playerdata/stats/PeriodicTasks.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class IPassPanelOwner;

/// The program's tasks in three lists: special ones, that pay something else than points; daily ones; and the rest.
/// With them, when the next task of each kind begins.
class ProgramScreenTasks final : public Engine::Component {
public:
    static void Describe(Engine::Type<ProgramScreenTasks>& type);

    void Refresh();

private:
    Engine::Handle<IPassPanelOwner> m_owner;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// The new players' tasks, in their own order.
class FtueScreenTasks final : public Engine::Component {
public:
    static void Describe(Engine::Type<FtueScreenTasks>& type);

    void Refresh();

private:
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// One task: its goal, how far it has come, its reward, and the button that collects it.
class PassTaskItem : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eState, Active, Collected, Expired, Finished);

    /// Names of the entry's variables that both its refresh and its collect action set.
    static constexpr const char* COLLECTABLE_KEY = "collectable";
    static constexpr const char* STATE_KEY = "state";
    static constexpr const char* IS_DISPLAY_TIME_KEY = "is_display_time";

    static void Describe(Engine::Type<PassTaskItem>& type);
    /// Finished first, then Active, Collected and Expired.
    static int DisplayOrder(eState state);
    static eState StateOf(const PeriodicTasks::Task& task);
    /// A tab that is chosen anew marks as new only the tasks that have not been shown yet.
    static void ForgetNewBadges();

    void OnInitItem(int index, const Engine::Value& data) override;
    void Collect();

protected:
    virtual void AddAdditionalDataOnRefresh() = 0;
    Engine::Handle<KW::Frontend::UIDataDictionary> Variables() const { return m_dd; }

    Engine::Ref<PeriodicTasks::Task> m_task;

private:
    void Refresh();
    void OnRefused();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

class ProgramTaskItem final : public PassTaskItem {
public:
    static void Describe(Engine::Type<ProgramTaskItem>& type) { type.Base<PassTaskItem>(); }

private:
    void AddAdditionalDataOnRefresh() override;
};

class FtueTaskItem final : public PassTaskItem {
public:
    static void Describe(Engine::Type<FtueTaskItem>& type) { type.Base<PassTaskItem>(); }

private:
    void AddAdditionalDataOnRefresh() override;
};

}  // namespace Brim
