/*
 * Runs the reveal from the opening of the screen to the collect: it waits for the 3D scene, paces
 * explosion, ball pass and landing, then builds a row of reward slots and opens them.
 * AnimationFlow holds a stage for its minimum time and raises m_canTransition; the transition
 * routines answer by changing the state and lowering it. Cards open by press, by countdown or all
 * together, and the reveal ends in OnCardRevealsFinished. m_sceneController is set when the scene
 * has loaded and cleared when the screen is disabled, so several routines test it again after a
 * wait.
 */
#include "game/ui/reveal/RevealBallPassScreen.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/reveal/PackRevealLineupUtility.h"
#include "game/ui/reveal/RevealBallPassScene.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/scrolling/DD_ScrollToElementBase.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEScreen;
using KW::Frontend::UIDataDictionary;
using EState = PackRevealItemParent::EState;

namespace {

constexpr const char* kScreenName = "RevealBallPassScreen";
/// The 3D scene that the reveal flow loads behind the screen.
constexpr const char* kSceneName = "RevealBallPass";
// ScrollToCard does nothing for shorter rows, so four cards or fewer stay where the layout puts
// them.
constexpr int kCardsBeforeScrolling = 5;
constexpr int kRenderTextureSize = 1024;
constexpr const char* kSoundsToStop[] = {"Reveal_CrowdExcitement", "Reveal_CrowdBed", "Reveal_BallMovement",
                                         "Reveal_Sparks"};

/// The row is built out of sight, and moved back once every slot is in it.
const Vector3 kBuildPosition{0, 2000, 0};

float RowSpacing(int rewardCount) {
    switch (rewardCount) {
        case 3: return 150;
        case 2: return 220;
        default: return 0;
    }
}

}  // namespace

ENGINE_REGISTER(RevealBallPassScreen);

void RevealBallPassScreen::Describe(Type<RevealBallPassScreen>& type) {
    type.Field("m_initialCardRevealTime", &RevealBallPassScreen::m_initialCardRevealTime)
        .Field("m_subsequentCardRevealTime", &RevealBallPassScreen::m_subsequentCardRevealTime)
        .Field("m_scrollTime", &RevealBallPassScreen::m_scrollTime)
        .Field("m_maxScrollTime", &RevealBallPassScreen::m_maxScrollTime)
        .Field("m_scrollRevealAllTimer", &RevealBallPassScreen::m_scrollRevealAllTimer)
        .Field("m_waitAfterRevealTime", &RevealBallPassScreen::m_waitAfterRevealTime)
        .Field("m_minimumExplosionTime", &RevealBallPassScreen::m_minimumExplosionTime)
        .Field("m_minimumBallPassTime", &RevealBallPassScreen::m_minimumBallPassTime)
        .Field("m_minimumBallLandingTime", &RevealBallPassScreen::m_minimumBallLandingTime)
        .Field("m_scrollingCurve", &RevealBallPassScreen::m_scrollingCurve)
        .Field("m_revealItemParentTemplate", &RevealBallPassScreen::m_revealItemParentTemplate)
        .Field("m_content", &RevealBallPassScreen::m_content)
        .Field("m_cardLayoutGroup", &RevealBallPassScreen::m_cardLayoutGroup)
        .Field("m_cardEffectRawImage", &RevealBallPassScreen::m_cardEffectRawImage)
        .Field("m_scrollRect", &RevealBallPassScreen::m_scrollRect)
        .Handler("OnRevealAll", &RevealBallPassScreen::OnRevealAll)
        .Handler("OnCollectClicked", &RevealBallPassScreen::OnCollectClicked);
}

void RevealBallPassScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void RevealBallPassScreen::SetAnimationState(eAnimationState state) {
    m_animationState = state;
    m_dd->SetVariable("animation_state", Value::From(state));
}

// Without pack data the answer is false, so the reveal takes the longer path with the ball's
// landing.
bool RevealBallPassScreen::IsGeneric() const {
    return m_packData && m_packData->RevealType() == PackData::eRevealType::generic;
}

void RevealBallPassScreen::OnScreenActivated() {
    StopAllRoutines();
    StartRoutine(Activate());
}

