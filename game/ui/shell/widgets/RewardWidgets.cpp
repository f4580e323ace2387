/*
 * Turns a reward handed over by a list or a binder into variables of the dictionary on the
 * widget's own object, from which the layout is drawn. Data arrives through OnInitItem, which
 * unboxes it and passes the parts on; data of the wrong type is logged or ignored, and the
 * variables stay as they were. Some widgets also keep what they were given, because a button or a
 * frame update needs it later: the pack widget for its dialogs, the preview button for its screen,
 * the off-screen marker for its target. The calendar's days are worked out from the player's
 * progress instead.
 */
#include "game/ui/shell/widgets/RewardWidgets.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIGridPopulator.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/app/promotions/AmazonMarketplaceRewards.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shell/widgets/ResourceWidgets.h"
#include "game/ui/shop/ChainedOffers.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(XPRewardWidget);
ENGINE_REGISTER(EventPointsRewardWidget);
ENGINE_REGISTER(LeaguePointsRewardWidget);
ENGINE_REGISTER(SquadPointsRewardWidget);
ENGINE_REGISTER(StadiumTrophyRewardWidget);
ENGINE_REGISTER(ProgramPointsRewardWidget);
ENGINE_REGISTER(AvatarRewardWidget);
ENGINE_REGISTER(HelmetRewardWidget);
ENGINE_REGISTER(PackRewardWidget);

// Takes either a dictionary's pair, whose value is the number, or a reward item, whose count is.
// Anything else is ignored without a message. Set is virtual, so a subclass can publish more from
// the same call.
void PointsRewardWidget::OnInitItem(int, const Value& data) {
    if (const auto* pair = data.Unbox<Dictionary::Entry>()) Set(pair->second.ToInt());
    if (const auto* item = data.Unbox<RewardsDefinition::Item>()) Set(item->m_num);
}

void PointsRewardWidget::Set(int value) { GetComponent<UIDataDictionary>()->SetVariable("value", value); }

// The program's id is read again with each number, so it is the one that holds when the reward is
// set, not when the widget was made.
void ProgramPointsRewardWidget::Set(int value) {
    PointsRewardWidget::Set(value);
    GetComponent<UIDataDictionary>()->SetVariable("program_id", PlayerData::GetSeasonalProgramData()->ProgramId());
}

void AvatarRewardWidget::OnInitItem(int, const Value& data) {
    if (const auto* item = data.Unbox<RewardsDefinition::Item>()) return Set(item->m_id, item->m_num);
    Log::Error(Format("Failed to convert AvatarRewardWidget data of type {0}", TypeNameOf(data)));
}

void AvatarRewardWidget::Set(const std::string& defId, int value) {
    GetComponent<UIDataDictionary>()->SetVariables({{"def_id", defId}, {"value", value}});
}

void HelmetRewardWidget::OnInitItem(int, const Value& data) {
    if (const auto* item = data.Unbox<RewardsDefinition::Item>())
        return GetComponent<UIDataDictionary>()->SetVariables({{"def_id", item->m_id}, {"value", item->m_num}});
    Log::Error(Format("Failed to convert HelmetRewardWidget data of type {0}", TypeNameOf(data)));
}

// The handlers are registered by name, so renaming one here breaks whatever refers to it by that
// text.
void PackRewardWidget::Describe(Type<PackRewardWidget>& type) {
    type.Handler("OpenPackInfoModal", &PackRewardWidget::OpenPackInfoModal)
        .Handler("OpenPackInfoNoQuickNav", &PackRewardWidget::OpenPackInfoNoQuickNav)
        .Handler("OpenPackInfoOfferNodeModal", &PackRewardWidget::OpenPackInfoOfferNodeModal)
        .Handler("ShowCollectedDialog", &PackRewardWidget::ShowCollectedDialog);
}

// The nearest pack of a chained offer takes precedence over a node, and with neither around the
// widget the tap does nothing.
void PackRewardWidget::OpenPackInfoOfferNodeModal() const {
    if (const auto pack = GetComponentInParent<ChainedPackItem>(true)) return pack->OpenPackInfoScreen();
    if (const auto node = GetComponentInParent<ChainedNodeItem>(true)) node->OpenPackInfoScreen();
}

// Works from the item and the flag kept by the last OnInitItem. The flag comes from the status
// text in the dictionary form of the data.
void PackRewardWidget::ShowCollectedDialog() const {
    AmazonPackDialog::ShowByDefId(EnumName(m_item.m_type), m_item.m_id, m_isCollected);
}

