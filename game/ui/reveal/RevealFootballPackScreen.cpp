/*
 * Plays the opening of a pack and then uncovers its cards one at a time, with the pack and the
 * current card's effect drawn by two cameras into render textures. OnScreenActivated starts a
 * chain of routines, MainReveal into CardSequence, which waits on the State of each slot in turn.
 * Taps, the timer in Update and the animation handlers move that State forward and so let the
 * chain go on. OnRevealAll cuts the chain off and finishes the slots itself; both ways end in
 * FinishCardAnimations. OnScreenDisabled stops the routines before it destroys the slots and
 * textures they use.
 */
#include "game/ui/reveal/RevealFootballPackScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/packs/PackData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/reveal/PackRevealLineupUtility.h"
#include "game/ui/reveal/RevealBallPassScene.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEScreen;
using KW::Frontend::UIDataDictionary;
using EState = PackRevealItemParent::EState;
using eLesson = PlayerTutorial::eLesson;

namespace {

constexpr const char* kScreenName = "RevealFootballPackScreen";
// The limit for one wait, not for the whole reveal: WaitForTextures runs once before the pack
// opens and again for each card.
constexpr double kTextureWaitSeconds = 4;
constexpr int kCardTextureSize = 1000;
constexpr float kFlashFadeSeconds = 0.6f;

KW::Audio::SoundManager2D* Sounds() { return KW::Audio::SoundManager2D::Instance().Get(); }

}  // namespace

ENGINE_REGISTER(RevealFootballPackScreen);

// Fields and handlers are registered under these strings, so renaming a member here without its
// users breaks the link at run time, not at compile time.
void RevealFootballPackScreen::Describe(Type<RevealFootballPackScreen>& type) {
    type.Field("m_cardRevealTime", &RevealFootballPackScreen::m_cardRevealTime)
        .Field("m_postCardWaitDuration", &RevealFootballPackScreen::m_postCardWaitDuration)
        .Field("m_postCardCameraMoveDuration", &RevealFootballPackScreen::m_postCardCameraMoveDuration)
        .Field("m_cardScaleOnPress", &RevealFootballPackScreen::m_cardScaleOnPress)
        .Field("m_collectDelayTime", &RevealFootballPackScreen::m_collectDelayTime)
        .Field("m_packIntroSoundId", &RevealFootballPackScreen::m_packIntroSoundId)
        .Names("sound")
        .Field("m_packOpenSoundId", &RevealFootballPackScreen::m_packOpenSoundId)
        .Names("sound")
        .Field("m_packRumbleSoundId", &RevealFootballPackScreen::m_packRumbleSoundId)
        .Names("sound")
        .Field("m_packRevealRawImage", &RevealFootballPackScreen::m_packRevealRawImage)
        .Field("m_packCamera", &RevealFootballPackScreen::m_packCamera)
        .Field("m_packFSM", &RevealFootballPackScreen::m_packFSM)
        .Field("m_onPackLoadedListenerFSMs", &RevealFootballPackScreen::m_onPackLoadedListenerFSMs)
        .Field("m_packRevealItemParent", &RevealFootballPackScreen::m_packRevealItemParent)
        .Field("m_content", &RevealFootballPackScreen::m_content)
        .Field("m_layoutGroup", &RevealFootballPackScreen::m_layoutGroup)
        .Field("m_sizeFitter", &RevealFootballPackScreen::m_sizeFitter)
        .Field("m_scrollRect", &RevealFootballPackScreen::m_scrollRect)
        .Field("m_cardEffectRawImage", &RevealFootballPackScreen::m_cardEffectRawImage)
        .Field("m_cardEffectParent", &RevealFootballPackScreen::m_cardEffectParent)
        .Field("m_cardCamera", &RevealFootballPackScreen::m_cardCamera)
        .Field("m_cardRevealFlash", &RevealFootballPackScreen::m_cardRevealFlash)
        .Field("m_cardLayoutParent", &RevealFootballPackScreen::m_cardLayoutParent)
        .Field("m_cardLayer3D", &RevealFootballPackScreen::m_cardLayer3D)
        .Field("m_defaultCardEffect", &RevealFootballPackScreen::m_defaultCardEffect)
        .Handler("OnRevealAll", &RevealFootballPackScreen::OnRevealAll)
        .Handler("OnCollectClicked", &RevealFootballPackScreen::OnCollectClicked)
        .Handler("OnCardIntroAnimationComplete", &RevealFootballPackScreen::OnCardIntroAnimationComplete)
        .Handler("OnCardRevealItem", &RevealFootballPackScreen::OnCardRevealItem);
}

void RevealFootballPackScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    // Both cameras stay off until the screen is activated, since they serve only the reveal.
    if (m_cardCamera) m_cardCamera->SetEnabled(false);
    if (m_packCamera) m_packCamera->SetEnabled(false);
}

// Puts the screen back to its starting state, as the same object may be shown again after
// OnScreenDisabled. The scroll view stays off until the end, because the sequence moves the row
// itself.
void RevealFootballPackScreen::OnScreenActivated() {
    CanCollect = false;
    Finished = false;
    PackRevealLineupUtility::SetWorkingLineup();
    m_loadedCards.clear();
    m_scrollRect->horizontalScrollbarVisibility = ScrollView::eScrollbarVisibility::AutoHide;
    m_scrollRect->SetEnabled(false);
    m_content->SetLocalPosition(Vector3(0));
    m_cardLayoutParent->SetLocalPosition(Vector3(0));
    m_cardLayer3D->SetActive(true);
    m_packRevealItemParent->GetSceneObject()->SetActive(false);
    m_cardEffectRawImage->GetSceneObject()->SetActive(false);

    const Ref<PackData>& pack = RevealController::Instance()->GetPackData();
    // The count starts at 1 because it names the card being shown, not how many are done. Without
    // a pack, as for a shop item, the model falls back to football.
    m_dd->SetVariables({{"revealed_card_count", 1},
                        {"finished", false},
                        {"state", "BUSY"},
                        {"show_revealed_card_text", false},
                        {"show_scrollbar", false},
                        {"show_reveal_all", false},
                        {"skin", pack ? pack->m_revealSkin : std::string()},
                        {"reveal_model_type", Value::From(pack ? pack->RevealType() : PackData::eRevealType::football)},
                        {"pack_card_count", 0}});
    m_packFSM->Variables().Set("Model", EnumName(pack ? pack->RevealType() : PackData::eRevealType::football));
    m_mainReveal = StartRoutine(MainReveal());

    m_packTexture = Make<RenderTexture>(Screen::Width(), Screen::Height(), 24, GetRenderTextureFormat());
    m_packTexture->name = "PackRevealTexture";
    m_packRevealRawImage->SetTexture(m_packTexture);
    m_packRevealRawImage->SetColor(Color::White());
    m_packCamera->targetTexture = m_packTexture;
    m_packCamera->SetEnabled(true);
    // The state machine's variables, Model above and this one, are set before START so that its
    // first states can already read them.
    m_packFSM->Variables().Set("ScreenShakeController", Value(m_packCamera->GetSceneObject()));
    m_packFSM->SendEvent("START");
}

// Nothing is played until the screen has arrived and the busy overlay has gone; otherwise the
// intro would start behind it.
Routine RevealFootballPackScreen::MainReveal() {
    co_await RevealController::WaitForScreenTransition(kScreenName);
    m_cardCamera->SetEnabled(false);
    m_packCamera->SetEnabled(true);
    m_packRevealRawImage->GetSceneObject()->SetActive(true);
    // Runs beside the sequence rather than being awaited, so the length of the sound doesn't hold
    // up the cards. The handle lets CardSequence and CancelPackReveal end it early.
    m_introSound = StartRoutine(IntroSound());
    co_await WaitSeconds(1);
    co_await CardSequence();
}

