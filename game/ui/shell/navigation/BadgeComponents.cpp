// Pips that a layout puts on a button or a tile, lit while something new or collectable waits behind it.

#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;

bool IsLessonRunning() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && tutorial->IsActive();
}

/// The pip that each badge owns, set per instance in the layout.
class Pip {
public:
    void Show(bool show) const {
        if (m_pip) m_pip->SetActive(show);
    }

    Handle<SceneObject> m_pip;
};

/// New offers of the exchange store at its location, for a player past the level where they start to matter.
class ShowExchangeStoreCTA final : public Component, public Pip, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Type<ShowExchangeStoreCTA>& type) {
        type.Field("m_location", &ShowExchangeStoreCTA::m_location).Field("m_pip", &ShowExchangeStoreCTA::m_pip);
    }

    void OnScreenActivated() override {
        // Asking refreshes the offers' new flags, so it is asked only of a player who is to see the answer.
        const bool isDue = !IsLessonRunning() &&
                           PlayerData::Instance()->Level() >= ClientTweakParams::Instance()->m_connectCtaMinimumLevel;
        Show(isDue && PlayerData::GetExchangeStoreData()->DetermineIfOffersNew(m_location));
    }

private:
    std::string m_location = "exchange_store";
};
ENGINE_REGISTER(ShowExchangeStoreCTA);

class ShowInboxCTA final : public Component, public Pip, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Type<ShowInboxCTA>& type) { type.Field("m_pip", &ShowInboxCTA::m_pip); }

    void OnScreenActivated() override { Show(PlayerData::GetMailbox()->HasUnreadMail("inbox") && !IsLessonRunning()); }
};
ENGINE_REGISTER(ShowInboxCTA);

/// A free pack to collect, or else a pack of the shop that the player has not seen.
class ShowPacksCTA final : public Component,
                           public Pip,
                           public KW::Frontend::IScreenActivatedHandler,
                           public KW::Frontend::IFocusHandler {
public:
    static void Describe(Type<ShowPacksCTA>& type) { type.Field("m_pip", &ShowPacksCTA::m_pip); }

    void OnScreenActivated() override { Decide(); }
    // After the step in which the packs that the focus brought are taken in.
    void OnFocus(bool) override { StartRoutine(DecideAfterFixedStep()); }

private:
    Routine DecideAfterFixedStep() {
        co_await NextFixedStep();
        Decide();
    }

    void Decide() {
        if (IsLessonRunning() || PlayerData::Instance()->IsNewPlayer()) return Show(false);
        const auto packs = PlayerData::GetPacksData();
        if (packs->GetNumFreeRewardedPacks(true) >= 1) return Show(true);
        packs->DetermineIfPacksNew();
        Show(std::ranges::any_of(packs->Packs(), [](const Ref<PackData>& pack) { return pack && pack->IsNew; }));
    }
};
ENGINE_REGISTER(ShowPacksCTA);

/// The offer of the tile that binds it, once: seeing it clears its new flag.
class ShowSingleOfferNewCTA final : public KW::Frontend::UIDataDictionaryListener, public Pip {
public:
    static void Describe(Type<ShowSingleOfferNewCTA>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_pip", &ShowSingleOfferNewCTA::m_pip);
    }

    void OnVariableUpdated(const Value& value) override {
        const auto offer = PlayerData::GetExchangeStoreData()->GetOfferData(ConvertValueToString(value));
        KW::Assert::Test(bool(offer), "Offer cannot be found by name", this);
        if (!offer) return;
        Show(offer->IsNew);
        offer->IsNew = false;
    }
};
ENGINE_REGISTER(ShowSingleOfferNewCTA);

/// The pack of the tile that binds it, while it is new.
class ShowSinglePackNewCTA final : public KW::Frontend::UIDataDictionaryListener, public Pip {
public:
    static void Describe(Type<ShowSinglePackNewCTA>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_pip", &ShowSinglePackNewCTA::m_pip);
    }

    void OnVariableUpdated(const Value& value) override {
        const std::string id = ConvertValueToString(value);
        for (const Ref<PackData>& pack : PlayerData::GetPacksData()->Packs())
            if (pack && pack->m_id == id) return Show(pack->IsNew);
    }
};
ENGINE_REGISTER(ShowSinglePackNewCTA);

}  // namespace
}  // namespace Brim