Routine RevealBallPassScreen::Activate() {
    // Reset before the wait for the transition, so that the last reveal's counts and finished
    // state don't show while the screen comes in.
    m_dd->SetVariables({{"is_scene_loading", true},
                        {"show_scrollbar", false},
                        {"finished", false},
                        {"allow_reveal_all", false},
                        {"show_revealed_card_text", false},
                        {"revealed_card_count", 0},
                        {"pack_card_count", 0}});
    co_await RevealController::WaitForScreenTransition(GetSceneObject()->Name());

    m_isScreenActive = true;
    m_packData = RevealController::Instance()->GetPackData();
    m_reward = RevealController::Instance()->Reward();
    PackRevealLineupUtility::SetWorkingLineup();
    m_loadedCards.clear();
    m_revealItemParentTemplate->GetSceneObject()->SetActive(false);
    m_cardEffectRawImage->GetSceneObject()->SetActive(false);
    // The player can't drag the row until the reveals are done, as a drag would work against the
    // scrolls run from here.
    m_scrollRect->SetEnabled(false);
    m_cardGroupLastPosition = m_cardLayoutGroup->GetTransform()->LocalPosition();
    m_scrollState = eScrollState::CardGroup;

    // Removing first keeps a repeated activation from subscribing twice. The listener goes on
    // before the scene is asked for, since OnSceneLoaded is what starts the animation.
    Scenes::OnLoaded().Remove(this, &RevealBallPassScreen::OnSceneLoaded);
    Scenes::OnLoaded().Add(this, &RevealBallPassScreen::OnSceneLoaded);
    const Handle<FEScreen> screen = GetComponent<FEScreen>();
    if (Scenes::IsLoaded(kSceneName)) {
        // Back on the screen from another that covered it, such as a revealed card's training: the flow loaded the
        // scene the first time and now waits for the collect. The scene has played its pack already, so a fresh one
        // opens it again.
        Scenes::Unload(kSceneName);
        Scenes::Load(kSceneName);
    } else {
        // The flow loads the scene on this.
        screen->SendFlowEvent("ON_DONE");
    }
    if (IsGeneric()) {
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_START_GENERIC", screen->StackName());
    } else {
        StartRoutine(LandingTransition());
    }
}

// Other scenes can arrive here too, so one without the controller is passed over and the listener
// stays on for the next.
void RevealBallPassScreen::OnSceneLoaded(const Handle<Scene>& scene) {
    Handle<RevealBallPassSceneController> controller;
    for (const Handle<Transform>& root : scene->Roots())
        if (!controller) controller = root->GetComponentInChildren<RevealBallPassSceneController>(true);
    if (!controller) return;

    Scenes::OnLoaded().Remove(this, &RevealBallPassScreen::OnSceneLoaded);
    Scenes::SetActive(scene);
    // The state and the lowered flag must be in place before the routines start: AnimationFlow
    // picks its first stage from the state, and a flag left raised would let BallPassTransition
    // skip the explosion's minimum time.
    SetAnimationState(eAnimationState::Explosion);
    m_sceneController = controller;
    m_canTransition = false;
    StartRoutine(AnimationFlow());
    StartRoutine(BallPassTransition());
    m_sceneController->PrepareCardRevealAnimation(IsGeneric());
    m_dd->SetVariable("is_scene_loading", false);
    if (m_packData) m_sceneController->SetPackSkin(m_packData->m_skin);
    CreateRenderTexture();
}

// The card camera draws into this texture and the raw image shows it, which puts the 3D cards into
// the 2D screen. Activate hid the image, and it comes on again only when it has a texture to show.
void RevealBallPassScreen::CreateRenderTexture() {
    m_renderTexture = Make<RenderTexture>(kRenderTextureSize, kRenderTextureSize, 24, GetRenderTextureFormat());
    m_renderTexture->name = "RevealBallPassFXTexture";
    m_sceneController->AssignRenderTextureToCardCamera(m_renderTexture);
    m_cardEffectRawImage->SetTexture(m_renderTexture);
    m_cardEffectRawImage->SetUvRect({0, 0, 1, 1});
    m_cardEffectRawImage->GetSceneObject()->SetActive(true);
}

