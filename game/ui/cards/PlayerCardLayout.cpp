/*
 * Fills a pooled card template with one card's data and controls its looping animation. Init finds
 * the child widgets on first use, clears what the last card left, then feeds the stars, the data
 * dictionary and the tier notches. The upgrade methods pass previews on to whichever widgets the
 * template has. Stop records what was running and rewinds it, Play resumes that, and Sample poses
 * the layout at a given time.
 */
#include "game/ui/cards/PlayerCardLayout.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "game/ui/cards/CardLayoutWidgets.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(PlayerCardLayout);

void PlayerCardLayout::Describe(Type<PlayerCardLayout>& type) {
    type.Field("m_loopTime", &PlayerCardLayout::m_loopTime);
}

void PlayerCardLayout::FindParts() {
    m_dd = GetComponent<UIDataDictionary>();
    m_powerWidget = GetComponentInChildren<PlayerCardPower>(true);
    m_levelUpgradeWidget = GetComponentInChildren<PlayerCardLevelUpgrade>(true);
    m_tierWidget = GetComponentInChildren<PlayerCardTierNotches>(true);
    m_starsWidget = GetComponentInChildren<PlayerCardStars>(true);
    m_tweeners = GetComponentsInChildren<BaseTweener>(true);
    m_animations = GetComponentsInChildren<ClipPlayer>(true);
    if (!IsAnimated()) return;
    // A loop time of 4 gives each tweener 2 seconds. Templates with no loop time keep the
    // durations they came with.
    for (const Handle<BaseTweener>& tweener : m_tweeners) tweener->m_duration = m_loopTime / 2;
}

void PlayerCardLayout::Init(int tier, bool isTierUp, const UpgradePlayerParams::UpgradeParams& upgradeParams,
                            const CardParams::CardDefinition& definition, bool allowAnimation, int level) {
    // m_dd marks whether the parts have been found, so a reused instance skips the search.
    if (!m_dd) FindParts();
    // The tier widget is left out, as its own Init below resets it to the new card.
    HideIncreases();
    const int levelsPerTier = upgradeParams.m_numLevelsPerTier;
    // With 10 levels per tier, level 18 gives 19 / 10 = 1 and level 19 gives 20 / 10 = 2. The test
    // avoids dividing by zero when no levels per tier are configured.
    if (m_starsWidget) m_starsWidget->Init(upgradeParams, levelsPerTier > 0 ? (level + 1) / levelsPerTier : 0, level);

    // Its binders only show what they are given, and a layout taken from the pool still shows what it was last given.
    for (const auto& [key, value] : definition.Values) m_dd->SetVariableIfChanged(key, value);
    m_dd->SetVariableIfChanged("num_stars", upgradeParams.m_numStars);
    m_dd->SetVariableIfChanged("tier", tier);
    m_dd->SetVariableIfChanged("max_level", upgradeParams.m_numLevels);
    m_dd->SetVariableIfChanged("is_animating", IsAnimated() && allowAnimation);
    m_dd->SetVariableIfChanged("show_level", true);
    m_dd->SetVariableIfChanged("rarity", EnumName(upgradeParams.m_rarity));
    if (m_tierWidget) m_tierWidget->Init(tier, isTierUp, upgradeParams.m_numTiers);
}

void PlayerCardLayout::ShowUpgrade(int powerIncrease, int levelIncrease, bool isTier) const {
    if (m_powerWidget) m_powerWidget->ShowUpgrade(powerIncrease);
    if (m_tierWidget) m_tierWidget->ShowUpgrade(isTier);
    if (m_levelUpgradeWidget) m_levelUpgradeWidget->ShowUpgrade(levelIncrease);
}

void PlayerCardLayout::HideIncreases() const {
    if (m_powerWidget) m_powerWidget->HideUpgrade();
    if (m_levelUpgradeWidget) m_levelUpgradeWidget->HideUpgrade();
}

void PlayerCardLayout::HideUpgrade() const {
    HideIncreases();
    if (m_tierWidget) m_tierWidget->HideUpgrade();
}

void PlayerCardLayout::PlayUpgrade() const {
    HideIncreases();
    if (m_tierWidget) m_tierWidget->PlayUpgrade();
}

void PlayerCardLayout::Play() {
    // The exchange empties the list, so a second Play without a Stop between restarts nothing.
    for (const Handle<BaseTweener>& tweener : std::exchange(m_pausedTweeners, {})) tweener->Play(true);
    // The first clip is the one started, whichever was playing at Stop, so the player needs at
    // least one clip.
    for (const Handle<ClipPlayer>& player : std::exchange(m_pausedAnimations, {}))
        player->Play(player->clips.at(0)->name);
}

void PlayerCardLayout::Stop() {
    for (const Handle<BaseTweener>& tweener : m_tweeners) {
        // Noted before the Stop call, which would otherwise wipe out the state being tested.
        if (tweener->IsEnabled()) m_pausedTweeners.push_back(tweener);
        tweener->Stop();
    }
    for (const Handle<ClipPlayer>& player : m_animations) {
        if (player->IsPlaying()) m_pausedAnimations.push_back(player);
        player->Stop();
    }
    // Leaves the parts in their starting pose instead of frozen midway.
    Sample(0);
}

void PlayerCardLayout::Sample(float time) const {
    for (const Handle<BaseTweener>& tweener : m_tweeners) tweener->Sample(time, false);
    for (const Handle<ClipPlayer>& player : m_animations) {
        for (const Ref<AnimationClip>& clip : player->clips) player->Sample(clip->name, time);
    }
}

}  // namespace Brim