Routine RevealFootballPackScreen::IntroSound() {
    const auto sounds = Sounds();
    if (!sounds || m_packIntroSoundId.empty()) co_return;
    const Handle<AudioSource> intro = sounds->PlaySound(m_packIntroSoundId);
    // A missing source counts as finished, so a sound that couldn't start leads straight on to the
    // rumble.
    co_await WaitUntil([intro] { return !intro || !intro->IsPlaying(); });
    if (!m_packRumbleSoundId.empty()) sounds->PlaySound(m_packRumbleSoundId, false, true);
}

// Returns as soon as the texture manager is idle, or after four seconds at the latest. A timeout
// is reported and the reveal goes on, so a stuck download delays the cards but can't block them.
Routine RevealFootballPackScreen::WaitForTextures() {
    const auto textures = KW::Frontend::TextureManager::Instance();
    const double deadline = Time::RealtimeSinceStartup() + kTextureWaitSeconds;
    while (textures && textures->IsBusy() && Time::RealtimeSinceStartup() < deadline) co_await NextFrame();
    if (!textures || !textures->IsBusy()) co_return;
    // A failure while building or sending the report is only logged, so that it can't end the
    // sequence that awaits this routine.
    try {
        KW::CoreAnalytics::Log("texturemanager_timeout", {{"summary", textures->GetBusyTextureSummary()}},
                               KW::CoreAnalytics::ELASTICSEARCH);
    } catch (const std::exception& error) {
        Log::Error(error.what(), this);
    }
}

// Runs the whole reveal: it gets the pack ready, then takes each card through showing its effect,
// waiting for the reveal and sliding on. It never reveals a card itself but waits for
// OnCardRevealItem to do so.
Routine RevealFootballPackScreen::CardSequence() {
    co_await WaitForTextures();
    SendToListeners("ON_PACK_LOADED");
    // The intro routine is stopped before the sounds. The other way round, it could still start
    // the rumble after StopPackSounds had run.
    std::exchange(m_introSound, {}).Stop();
    StopPackSounds();
    m_reward = RevealController::Instance()->Reward();

    m_cardTexture = Make<RenderTexture>(kCardTextureSize, kCardTextureSize, 24, GetRenderTextureFormat());
    m_cardTexture->name = "CardRevealFXTexture";
    m_cardCamera->targetTexture = m_cardTexture;
    m_cardCamera->GetTransform()->SetLocalPosition({0, 0, -1});
    m_cardEffectRawImage->SetTexture(m_cardTexture);
    m_cardEffectRawImage->SetUvRect({0, 0, 1, 1});
    m_cardEffectRawImage->GetSceneObject()->SetActive(true);

    const int count = static_cast<int>(m_reward.m_items.size());
    // An empty reward skips the loop, and with it OpenPack, and goes straight to the closing
    // steps.
    for (int index = 0; index < count; ++index) {
        const bool isLast = index == count - 1;
        DestroyCardEffect();
        // The row must exist before ShowCardEffect, which reads its slot from m_loadedCards. All
        // slots are built at once, and later passes only move along them.
        if (index == 0) BuildRow(m_reward);
        ShowCardEffect(index);
        co_await WaitForTextures();
        // The pack opens only after the first card's effect exists and its textures have had their
        // wait, so the card is there when the pack fades.
        if (index == 0) {
            co_await OpenPack();
            m_packRevealRawImage->GetSceneObject()->SetActive(false);
            const int threshold = ClientTweakParams::Instance()->m_minItemsToShowPackRevealSkip;
            // The button to reveal all appears only now, with the pack open, and only for packs
            // that reach the configured number of items.
            m_dd->SetVariable("show_reveal_all", count >= threshold);
            PlaceRowAt(0);
            co_await WaitSeconds(0.5);
            co_await ResetRowLayout();
        }
        m_dd->SetVariable("revealed_card_count", index + 1);
        // Time spent on the pack or on sliding doesn't count: each card gets the full
        // m_cardRevealTime before it reveals itself.
        m_autoRevealTimer = 0;

        // Taps count only between these two assignments. Outside them OnCardPressed returns at
        // once, so a tap during a slide can't start the next card early.
        m_isReadyToReveal = true;
        co_await WaitUntil([this, index] { return m_loadedCards[index]->State == EState::Revealed; });
        m_isReadyToReveal = false;
        // The flash may still be active from the previous card, and activating it again would then
        // change nothing. Switching it off first restarts it.
        m_cardRevealFlash->SetActive(false);
        m_cardRevealFlash->SetActive(true);
        // After the last card there is no slot to slide to; the steps after the loop centre the
        // row instead.
        if (isLast) break;
        co_await WaitForRevealToSettle(index);
        // The slide isn't awaited. The next card starts after a third of it, so with a duration of
        // 0.6 s its effect appears after 0.2 s while the row is still moving.
        StartRoutine(SlideRowTo(static_cast<float>(index + 1)));
        co_await WaitSeconds(m_postCardCameraMoveDuration / 3);
    }
    if (count > 0) co_await WaitForRevealToSettle(count - 1);
    // Centres the whole row. Five cards give index 2, the middle card; four give 1.5, halfway
    // between the second and third. RowTargetX turns both into 0.
    co_await SlideRowTo(count % 2 == 1 ? static_cast<float>(count / 2) : count * 0.5f - 0.5f);
    m_scrollRect->SetEnabled(true);
    m_dd->SetVariable("show_scrollbar", true);
    FinishCardAnimations();
}