// Holds a stage for its minimum time, then raises m_canTransition and waits for a transition
// routine to lower it. That routine changes the state without a wait in between, so AnimationFlow
// finds the next stage when this returns.
Routine RevealBallPassScreen::MinimumTimeWait(float minimumTime) {
    for (float timer = 0; timer < minimumTime; timer += Time::FixedDeltaTime()) co_await NextFrame();
    m_canTransition = true;
    while (m_canTransition) co_await NextFrame();
}

Handle<BallPassEffectsScreen> RevealBallPassScreen::Effects() const {
    return m_sceneController ? m_sceneController->GetComponentInChildren<BallPassEffectsScreen>(true) : nullptr;
}

Routine RevealBallPassScreen::AnimationFlow() {
    while (true) {
        const Handle<BallPassEffectsScreen> effects = Effects();
        if (m_animationState == eAnimationState::Explosion) {
            if (effects) effects->OnExplosion();
            PlaySound("Reveal_Explosion");
            m_dd->SetVariable("is_scene_loading", false);
            co_await MinimumTimeWait(m_minimumExplosionTime);
        } else if (m_animationState == eAnimationState::ShowCards || IsGeneric()) {
            // A generic pack has no ball pass, though BallPassTransition still sets that state.
            // This branch is tested before the BallPass one, so a generic flow ends here straight
            // after the explosion.
            if (effects) effects->OnCardRevealsFinished();
            co_return;
        } else if (m_animationState == eAnimationState::BallPass) {
            if (effects) effects->OnBallLoop();
            co_await MinimumTimeWait(m_minimumBallPassTime);
        } else {
            if (effects) effects->OnLandingEffects();
            co_await MinimumTimeWait(m_minimumBallLandingTime);
        }
    }
}

// Ends the explosion stage. A generic pack starts its cards here, because LandingTransition, which
// does it for the others, isn't started for it.
Routine RevealBallPassScreen::BallPassTransition() {
    while (!m_canTransition) co_await NextFrame();
    if (!m_sceneController) co_return;
    if (IsGeneric()) {
        StartRoutine(PackRevealSequence(m_reward));
        m_sceneController->InitCardRevealAnimation(static_cast<int>(m_reward.m_items.size()));
    }
    SetAnimationState(eAnimationState::BallPass);
    m_canTransition = false;
}

// Starts before the scene is loaded, so it waits for the BallPass state first; m_canTransition
// alone would also answer to the end of the explosion.
Routine RevealBallPassScreen::LandingTransition() {
    while (m_animationState != eAnimationState::BallPass) co_await NextFrame();
    while (!m_canTransition) co_await NextFrame();
    if (!m_sceneController) co_return;
    SetAnimationState(eAnimationState::BallLanding);
    StartRoutine(PackRevealSequence(m_reward));
    m_sceneController->InitCardRevealAnimation(static_cast<int>(m_reward.m_items.size()));
    m_canTransition = false;
}

// The rewards come by value, so the coroutine keeps its own copy across the waits. The row is
// built only after the pack has opened, and reveal-all stays off until BuildRow turns it on.
Routine RevealBallPassScreen::PackRevealSequence(RewardsDefinition reward) {
    m_dd->SetVariable("allow_reveal_all", false);
    m_cardLayoutGroup->SetSpacing(RowSpacing(static_cast<int>(reward.m_items.size())));
    co_await m_sceneController->WaitForPackOpenAnimation();
    co_await BuildRow(reward);
    if (!m_sceneController) co_return;

    if (reward.m_items.size() > 4) {
        m_sceneController->InstantiateCardsOffscreen();
        // The row goes to its start before its x is read as the camera's zero point; read earlier,
        // the rig would be off by the jump.
        if (!IsGeneric()) m_scrollRect->SetNormalizedPosition({0, 0});
        m_sceneController->InitCameraScrolling(m_content->AnchoredPosition().x);
        m_scrollRect->onValueChanged.Add(this, &RevealBallPassScreen::OnScrolled);
    }
    if (IsGeneric()) co_return;
    RestartScroll(0, m_scrollTime);
    // The countdown for the first card begins only when the row has come to rest.
    co_await WaitUntil([this] { return !m_scroll.IsRunning(); });
    RestartAutoReveal(true);
}

