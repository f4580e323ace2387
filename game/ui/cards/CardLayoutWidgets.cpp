/*
 * Sets the stars, tier pips and upgrade labels of a card by switching objects and states from
 * plain numbers. The pips keep their active count between calls, so Init comes first: ShowUpgrade
 * then marks the next pip, PlayUpgrade fills it and moves the count on, and HideUpgrade empties it
 * again. The two labels share one preview path and differ in the template they load and where they
 * place it.
 */
#include "game/ui/cards/CardLayoutWidgets.h"

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::SimpleStateMachine;

namespace {

Handle<SceneObject> InstantiateAnimator(const std::string& name, const Handle<Transform>& parent, Vector3 position) {
    const Handle<SceneObject> animator =
        Instantiate(Handle(Assets::Require<SceneObject>("Animations/PlayerCards/UpgradeWidgets/" + name)), parent);
    animator->GetTransform()->SetLocalPosition(position);
    return animator;
}

}  // namespace

ENGINE_REGISTER(PlayerCardStars);
ENGINE_REGISTER(PlayerCardTierNotches);
ENGINE_REGISTER(PlayerCardPower);
ENGINE_REGISTER(PlayerCardLevelUpgrade);

void PlayerCardStars::Init(const UpgradePlayerParams::UpgradeParams& upgradeParams, int starsUnlocked,
                           int level) const {
    const std::vector<Handle<Transform>>& stars = GetTransform()->Children();
    for (int i = 0; i < std::ssize(stars); ++i) {
        stars[i]->GetSceneObject()->SetActive(i < std::min(starsUnlocked, upgradeParams.m_numStars));
    }
    const int ownTiers = static_cast<int>(upgradeParams.m_rarity) + 1;
    // The last child is special when there are more children than the rarity's own tiers; this
    // overrides what the loop set for it. With rarity value 2 and four children, ownTiers is 3, so
    // the fourth star needs more than three tiers and the last level, which is 9 when there are 10
    // levels.
    if (std::ssize(stars) <= ownTiers) return;
    stars.back()->GetSceneObject()->SetActive(upgradeParams.m_numTiers > ownTiers &&
                                              level == upgradeParams.m_numLevels - 1);
}

void PlayerCardTierNotches::Init(int tier, bool isTierUp, int numTiers) {
    const auto pips = GetComponentsInChildren<SimpleStateMachine>(true);
    const int count = static_cast<int>(pips.size());
    m_isTierUp = isTierUp;
    // The tier counts from zero, so tier 1 means two active pips. The count is also the index of
    // the next pip to fill.
    m_tier = tier + 1;
    int shown = numTiers + 1;
    if (count < shown) {
        const Handle<PlayerCardWidget> card = GetComponentInParent<PlayerCardWidget>(true);
        KW::Debug::LogErrorFormat("Not enough pips to show {0} tiers for {1}", shown, card ? card->DefId() : "Unknown");
        shown = count - 1;
        m_tier = std::min(m_tier, shown);
    }
    for (int i = 0; i < count; ++i) {
        // The larger of the two keeps active pips visible when the tier lies beyond numTiers: tier
        // 4 of 3 gives shown 4 but m_tier 5, so five pips stay on if there are enough.
        pips[i]->GetSceneObject()->SetActive(i < std::max(shown, m_tier));
        pips[i]->SetState(i < m_tier ? "Active" : "Empty");
    }
}

void PlayerCardTierNotches::ShowUpgrade(bool isTierUp) {
    m_isTierUp = isTierUp;
    if (isTierUp) SetNextPip("Upgrading");
}

void PlayerCardTierNotches::PlayUpgrade() {
    // Taking the flag and clearing it in one step makes a second call do nothing until an upgrade
    // is announced again.
    if (!std::exchange(m_isTierUp, false)) return;
    // This must come before the increment, because SetNextPip uses m_tier as the index: at 2 it
    // fills the third pip, and then the count becomes 3.
    SetNextPip("Active");
    ++m_tier;
}

void PlayerCardTierNotches::SetNextPip(const std::string& state) const {
    const auto pips = GetComponentsInChildren<SimpleStateMachine>(true);
    // The count equals the size once every pip is active, and it is -1 after an Init that found no
    // pips; both leave nothing to set.
    if (m_tier >= 0 && m_tier < std::ssize(pips)) pips[m_tier]->SetState(state);
}

void CardUpgradeLabel::ShowUpgrade(int increase) {
    if (!m_animator) m_animator = MakeAnimator();
    m_animator->SetActive(true);
    m_animator->GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("increase", increase);
}

void CardUpgradeLabel::HideUpgrade() const {
    if (m_animator) m_animator->SetActive(false);
}

Handle<SceneObject> PlayerCardPower::MakeAnimator() const {
    // The animator becomes a sibling of the label, so the label's own local position puts it in
    // the same place.
    return InstantiateAnimator("PowerUpgradeAnimator", GetTransform()->Parent(), GetTransform()->LocalPosition());
}

void PlayerCardLevelUpgrade::Describe(Type<PlayerCardLevelUpgrade>& type) {
    type.Field("widgetOffset", &PlayerCardLevelUpgrade::widgetOffset);
}

Handle<SceneObject> PlayerCardLevelUpgrade::MakeAnimator() const {
    const float halfWidth = GetComponent<RectTransform>()->SizeDelta().x / 2;
    // Here the animator is a child, so the position counts from the label's own origin: a width of
    // 80 and no offset give 40 to the right.
    return InstantiateAnimator("LevelUpgradeAnimator", GetTransform(), widgetOffset + Axis::Right * halfWidth);
}

}  // namespace Brim
