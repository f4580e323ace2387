#pragma once

#include <map>

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/playerdata/requests/ReportPlayerLogic.h"

namespace Engine {
class Dropdown;
class InputField;
}  // namespace Engine

namespace Brim {

/// Reports another player, with a reason and a sentence, over the gamer card.
class ReportDialog final : public KW::Frontend::SingletonFEScreen<ReportDialog>,
                           public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ReportDialog>& type);

    ReportDialog();

    /// Before the dialog opens.
    void Init(const std::string& reportedPlayerId, const std::string& playerName);
    void OnScreenActivated() override;
    /// Says what is missing, rather than send a report without a sentence.
    void OnSubmit();

private:
    std::map<eReportType, std::string> m_reportTypeStrings;
    std::string m_reportedPlayerId;
    std::string m_playerName;
    Engine::Handle<Engine::InputField> m_reasonField;
    Engine::Handle<Engine::Dropdown> m_reasonTypeField;
};

}  // namespace Brim