Routine RevealBallPassScreen::BuildRow(RewardsDefinition reward) {
    m_content->SetLocalPosition(kBuildPosition);
    for (const RewardsDefinition::Item& item : reward.m_items) {
        const Handle<PackRevealItemParent> slot =
            Instantiate(m_revealItemParentTemplate, m_cardLayoutGroup->GetTransform());
        slot->GetTransform()->SetLocalPosition(Vector3(0));
        slot->GetSceneObject()->SetActive(true);
        co_await NextFrame();
        slot->Init(item);
        m_loadedCards.push_back(slot);
    }
    m_content->SetLocalPosition(Vector3(0));
    // Only the first slot is made ready: OnCardPressed ignores slots that are neither ready nor
    // revealed, so the cards open in order. An empty reward has no first slot.
    if (!m_loadedCards.empty()) m_loadedCards.front()->SetAsReadyToReveal();
    UpdateRevealedCount();
    m_dd->SetVariables({{"pack_card_count", static_cast<int>(m_loadedCards.size())},
                        {"allow_reveal_all", !IsGeneric()},
                        {"show_revealed_card_text", !IsGeneric()}});
    if (IsGeneric()) co_await RevealGenericCards();
}

// The slots are all revealed in one frame, without the scene cards' dissolve. A row of five or
// more then pans from the first card to the last; with six cards and an m_scrollTime of 0.5 that
// takes up to 3 seconds, cut by ScrollToCard to m_maxScrollTime.
Routine RevealBallPassScreen::RevealGenericCards() {
    for (const Handle<PackRevealItemParent>& slot : m_loadedCards) {
        slot->SetAsReadyToReveal();
        slot->BeginReveal();
        RevealSlot(*slot);
        UpdateRevealedCount();
    }
    const int count = static_cast<int>(m_loadedCards.size());
    if (count >= kCardsBeforeScrolling) {
        co_await ScrollToCard(0, m_scrollTime);
        co_await WaitSeconds(m_waitAfterRevealTime);
        co_await ScrollToCard(count - 1, m_scrollTime * static_cast<float>(count));
    }
    co_await OnCardRevealsFinished();
}

void RevealBallPassScreen::RevealSlot(PackRevealItemParent& slot) const {
    slot.State = EState::Revealed;
    if (slot.Item) slot.Item->OnReveal();
}

void RevealBallPassScreen::UpdateRevealedCount() const {
    const auto revealed = std::ranges::count_if(m_loadedCards, [](const Handle<PackRevealItemParent>& slot) {
        return slot && slot->State == EState::Revealed;
    });
    m_dd->SetVariable("revealed_card_count", static_cast<int>(revealed));
}