Routine RevealFootballPackScreen::OpenPack() {
    co_await WaitSeconds(3);
    if (const auto sounds = Sounds(); sounds && !m_packOpenSoundId.empty()) sounds->PlaySound(m_packOpenSoundId, true);
    co_await WaitSeconds(0.3);
    SendToListeners("ON_PACK_OPENED");
    // The pack camera goes off before the fade, so what fades out is the last picture it drew,
    // with the card already showing behind it.
    m_cardCamera->SetEnabled(true);
    m_packCamera->SetEnabled(false);
    for (float remaining = kFlashFadeSeconds; remaining > 0; remaining -= Time::DeltaTime()) {
        // Opacity follows the time left: with 0.3 s of the 0.6 s remaining it is 0.5. The loop can
        // end slightly above zero, which is why the colour is set once more after it.
        m_packRevealRawImage->SetColor({1, 1, 1, std::clamp(remaining / kFlashFadeSeconds, 0.0f, 1.0f)});
        co_await NextFrame();
    }
    m_packRevealRawImage->SetColor({1, 1, 1, 0});
    m_cardCamera->SetEnabled(true);
    m_packCamera->SetEnabled(false);
    m_dd->SetVariables({{"state", "READY"},
                        {"pack_card_count", static_cast<int>(m_loadedCards.size())},
                        {"show_revealed_card_text", true}});
}

// Gives the player time to look at the card: the pause starts only once the slot is no longer
// Revealing.
Routine RevealFootballPackScreen::WaitForRevealToSettle(int index) {
    while (m_loadedCards[index]->State == EState::Revealing) co_await NextFrame();
    co_await WaitSeconds(m_postCardWaitDuration);
}

// Switches the layout components off for a frame and on again, so that they arrange the new slots
// afresh. The second wait lets that happen before the caller goes on.
Routine RevealFootballPackScreen::ResetRowLayout() {
    m_sizeFitter->SetEnabled(false);
    m_layoutGroup->SetEnabled(false);
    co_await EndOfFrame();
    m_sizeFitter->SetEnabled(true);
    m_layoutGroup->SetEnabled(true);
    co_await EndOfFrame();
}

// Gives the row's x position that puts the card at this index in the centre. The row is laid out
// around its own middle, so an even count needs a shift of half a step. With a step of 100, five
// cards give 200 for index 0 and 0 for index 2; four cards give 150 for index 0 and -150 for index
// 3. Fractions are allowed, and 1.5 of four cards gives 0.
float RevealFootballPackScreen::RowTargetX(float index) const {
    const int count = static_cast<int>(m_reward.m_items.size());
    const auto first = m_content->ChildCount() > 0 ? m_content->GetChild(0).As<RectTransform>() : nullptr;
    // Assumes that all slots are as wide as the first. With no slots the step is the spacing
    // alone.
    const float step = (first ? first->GetRect().width : 0) + m_layoutGroup->Spacing();
    const float target = step * (static_cast<float>(count / 2) - index);
    return count % 2 == 0 ? target - step / 2 : target;
}

