// The widgets that show what other players are and do.

#include <deque>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/marketplace/TradeWireData.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "game/ui/social/clans/ClanCardDialog.h"
#include "game/ui/social/clans/GamerCardDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// One member of a clan's list, from the record that the server sent.
class PlayerListWidget final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int, const Value& data) override {
        const Dictionary& member = data.AsDictionary();
        const auto role = static_cast<ClanRoles::eRole>(member.Has("role") ? int16_t(member.Get("role").ToInt()) : 0);
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariables(member);
        dd.SetVariable("name", member.Get("n"));
        dd.SetVariable("role", EnumName(role));
        if (member.Has("level")) dd.SetVariable("level", ShownLevel(member.Get("level").ToInt()));
    }
};
ENGINE_REGISTER(PlayerListWidget);

/// The ticker of the marketplace's news, as "message1" to "message9". The game data says how long the tape takes to
/// run through once.
class TradeWireWidget final : public Component {
public:
    static void Describe(Type<TradeWireWidget>& type) {
        type.Handler("OnTickerTapeLoop", &TradeWireWidget::OnTickerTapeLoop);
    }

private:
    static constexpr std::size_t MESSAGE_ITEMS = 9;
    static constexpr std::size_t MAX_CACHED_ITEMS = 20;
    static constexpr std::size_t kMessagesPerLoop = 4;

    static std::optional<std::string> NextMessage() {
        std::deque<std::string>& recent = *m_messageCache;
        if (const auto news = PlayerData::GetTradeWireData()->PopMessage()) {
            recent.push_back(*news);
            if (recent.size() > MAX_CACHED_ITEMS) recent.pop_front();
            return news;
        }
        if (recent.empty()) return std::nullopt;
        recent.push_back(recent.front());
        recent.pop_front();
        return recent.back();
    }

    void OnEnable() override {
        m_newMessages.clear();
        KeepLoopTime();
        if (PlayerData::Instance()) Refill();
    }

    void OnTickerTapeLoop() {
        m_newMessages.erase(m_newMessages.begin(),
                            m_newMessages.begin() + std::min(kMessagesPerLoop, m_newMessages.size()));
        Refill();
    }

    void Update() override { KeepLoopTime(); }

    /// A new time from the server keeps the tape where it is, and only changes its pace.
    void KeepLoopTime() {
        if (!m_tape) m_tape = GetComponentInChildren<BaseTweener>(true);
        const auto params = MarketplaceParams::Instance();
        if (!m_tape || !params) return;
        const auto seconds = static_cast<float>(params->m_tradeWireLoopTime);
        if (seconds <= 0 || m_tape->m_duration == seconds) return;
        if (m_tape->m_duration > 0) m_tape->m_t *= seconds / m_tape->m_duration;
        m_tape->m_duration = seconds;
    }

    void Refill() {
        while (m_newMessages.size() < MESSAGE_ITEMS) {
            const std::optional<std::string> message = NextMessage();
            if (!message) break;
            m_newMessages.push_back(*message);
        }
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariable("has_messages", !m_newMessages.empty());
        if (m_newMessages.empty()) return;
        // Fewer messages than places are shown over again, so that the tape never runs empty.
        for (std::size_t place = 0; place < MESSAGE_ITEMS; ++place)
            dd.SetVariable("message" + std::to_string(place + 1), m_newMessages[place % m_newMessages.size()]);
    }

    std::vector<std::string> m_newMessages;  ///< On the tape now, in order.
    Handle<BaseTweener> m_tape;
    /// The recent news, shared by every ticker for the whole run, so that one shown later replays it when nothing is
    /// new.
    inline static Global<std::deque<std::string>> m_messageCache;
};
ENGINE_REGISTER(TradeWireWidget);

/// A binder that answers a tap on its object, unless that is a control which is switched off.
class TapBinder : public UIDataDictionaryListener, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) final {
        const Handle<Selectable> control = GetComponent<Selectable>();
        if (!control || control->AcceptsInput()) OnTapped();
    }

private:
    virtual void OnTapped() = 0;
};

/// Opens the clan card, or the helmet card, of the clan in its dictionary, read at the tap.
template <bool Helmet>
class ClanCardOpener : public TapBinder {
public:
    static void Describe(Type<ClanCardOpener>& type) {
        type.template Base<UIDataDictionaryListener>()
            .Field("m_clanIdVariable", &ClanCardOpener::m_clanIdVariable)
            .Field("m_clanNameVariable", &ClanCardOpener::m_clanNameVariable);
    }

private:
    void OnVariableUpdated(const Value&) override {}
    void OnTapped() override {
        const Handle<UIDataDictionary> dd =
            m_dataDictionary ? m_dataDictionary : GetComponentInParent<UIDataDictionary>();
        const std::string clanId = dd ? dd->GetString(m_clanIdVariable) : "";
        const std::string clanName = dd ? dd->GetString(m_clanNameVariable) : "";
        KW::Assert::Test(!clanId.empty() && !m_clanNameVariable.empty(), "");
        if (clanId.empty()) return;
        if constexpr (Helmet)
            ClanHelmetCardDialog::Show(clanId, clanName);
        else
            ClanCardDialog::Show(clanId, clanName);
    }

    std::string m_clanIdVariable = "clan_id";
    std::string m_clanNameVariable = "name";
};

class DD_OpenClanCard final : public ClanCardOpener<false> {};
ENGINE_REGISTER(DD_OpenClanCard);

class DD_OpenClanHelmetCard final : public ClanCardOpener<true> {};
ENGINE_REGISTER(DD_OpenClanHelmetCard);

/// Opens the gamer card of the player whose id its variable holds.
class DD_OpenPlayerGamerCard final : public TapBinder {
public:
    static void Describe(Type<DD_OpenPlayerGamerCard>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_playerId", &DD_OpenPlayerGamerCard::m_playerId);
    }

private:
    void OnVariableUpdated(const Value& value) override { m_playerId = value.ToString(); }
    void OnTapped() override {
        if (!m_playerId.empty()) GamerCardDialog::Show(m_playerId);
    }

    std::string m_playerId;
};
ENGINE_REGISTER(DD_OpenPlayerGamerCard);

}  // namespace
}  // namespace Brim