// Moves the row towards the card. In the CardGroup state it moves the layout group, and in the
// ScrollRect state the scroll view's content. A short row or a bad index ends it at once, and
// callers that wait on m_scroll go straight on.
Routine RevealBallPassScreen::ScrollToCard(int index, float time) {
    const int count = static_cast<int>(m_loadedCards.size());
    if (count < kCardsBeforeScrolling || index < 0 || index >= count) co_return;
    time = std::min(time, m_maxScrollTime);
    // A time of zero jumps to the end, a curve without keys gives a steady speed, and the clamp
    // cuts off any overshoot in the curve.
    const auto ease = [this, time](float timer) {
        const float progress = time > 0 ? std::clamp(timer / time, 0.0f, 1.0f) : 1.0f;
        return std::clamp(m_scrollingCurve.keys.empty() ? progress : m_scrollingCurve.Evaluate(progress), 0.0f, 1.0f);
    };

    if (m_scrollState == eScrollState::CardGroup) {
        const Handle<Transform> group = m_cardLayoutGroup->GetTransform();
        const Vector3 start = group->LocalPosition();
        // The group has to move by the opposite of the card's own offset, and in a centred row the
        // mirrored slot sits just there. With six cards from -250 to 250, card 1 is at -150 and
        // card 4 at 150, so moving the group to 150 centres card 1.
        const Vector3 target = m_loadedCards.at(count - 1 - index)->GetTransform()->LocalPosition();
        for (float timer = 0;;) {
            const Vector3 before = group->LocalPosition();
            const float e = ease(timer);
            group->SetLocalPosition({start.x + (target.x - start.x) * e, start.y + (target.y - start.y) * e, 0});
            if (Length(group->LocalPosition() - before) <= 1e-5f && timer > 0) break;
            // Tested after the move, so the last pass has run with full progress.
            if (timer >= time) break;
            timer += Time::FixedDeltaTime();
            co_await NextFrame();
        }
        co_return;
    }

    const Vector2 start = m_content->AnchoredPosition();
    const Vector2 target = DD_ScrollToElementBase::GetTargetScrollPos(
        *m_scrollRect, *m_loadedCards.at(index)->GetTransform().As<RectTransform>());
    for (float timer = 0;;) {
        const Vector2 before = m_content->AnchoredPosition();
        // Movement left over from a drag would push against the position set next.
        m_scrollRect->StopMovement();
        m_content->SetAnchoredPosition(start + (target - start) * ease(timer));
        // Raised by hand so that OnScrolled takes the camera rig along in the same step.
        m_scrollRect->onValueChanged.Raise(m_scrollRect->NormalizedPosition());
        if (Length(m_content->AnchoredPosition() - before) <= 1e-5f && timer > 0) break;
        if (timer >= time) break;
        timer += Time::FixedDeltaTime();
        co_await NextFrame();
    }
}

void RevealBallPassScreen::RestartScroll(int index, float time) {
    m_scroll.Stop();
    m_scroll = StartRoutine(ScrollToCard(index, time));
}

void RevealBallPassScreen::Update() {
    if (!m_sceneController) return;
    if (m_scrollState == eScrollState::CardGroup) {
        const Vector3 position = m_cardLayoutGroup->GetTransform()->LocalPosition();
        if (position != m_cardGroupLastPosition) {
            m_sceneController->UpdateCameraPosition(m_content->AnchoredPosition());
            m_cardGroupLastPosition = position;
        }
    }
    if (Input::WasKeyPressed(eKey::R)) OnRevealAll();
}

void RevealBallPassScreen::OnScrolled(Vector2) {
    // The event's own argument is ignored: the camera works with the same anchored x that
    // InitCameraScrolling took as its start.
    if (m_sceneController) m_sceneController->UpdateCameraPosition(m_content->AnchoredPosition());
}

void RevealBallPassScreen::RestartAutoReveal(bool isFirstCard) {
    m_autoReveal.Stop();
    m_autoReveal = StartRoutine(AutoReveal(isFirstCard));
}

// Opens at most one card per start; in rows long enough to scroll, OpenCard starts the next
// countdown.
Routine RevealBallPassScreen::AutoReveal(bool isFirstCard) {
    if (m_loadedCards.empty() || !m_sceneController || m_sceneController->AreAllCardsRevealed()) co_return;
    const float wait = isFirstCard ? m_initialCardRevealTime : m_subsequentCardRevealTime;
    for (float timer = 0; timer < wait; timer += Time::DeltaTime()) co_await NextFrame();
    if (const Handle<PackRevealItemParent> next = NextUnrevealed()) OnCardPressed(next);
}

// Takes the first from the start of the row, not the neighbour of the last one opened, so a card
// that was passed over still gets its turn.
Handle<PackRevealItemParent> RevealBallPassScreen::NextUnrevealed() const {
    const auto next = std::ranges::find_if(m_loadedCards, [](const Handle<PackRevealItemParent>& slot) {
        return slot && slot->State != EState::Revealed;
    });
    return next == m_loadedCards.end() ? nullptr : *next;
}

int RevealBallPassScreen::IndexOf(const Handle<PackRevealItemParent>& item) const {
    const auto found = std::ranges::find(m_loadedCards, item);
    return found == m_loadedCards.end() ? -1 : static_cast<int>(found - m_loadedCards.begin());
}