void RevealFootballPackScreen::PlaceRowAt(float index) {
    m_cardLayoutParent->SetLocalPosition({RowTargetX(index), 0, 0});
}

Routine RevealFootballPackScreen::SlideRowTo(float index) {
    // Start and target are read once, so a change in the row's width during the slide has no
    // effect until the next one.
    const Vector3 start = m_cardLayoutParent->LocalPosition();
    const Vector3 target{RowTargetX(index), 0, 0};
    for (float elapsed = 0; elapsed < m_postCardCameraMoveDuration; elapsed += Time::DeltaTime()) {
        const float t = std::clamp(elapsed / m_postCardCameraMoveDuration, 0.0f, 1.0f);
        m_cardLayoutParent->SetLocalPosition(start + (target - start) * t);
        co_await NextFrame();
    }
    // The loop stops short of the end, and with a duration of zero it doesn't run at all. This
    // sets the exact position in both cases.
    m_cardLayoutParent->SetLocalPosition(target);
}

// Slots are added in reward order. The rest of the screen relies on it, since CardSequence uses
// one index for the reward items and for m_loadedCards.
void RevealFootballPackScreen::BuildRow(const RewardsDefinition& reward) {
    for (const RewardsDefinition::Item& item : reward.m_items) {
        const Handle<PackRevealItemParent> slot = Instantiate(m_packRevealItemParent, m_content);
        slot->GetTransform()->SetLocalPosition(Vector3(0));
        slot->GetSceneObject()->SetActive(true);
        m_autoRevealTimer = 0;
        slot->Init(item);
        m_loadedCards.push_back(slot);
    }
}

void RevealFootballPackScreen::ShowCardEffect(int index) {
    const Handle<PackRevealItemParent>& slot = m_loadedCards[index];
    // The item's own prefab wins, then the default one. With neither, the card has no effect and
    // no state machine.
    Ref<SceneObject> prefab = slot->Item ? slot->Item->GetCardPrefab(PackData::eRevealType::football) : nullptr;
    if (!prefab) prefab = m_defaultCardEffect;
    if (!prefab) return;
    m_cardEffect = Instantiate(Handle<SceneObject>(prefab), m_cardEffectParent);
    m_cardEffect->GetTransform()->SetLocalPosition(Vector3(0));
    m_cardFSM = m_cardEffect->GetComponentInChildren<StateMachine>(true);
}

// The state machine belongs to the effect, so its handle is cleared too. It can be called with no
// effect present.
void RevealFootballPackScreen::DestroyCardEffect() {
    if (m_cardEffect) std::exchange(m_cardEffect, {})->Destroy();
    m_cardFSM = {};
}

// Reveals the next card when the player waits too long. Cards are revealed in order, so once the
// last one is Revealed there is nothing left to time. If the timer runs out while taps don't
// count, the press is ignored and the time starts again.
void RevealFootballPackScreen::Update() {
    if (m_loadedCards.empty() || !m_loadedCards.back() || m_loadedCards.back()->State == EState::Revealed) return;
    m_autoRevealTimer += Time::DeltaTime();
    if (m_autoRevealTimer < m_cardRevealTime) return;
    m_autoRevealTimer = 0;
    OnCardPressed(NextUnrevealed());
}

Handle<PackRevealItemParent> RevealFootballPackScreen::NextUnrevealed() const {
    const auto next = std::ranges::find_if(m_loadedCards, [](const Handle<PackRevealItemParent>& slot) {
        // A slot that is still Revealing counts as unrevealed, so no later card can start until it
        // is done.
        return slot && slot->State != EState::Revealed;
    });
    return next == m_loadedCards.end() ? nullptr : *next;
}