// Does nothing outside the front end, while screens are changing, or before a pack with an id has
// been given. The id goes through TieredDefId first, so the screen may open on another id than the
// one in m_item.
void PackRewardWidget::OpenPackInfo(bool allowQuickNav) const {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    if (!ClientLink::IsInFrontend() || !screens || screens->IsTransitioning() || m_item.m_id.empty()) return;
    const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true);
    const auto layer = GetComponentInParent<KW::Frontend::FELayer>(true);
    // The name of the surrounding screen says where the pack was opened from; a widget on a layer
    // without a screen gives the layer's name, and one with neither gives an empty text.
    const std::string location = screen  ? screen->GetSceneObject()->Name()
                                 : layer ? layer->GetSceneObject()->Name()
                                         : std::string();
    const auto payload = Make<PackInfoStateData>(PackInfoStateData::TieredDefId(m_item.m_id), location, allowQuickNav);
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", "", payload,
                                                            {this, [](auto...) {}});
}

// A bare item says nothing of a status; the dictionary form carries both.
// DD_SetSingleRewardWithCollectedStatus hands over the dictionary for packs.
void PackRewardWidget::OnInitItem(int, const Value& data) {
    if (const auto* item = data.Unbox<RewardsDefinition::Item>()) return ReadItem(*item);
    if (!data.IsDictionary())
        return Log::Error(Format("Failed to convert PackRewardWidget data of type {0}", TypeNameOf(data)));

    // The status is compared as lower-case text, so "True" and "true" both count.
    const std::string status = ToLower(data.AsDictionary().Get(CollectedStatusKey).ToString());
    const auto* item = data.AsDictionary().Get(RewardsDefinitionKey).Unbox<RewardsDefinition::Item>();
    // Without an item, or with a status that is neither word, the whole value is dropped, so that
    // the flag and the item do not come from different values.
    if (!item || (status != "true" && status != "false")) return;
    m_isCollected = status == "true";
    ReadItem(*item);
}

// Keeps a copy of the item, because the buttons act on it long after the data was handed over. The
// skin is not part of the reward and is looked up by the pack's id.
void PackRewardWidget::ReadItem(const RewardsDefinition::Item& item) {
    m_item = item;
    Set(item.m_id, PackContextParams::GetSkin(item.m_id), item.m_num);
}

void PackRewardWidget::Set(const std::string& defId, const std::string& skin, int value) {
    GetComponent<UIDataDictionary>()->SetVariables({{"def_id", defId}, {"skin", skin}, {"value", value}});
}

namespace {

/// Shows its first child to a member whose points do not count for the clan.
class SquadPointNotScoringWidget final : public Component {
    // Checked each time the object is enabled, not while it stays on. Without clan data, or when
    // the player is not found in it, the child is hidden, just as for a member who can score.
    void OnEnable() override {
        const auto clans = KW::Server::PlayerClanData::Instance();
        const auto member = clans ? clans->FindPlayerData(PlayerData::Instance()->PlayerId()) : nullptr;
        GetTransform()->GetChild(0)->GetSceneObject()->SetActive(member && !member->m_canScore);
    }
};

/// A marker that shows the reward of its row, a dictionary with a "reward" and a "target_transform", and stays on top
/// of that target. It publishes the reward alone as "reward" and the whole row, which the reward binder reads, as
/// "row".
class OffscreenRewardWidget final : public Component, public IGridPopulatorItem {
public:
    static constexpr std::string_view RewardKey = "reward";
    static constexpr std::string_view TargetTransformKey = "target_transform";

    void OnInitItem(int, const Value& data) override {
        // The dictionary is looked up once and kept, since a marker may be given a new row many
        // times.
        if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
        const Dictionary& row = data.AsDictionary();
        m_targetTransform = row.Get(TargetTransformKey).AsHandle<Transform>();
        // A marker outside such a populator still shows its reward and follows its target; it is
        // just not registered.
        if (const auto populator = GetComponentInParent<OffscreenIndicatorPopulator>())
            populator->RegisterIndicator(GetTransform());
        m_dd->SetVariables({{std::string(RewardKey), row.Get(RewardKey)}, {"row", data}});
    }

private:
    void Update() override {
        // The position is copied each frame, because the target moves as the list scrolls. Without
        // a target the marker stays where it is.
        if (m_targetTransform) GetTransform()->SetPosition(m_targetTransform->Position());
    }

    Handle<Transform> m_targetTransform;
    Handle<UIDataDictionary> m_dd;
};

/// Opens the whole list of a bundle that is too long to be shown in place.
class OpenRewardsPreviewScreenButton final : public Component {
public:
    static void Describe(Type<OpenRewardsPreviewScreenButton>& type) {
        type.Field("m_maxCount", &OpenRewardsPreviewScreenButton::m_maxCount)
            .Field("m_title", &OpenRewardsPreviewScreenButton::m_title)
            .Field("m_subtitle", &OpenRewardsPreviewScreenButton::m_subtitle)
            .Handler("OpenRewardsPreview", &OpenRewardsPreviewScreenButton::OpenRewardsPreview);
    }