void RevealBallPassScreen::OnCardPressed(const Handle<PackRevealItemParent>& item) {
    // The auto-reveal may be what pressed: it stops once it has.
    if (m_autoReveal.IsRunning()) m_autoReveal.Stop();
    if (!item) return;
    // A revealed card handles its own press, and a hidden one falls through both tests and does
    // nothing.
    if (item->State == EState::Revealed) return item->PressedAfterReveal();
    if (item->State == EState::ReadyToReveal) StartRoutine(OpenCard(item));
}

Routine RevealBallPassScreen::OpenCard(Handle<PackRevealItemParent> item) {
    const int index = IndexOf(item);
    if (index < 0 || !m_sceneController || !item->BeginReveal()) co_return;
    // Marked as revealed before the dissolve is waited for, so a second press in the meantime
    // can't open it again and NextUnrevealed passes it over.
    RevealSlot(*item);
    PlaySound("CardReveal_Reveal");
    PlaySound("CardReveal_Sparks");
    UpdateRevealedCount();
    co_await m_sceneController->RevealCardSequence(index);
    if (!m_sceneController) co_return;

    if (m_sceneController->AreAllCardsRevealed()) co_await OnCardRevealsFinished();
    if (index == static_cast<int>(m_loadedCards.size()) - 1) co_return;
    const Handle<PackRevealItemParent> next = NextUnrevealed();
    if (!next) co_return;
    // A short row needs no scroll and gets no new countdown: the next card waits for a press.
    if (m_loadedCards.size() < kCardsBeforeScrolling) {
        next->SetAsReadyToReveal();
        co_return;
    }
    co_await WaitRealSeconds(m_waitAfterRevealTime);
    next->SetAsReadyToReveal();
    const int nextIndex = IndexOf(next);
    RestartScroll(nextIndex, m_scrollTime);
    co_await WaitUntil([this] { return !m_scroll.IsRunning(); });
    RestartAutoReveal(nextIndex == 0);
    co_await WaitUntil([this] { return !m_autoReveal.IsRunning(); });
}

void RevealBallPassScreen::OnRevealAll() {
    if (!m_dd->GetBool("allow_reveal_all") || !m_sceneController) return;
    // Switched off before the routine starts, so a second press is turned away by the test above.
    m_dd->SetVariable("allow_reveal_all", false);
    StartRoutine(RevealAll());
}

Routine RevealBallPassScreen::RevealAll() {
    if (m_autoReveal.IsRunning()) m_autoReveal.Stop();
    // Counted before the loop marks the slots as revealed; afterwards it would be zero and the
    // scroll below would be left out.
    const auto notRevealed = std::ranges::count_if(
        m_loadedCards, [](const Handle<PackRevealItemParent>& slot) { return slot->State != EState::Revealed; });
    std::vector<int> indices;
    for (int index = 0; index < static_cast<int>(m_loadedCards.size()); ++index) {
        PackRevealItemParent& slot = *m_loadedCards[index];
        if (slot.State != EState::Hidden && slot.State != EState::ReadyToReveal) continue;
        slot.SetAsReadyToReveal();
        slot.BeginReveal();
        RevealSlot(slot);
        UpdateRevealedCount();
        indices.push_back(index);
    }
    PlaySound("CardReveal_Reveal");
    co_await m_sceneController->RevealMultipleCardSequence(indices);

    if (m_loadedCards.size() >= 4) {
        // A scroll begun by OpenCard may still be running and would pull against the one awaited
        // here.
        m_scroll.Stop();
        if (notRevealed > 0) {
            // The time grows with the cards that were left: six at 0.3 give 1.8 seconds, unless
            // m_maxScrollTime is lower.
            const auto time = std::min(m_scrollRevealAllTimer * static_cast<float>(notRevealed), m_maxScrollTime);
            co_await ScrollToCard(static_cast<int>(m_loadedCards.size()) - 1, time);
        }
    }
    co_await OnCardRevealsFinished();
    m_scrollRect->SetEnabled(true);
    m_scrollState = eScrollState::ScrollRect;
}