// A tap on an uncovered card is passed on to the slot. Otherwise only the next card in line
// reacts, and a tap on any other just restarts the timer. The state machine gets its event only if
// BeginReveal agrees; OnCardRevealItem later marks the slot as Revealed.
void RevealFootballPackScreen::OnCardPressed(const Handle<PackRevealItemParent>& item) {
    if (!m_isReadyToReveal || !item) return;
    if (item->State == EState::Revealed) return item->PressedAfterReveal();
    if (item == NextUnrevealed() && item->BeginReveal() && m_cardFSM) m_cardFSM->SendEvent("ON_CARD_REVEALED");
    m_autoRevealTimer = 0;
}

void RevealFootballPackScreen::OnCardPressDown(const Handle<PackRevealItemParent>& item) {
    // Only a card that could be revealed by this press changes its scale, so the effect doesn't
    // react to presses on other slots.
    if (item && item == NextUnrevealed() && item->State == EState::ReadyToReveal)
        m_cardEffectParent->SetLocalScale(Vector3(m_cardScaleOnPress));
}

void RevealFootballPackScreen::OnCardPressUp(const Handle<PackRevealItemParent>&) {
    if (m_cardEffect) m_cardEffectParent->SetLocalScale(Vector3(1));
}

void RevealFootballPackScreen::OnCardIntroAnimationComplete() {
    if (const auto next = NextUnrevealed()) next->SetAsReadyToReveal();
}

void RevealFootballPackScreen::OnCardRevealItem() {
    if (const auto next = NextUnrevealed()) RevealSlot(*next);
}

// Setting the State is what releases the wait in CardSequence. The slot may have no item, and then
// only the State changes.
void RevealFootballPackScreen::RevealSlot(PackRevealItemParent& slot) const {
    slot.State = EState::Revealed;
    if (slot.Item) slot.Item->OnReveal();
}

void RevealFootballPackScreen::OnRevealAll() {
    // The sequence must stop before any State changes, or it would take the first revealed card as
    // its cue to slide on. This also ends any slide still moving the row.
    StopAllRoutines();
    m_mainReveal = {};
    m_sizeFitter->SetEnabled(true);
    m_layoutGroup->SetEnabled(true);
    // The layout is needed at once, not at the end of the frame, so it is switched on, rebuilt by
    // force and switched off again to stay fixed.
    LayoutRebuilder::ForceRebuildImmediate(*m_content);
    m_sizeFitter->SetEnabled(false);
    m_layoutGroup->SetEnabled(false);
    DestroyCardEffect();
    for (const Handle<PackRevealItemParent>& slot : m_loadedCards) {
        if (!slot || slot->State == EState::Revealed) continue;
        // A slot already Revealing has begun, so only its last step is left. Others go through the
        // same states as in a normal reveal, without waiting for animations.
        if (slot->State != EState::Revealing) {
            slot->SetAsReadyToReveal();
            slot->BeginReveal();
        }
        RevealSlot(*slot);
    }
    // Zero centres the row for any number of cards, as RowTargetX shows.
    m_cardLayoutParent->SetLocalPosition(Vector3(0));
    m_scrollRect->SetEnabled(true);
    m_dd->SetVariables({{"show_scrollbar", true}, {"revealed_card_count", static_cast<int>(m_loadedCards.size())}});
    FinishCardAnimations();
}

// The common end of both ways through the reveal. OnRevealAll calls it after StopAllRoutines, so
// that the EnableCollect routine started here isn't stopped with the others.
void RevealFootballPackScreen::FinishCardAnimations() {
    m_dd->SetVariables({{"finished", true}, {"show_reveal_all", false}, {"show_revealed_card_text", false}});
    Finished = true;
    StartRoutine(EnableCollect());
    m_dd->SetVariable("team_power", PackRevealLineupUtility::GetLineupPower());
    for (const Handle<PlayerRevealItem>& item : PackRevealLineupUtility::PlayerItemsWithRosterCards(m_loadedCards))
        item->PackRevealScreenFinished();
    // During these two lessons the shadow slots are left unfilled.
    const eLesson lesson = TutorialManager::Instance()->CurrentLesson();
    if (lesson != eLesson::OpenPack && lesson != eLesson::TrainingCollectPack)
        PackRevealLineupUtility::FillShadowSlots(m_loadedCards);
}

