/*
 * Plays a crate animation in a scene instantiated under this screen, whose camera draws into a
 * texture that a UI image shows. Activation waits for the screen transition, builds the scene,
 * picks a crate entry from the reward's first item and hands it to the scene's state machine as
 * variables before sending START. The machine then runs by itself until OnRevealComplete, which
 * fades out and passes the stored reward to the rewards screen. Disabling stops the routines and
 * gives up the scene and the texture, so each activation builds its own.
 */
#include "game/ui/reveal/RevealSafeDropScreen.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/ui/reveal/RevealBallPassScene.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

// The two differ only in alpha, so a fade between them changes nothing but the opacity.
const Color kOpaqueBlack{0, 0, 0, 1};
const Color kClearBlack{0, 0, 0, 0};

/// The entries of one resource, the largest first; equal ones keep their order.
std::vector<RevealSafeDropAmountParam> EntriesFor(const std::vector<RevealSafeDropParam>& params, eResourceType type) {
    std::vector<RevealSafeDropAmountParam> entries;
    for (const RevealSafeDropParam& param : params)
        if (param.ResourceType == type)
            entries.insert(entries.end(), param.AmountParams.begin(), param.AmountParams.end());
    // FirstThatFits relies on this descending order: in any other, a low threshold could hide a
    // higher one that also fits.
    std::ranges::stable_sort(entries, std::greater{}, &RevealSafeDropAmountParam::MinRequired);
    return entries;
}

