// The widgets that show what other players are and do.

#include <deque>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/marketplace/TradeWireData.h"

// TODO: DD_OpenClanCard, DD_OpenClanHelmetCard and DD_OpenPlayerGamerCard, with the dialogs that they open.

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// One member of a clan's list, from the record that the server sent.
class PlayerListWidget final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int, const Value& data) override {
        const Dictionary& member = data.AsDictionary();
        const auto role = static_cast<ClanRoles::eRole>(member.Get("role").ToInt());
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariables(member);
        dd.SetVariables({{"name", member.Get("n")}, {"role", EnumName(role)}});
    }
};
ENGINE_REGISTER(PlayerListWidget);

/// Shared by every ticker, so that there is something to replay when no news comes.
Global<std::deque<std::string>> g_recentTrades;

/// The ticker of the marketplace's news, as "message1" to "message9".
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
        std::deque<std::string>& recent = *g_recentTrades;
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
        m_messages.clear();
        if (PlayerData::Instance()) Refill();
    }

    void OnTickerTapeLoop() {
        m_messages.erase(m_messages.begin(), m_messages.begin() + std::min(kMessagesPerLoop, m_messages.size()));
        Refill();
    }

    void Refill() {
        while (m_messages.size() < MESSAGE_ITEMS) {
            const std::optional<std::string> message = NextMessage();
            if (!message) break;
            m_messages.push_back(*message);
        }
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariable("has_messages", !m_messages.empty());
        for (int place = 0; const std::string& message : m_messages)
            dd.SetVariable("message" + std::to_string(++place), message);
    }

    std::vector<std::string> m_messages;  ///< None, or one for each place.
};
ENGINE_REGISTER(TradeWireWidget);

}  // namespace
}  // namespace Brim