    // Must be called before the button is of use, since it stores the bundle that the press will
    // show. The button appears when the bundle has more items than the limit: with 4, four items
    // hide it and five show it.
    void Init(const RewardsDefinition& bundle) {
        m_rewardsDefinition = bundle;
        GetComponent<UIDataDictionary>()->SetVariable("show_widget", std::ssize(bundle.m_items) > m_maxCount);
    }

    // The payload is made at the press, from the bundle of the last Init, and holds all of its
    // items, not just those beyond the limit.
    void OpenRewardsPreview() {
        FEFlowController::Instance()->PushFlowFsm(
            "RewardPreview", Make<RewardPreviewStateData>(m_title, m_subtitle, m_rewardsDefinition));
    }

private:
    int m_maxCount = 4;
    std::string m_title = "TEXT_DefaultRewardsPreviewTitle";
    std::string m_subtitle = "TEXT_DefaultRewardsPreviewSubtitle";
    RewardsDefinition m_rewardsDefinition;
};

// Passes a bundle from its variable to the preview button on the same object. Other values are
// ignored, so the button keeps the bundle it had.
class DD_SetOpenRewardPreviewButton final : public UIDataDictionaryListener {
public:
    void OnVariableUpdated(const Value& val) override {
        if (const auto* bundle = val.Unbox<RewardsDefinition>())
            GetComponent<OpenRewardsPreviewScreenButton>()->Init(*bundle);
    }
};

// Where a day stands against the next reward to collect. CURRENT and NEXT both mean that very day:
// the first when it can be collected now, the second when the player still has to wait.
ENGINE_ENUM(eDailyRewardState, COLLECTED, CURRENT, NEXT, FUTURE);

/// One day of the reward calendar.
class DailyRewardItem final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int, const Value& data) override {
        const RewardCalender& progress = *PlayerData::GetRewardCalender();
        const Ref<RewardCalenderParams::Calendar> calendar = progress.GetCalender();
        const auto* day = data.Unbox<RewardCalenderParams::DailyReward>();
        // The test for an empty calendar has to come before front() and back() below, which need
        // at least one reward.
        if (!day || !calendar || calendar->m_rewards.empty()) return;

        const bool isFirst = day->m_id == calendar->m_rewards.front().m_id;
        const eDailyRewardState state = StateOf(day->m_id, progress);
        // Ids count from zero and the shown day from one, so the day with id 0 is "day" 1.
        const Dictionary values{{"id", day->m_id},
                                {"day", day->m_id + 1},
                                {"reward", Value::From(day->m_reward)},
                                {"is_first", isFirst},
                                {"is_last", day->m_id == calendar->m_rewards.back().m_id}};
        // The same variable carries two different times: for NEXT, when collecting becomes
        // possible; for CURRENT, when it ends. Collected and future days set neither.
        if (state == eDailyRewardState::NEXT) values.Set("time_remaining", progress.GetNextCollectionTS());
        if (state == eDailyRewardState::CURRENT) {
            values.Set("time_remaining", progress.GetEndOfCollectionTS());
            // The first day is not marked as expiring, nor is any day when the collection period
            // is 0.
            values.Set("can_expire", !isFirst && progress.m_collectionPeriod != 0);
        }
        values.Set("state", state);
        GetComponent<UIDataDictionary>()->SetVariables(values);
    }

private:
    // With 3 as the next collectable reward, days 0 to 2 are COLLECTED and 4 onwards FUTURE; day 3
    // is CURRENT or NEXT, depending on CanCollect.
    static eDailyRewardState StateOf(int day, const RewardCalender& progress) {
        if (day < progress.GetNextCollectableReward()) return eDailyRewardState::COLLECTED;
        if (day > progress.GetNextCollectableReward()) return eDailyRewardState::FUTURE;
        return progress.CanCollect() ? eDailyRewardState::CURRENT : eDailyRewardState::NEXT;
    }
};

ENGINE_REGISTER(SquadPointNotScoringWidget);
ENGINE_REGISTER(OffscreenRewardWidget);
ENGINE_REGISTER(OpenRewardsPreviewScreenButton);
ENGINE_REGISTER(DD_SetOpenRewardPreviewButton);
ENGINE_REGISTER(DailyRewardItem);

}  // namespace
}  // namespace Brim