std::optional<RevealSafeDropAmountParam> FirstThatFits(const std::vector<RevealSafeDropAmountParam>& entries,
                                                       int amount) {
    // With thresholds 500, 100 and 1, an amount of 250 passes over 500 and takes 100. An amount
    // below the smallest threshold, or an empty list, gives no entry.
    const auto found =
        std::ranges::find_if(entries, [amount](const auto& entry) { return entry.MinRequired <= amount; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

ENGINE_REGISTER(RevealSafeDropScreen);

void RevealSafeDropAmountParam::Describe(Type<RevealSafeDropAmountParam>& type) {
    type.Field("m_itemModelPath", &RevealSafeDropAmountParam::m_itemModelPath)
        .Field("MinRequired", &RevealSafeDropAmountParam::MinRequired)
        .Field("OverflowSoundId", &RevealSafeDropAmountParam::OverflowSoundId)
        .Names("sound")
        .Field("CrateSize", &RevealSafeDropAmountParam::CrateSize);
}

void RevealSafeDropParam::Describe(Type<RevealSafeDropParam>& type) {
    type.Field("ResourceType", &RevealSafeDropParam::ResourceType)
        .Field("AmountParams", &RevealSafeDropParam::AmountParams);
}

void RevealSafeDropScreen::Describe(Type<RevealSafeDropScreen>& type) {
    type.Field("m_revealRenderImage", &RevealSafeDropScreen::m_revealRenderImage)
        .Field("m_revealParent", &RevealSafeDropScreen::m_revealParent)
        .Field("m_revealPrefab", &RevealSafeDropScreen::m_revealPrefab)
        .Field("m_revealItemParams", &RevealSafeDropScreen::m_revealItemParams)
        .Field("m_fadeImage", &RevealSafeDropScreen::m_fadeImage)
        .Field("m_fadeInDuration", &RevealSafeDropScreen::m_fadeInDuration)
        .Field("m_fadeOutDuration", &RevealSafeDropScreen::m_fadeOutDuration)
        .Handler("OnRevealComplete", &RevealSafeDropScreen::OnRevealComplete);
}

void RevealSafeDropScreen::OnScreenActivated() {
    // Ends what an earlier activation left running, so that two runs cannot both build a scene.
    StopAllRoutines();
    StartRoutine(ScreenActivated());
}

Routine RevealSafeDropScreen::ScreenActivated() {
    co_await RevealController::WaitForScreenTransition(GetSceneObject()->Name());
    const Handle<UIDataDictionary> variables = GetComponent<UIDataDictionary>();
    variables->SetVariable("is_server_busy", true);
    // Runs beside this routine: the picture clears from black while the scene is set up.
    StartRoutine(FadeScreen(kOpaqueBlack, kClearBlack, m_fadeInDuration));
    // Sets m_reveal and m_revealFSM, which the steps below use.
    InstantiateRevealAnimation();

    m_renderTexture = Make<RenderTexture>(Screen::Width(), Screen::Height(), 24, GetRenderTextureFormat());
    m_renderTexture->name = "RevealSafeDropTexture";
    m_revealRenderImage->SetTexture(m_renderTexture);
    // The scene may name its camera in this variable. If it is absent or holds no object, a camera
    // among the scene's children serves, even an inactive one.
    const GraphVariable* cameraObject = m_revealFSM->Variables().Find("RevealCamera");
    const Handle<SceneObject> cameraHolder = cameraObject ? cameraObject->Get().AsHandle<SceneObject>() : nullptr;
    const Handle<Camera> camera =
        cameraHolder ? cameraHolder->GetComponent<Camera>() : m_reveal->GetComponentInChildren<Camera>(true);
    if (camera) camera->targetTexture = m_renderTexture;

    // Kept in a member because DisplayRewardScreen needs it after the animation, when this routine
    // has long ended.
    m_reward = RevealController::Instance()->Reward();
    // Only the first item decides the crate, though the rewards screen gets the whole reward.
    const std::optional<RevealSafeDropAmountParam> entry =
        m_reward.m_items.empty() ? std::nullopt : GetRevealItemParam(m_reward.m_items.front());
    // Without a fitting entry these variables stay as the scene has them, and the animation starts
    // all the same.
    if (entry) {
        m_lastPrefab = Assets::Load<SceneObject>(entry->m_itemModelPath);
        m_revealFSM->Variables().Set("ItemPrefab", Value(m_lastPrefab));
        m_revealFSM->Variables().Set("OpenCrateSoundId", entry->OverflowSoundId);
        m_revealFSM->Variables().Set("Size", EnumName(entry->CrateSize));
    }
    // Sent last, so that the machine finds its variables set and the camera pointed at the
    // texture.
    m_revealFSM->SendEvent("START");
    variables->SetVariable("is_server_busy", false);
}

void RevealSafeDropScreen::InstantiateRevealAnimation() {
    m_reveal = Instantiate(Handle<SceneObject>(m_revealPrefab), m_revealParent);
    m_revealFSM = m_reveal->GetComponentInChildren<StateMachine>(true);
}

// The fallback compares the same number with the thresholds for credits: 250 of a resource that
// has no fitting entry is treated like 250 credits.
std::optional<RevealSafeDropAmountParam> RevealSafeDropScreen::GetRevealItemParam(
    const RewardsDefinition::Item& item) const {
    if (auto entry = FirstThatFits(EntriesFor(m_revealItemParams, item.m_resourceType), item.m_num)) return entry;
    return FirstThatFits(EntriesFor(m_revealItemParams, eResourceType::credits), item.m_num);
}

// Time is taken off before the colour is set, so the last pass has a negative rest and lands
// exactly on endColor. A duration of 0 takes one pass, straight to endColor.
Routine RevealSafeDropScreen::FadeScreen(Color startColor, Color endColor, float duration) {
    m_fadeImage->SetColor(startColor);
    for (float left = duration; left >= 0;) {
        left -= Time::DeltaTime();
        const float progress = duration > 0 ? std::clamp((duration - left) / duration, 0.0f, 1.0f) : 1.0f;
        m_fadeImage->SetColor(LerpUnclamped(startColor, endColor, progress));
        co_await NextFrame();
    }
}

void RevealSafeDropScreen::OnRevealComplete() {
    // The two routines run side by side, and the second waits as long as the fade lasts, so the
    // rewards appear over black.
    StartRoutine(FadeScreen(kClearBlack, kOpaqueBlack, m_fadeOutDuration));
    StartRoutine(DisplayRewardScreenAfterFade());
}

Routine RevealSafeDropScreen::DisplayRewardScreenAfterFade() {
    co_await WaitSeconds(m_fadeOutDuration);
    DisplayRewardScreen();
}

void RevealSafeDropScreen::DisplayRewardScreen() {
    RewardsScreen::InitScreen();
    RewardsScreen::ShowRewards(m_reward);
    RevealController::Instance()->Close("ON_DONE");
}

// The routines stop first, as they use the objects released below. The checks cover a screen
// disabled before its transition ended, when neither the scene nor the texture exists yet.
void RevealSafeDropScreen::OnScreenDisabled() {
    StopAllRoutines();
    if (m_reveal) std::exchange(m_reveal, nullptr)->Destroy();
    m_revealFSM = nullptr;
    if (m_renderTexture) std::exchange(m_renderTexture, nullptr)->Release();
}

}  // namespace Brim