Routine RevealBallPassScreen::OnCardRevealsFinished() {
    m_dd->SetVariables({{"allow_reveal_all", false}, {"show_revealed_card_text", false}});
    m_scroll.Stop();
    const int count = static_cast<int>(m_loadedCards.size());
    if (count > 4) co_await WaitRealSeconds(m_waitAfterRevealTime);
    // For six cards the middle is index 2, three steps back from the last, so the scroll gets
    // three times m_scrollTime before ScrollToCard applies its limit.
    const int middle = (count - 1) / 2;
    RestartScroll(middle, m_scrollTime * static_cast<float>(count - 1 - middle));
    co_await WaitUntil([this] { return !m_scroll.IsRunning(); });

    // From here the player may drag. The state switches along with it, so Update stops watching
    // the layout group and a later scroll moves the content.
    m_scrollRect->SetEnabled(true);
    m_scrollState = eScrollState::ScrollRect;
    SetAnimationState(eAnimationState::ShowCards);
    m_dd->SetVariables({{"finished", true}, {"team_power", PackRevealLineupUtility::GetLineupPower()}});
    for (const Handle<PlayerRevealItem>& item : PackRevealLineupUtility::PlayerItemsWithRosterCards(m_loadedCards))
        item->PackRevealScreenFinished();
    if (TutorialManager::Instance()->CurrentLesson() != PlayerTutorial::eLesson::OpenPack)
        PackRevealLineupUtility::FillShadowSlots(m_loadedCards);
}

void RevealBallPassScreen::RefreshPlayers() {
    m_dd->SetVariable("team_power", PackRevealLineupUtility::GetLineupPower());
    for (const Handle<PlayerRevealItem>& item : PackRevealLineupUtility::PlayerItemsWithRosterCards(m_loadedCards))
        item->RefreshDD();
}

// The argument is ignored, so the slots refresh whichever way the focus changes. Children of the
// group that aren't slots are passed over.
void RevealBallPassScreen::OnFocus(bool) {
    for (int child = 0; child < m_cardLayoutGroup->GetTransform()->ChildCount(); ++child) {
        if (const auto slot = m_cardLayoutGroup->GetTransform()->GetChild(child)->GetComponent<PackRevealItemParent>())
            slot->Refresh();
    }
}

void RevealBallPassScreen::OnCollectClicked() { RevealController::Instance()->Close("ON_DONE"); }

void RevealBallPassScreen::CancelPackReveal(eBuyPackStatus status, const std::string& errorMessage) {
    if (!m_isScreenActive) return;
    const auto onRead = [this] {
        // The reveal's flow may have ended while the message was up, and taken with it all there was to end.
        const std::string& stack = GetComponent<FEScreen>()->StackName();
        if (const auto flows = KW::Frontend::FEFlowController::Instance(); flows->HasStack(stack))
            flows->SendFlowEvent("ON_FAIL", stack);
    };
    MessageDialog::Show(status == eBuyPackStatus::SOLD_OUT ? "TEXT_PackSoldOut" : errorMessage, "TEXT_OK",
                        {this, onRead});
}

void RevealBallPassScreen::OnScreenDisabled() {
    m_isScreenActive = false;
    // Cleared along with the listener so that neither a resumed routine nor a scene that loads
    // late can carry on with the closed screen.
    m_sceneController = nullptr;
    Scenes::OnLoaded().Remove(this, &RevealBallPassScreen::OnSceneLoaded);
    PackRevealLineupUtility::SaveLineup("on_ball_pass", kScreenName);
    // BuildRow made these slots, so they are destroyed here; one that is already gone is passed
    // over.
    for (const Handle<PackRevealItemParent>& slot : m_loadedCards)
        if (slot) slot->GetSceneObject()->Destroy();
    m_loadedCards.clear();
    // Otherwise the next long row would add OnScrolled a second time.
    m_scrollRect->onValueChanged.Remove(this);
    StopAllRoutines();
    if (const auto sounds = KW::Audio::SoundManager2D::Instance())
        for (const char* sound : kSoundsToStop) sounds->StopSound(sound);
    // The member is emptied before the release, so it never points at a released texture.
    if (m_renderTexture) std::exchange(m_renderTexture, nullptr)->Release();
}

void RevealBallPassScreen::PlaySound(const std::string& sound) const {
    if (const auto sounds = KW::Audio::SoundManager2D::Instance()) sounds->PlaySound(sound, true);
}

}  // namespace Brim