// Collecting is allowed only after a delay, measured in real time, so a tap meant for the last
// card doesn't leave the screen.
Routine RevealFootballPackScreen::EnableCollect() {
    co_await WaitRealSeconds(m_collectDelayTime);
    CanCollect = true;
}

void RevealFootballPackScreen::OnCollectClicked() {
    DestroyCardEffect();
    // The lineup is saved before Close sends the event that leaves the reveal, while this screen's
    // state is still there.
    PackRevealLineupUtility::SaveLineup("on_football_pack", kScreenName);
    RevealController::Instance()->Close("ON_DONE");
}

void RevealFootballPackScreen::RefreshPlayers() {
    m_dd->SetVariable("team_power", PackRevealLineupUtility::GetLineupPower());
    for (const Handle<PlayerRevealItem>& item : PackRevealLineupUtility::PlayerItemsWithRosterCards(m_loadedCards))
        item->RefreshDD();
}

void RevealFootballPackScreen::OnFocus(bool) {
    for (int child = 0; child < m_content->ChildCount(); ++child)
        if (const auto slot = m_content->GetChild(child)->GetComponent<PackRevealItemParent>()) slot->Refresh();
}

// Silences the intro and rumble, then leaves through ON_FAIL. With a message to show, or when the
// pack is sold out, that waits until the dialog is answered; otherwise it happens at once.
void RevealFootballPackScreen::CancelPackReveal(eBuyPackStatus status, const std::string& errorMessage) {
    // Stopped first, or the routine would take the fading intro as finished and start the rumble.
    std::exchange(m_introSound, {}).Stop();
    if (const auto sounds = Sounds()) {
        if (!m_packIntroSoundId.empty()) StartRoutine(sounds->FadeSoundOut(m_packIntroSoundId, 0.3f));
        if (!m_packRumbleSoundId.empty()) sounds->StopSound(m_packRumbleSoundId);
    }
    const auto leave = [this] {
        // The reveal's flow may have ended while the message was up, and taken with it all there was to end.
        const std::string& stack = GetComponent<FEScreen>()->StackName();
        if (const auto flows = KW::Frontend::FEFlowController::Instance(); flows->HasStack(stack))
            flows->SendFlowEvent("ON_FAIL", stack);
    };
    if (errorMessage.empty() && status != eBuyPackStatus::SOLD_OUT) return leave();
    MessageDialog::Show(status == eBuyPackStatus::SOLD_OUT ? "TEXT_PackSoldOut" : errorMessage, "TEXT_OK",
                        {this, leave});
}

void RevealFootballPackScreen::SendToListeners(const std::string& event) const {
    for (const Handle<StateMachine>& listener : m_onPackLoadedListenerFSMs)
        if (listener) listener->SendEvent(event);
}

void RevealFootballPackScreen::StopPackSounds() const {
    if (const auto sounds = Sounds(); sounds && !m_packRumbleSoundId.empty()) sounds->StopSound(m_packRumbleSoundId);
}

void RevealFootballPackScreen::OnScreenDisabled() {
    if (m_cardCamera) m_cardCamera->SetEnabled(false);
    if (m_packCamera) m_packCamera->SetEnabled(false);
    // The routines go before the slots: CardSequence indexes m_loadedCards on each check, which
    // would be out of range once the list is cleared.
    StopAllRoutines();
    StopPackSounds();
    for (auto slot = m_loadedCards.rbegin(); slot != m_loadedCards.rend(); ++slot)
        if (*slot) (*slot)->GetSceneObject()->Destroy();
    m_loadedCards.clear();
    DestroyCardEffect();
    m_scrollRect->SetEnabled(false);
    // The exchange leaves the member null, so a second call finds nothing to release. By now both
    // cameras are off and no longer draw into the textures.
    if (m_packTexture) std::exchange(m_packTexture, nullptr)->Release();
    if (m_cardTexture) std::exchange(m_cardTexture, nullptr)->Release();
    SendToListeners("ON_PACKS_RESET");
    m_cardLayer3D->SetActive(false);
}

}  // namespace Brim
