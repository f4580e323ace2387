/*
 * Keeps one bit for each lesson, loaded by the server's "setPlayerTutorial" command and set here
 * when a lesson is done. The request carries just the lesson's number, and its reply is accepted
 * unread.
 */
#include "game/playerdata/progress/PlayerTutorial.h"

#include "framework/server/ServerTransactionController.h"

namespace Brim {
namespace {

class CompleteTutorialLessonLogic : public KW::Server::TransactionLogic {
public:
    explicit CompleteTutorialLessonLogic(PlayerTutorial::eLesson lesson)
        : TransactionLogic(ORDER_DEPENDENT), m_lesson(static_cast<int>(lesson)) {}

    std::string GetHandlerID() const override { return "completeTutorialLesson"; }

private:
    void GetData(KW::DictWriter& writer) override { writer.Serialise("lesson_id", m_lesson); }
    bool HandleResponse(const std::string&) override { return true; }

    int m_lesson;
};

}  // namespace

PlayerTutorial::PlayerTutorial() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setPlayerTutorial",
                                                                   {this, &PlayerTutorial::SetPlayerTutorial});
}

void PlayerTutorial::SetTutorialDone(eLesson lesson, bool submit) {
    // The bit is set below without waiting for the reply, so a second call for the same lesson
    // stops here and sends nothing more.
    if (!submit || IsLessonDone(lesson)) return;
    Engine::Make<CompleteTutorialLessonLogic>(lesson)->Submit();
    m_tutorial.Set(static_cast<int>(lesson), true);
}

void PlayerTutorial::SetPlayerTutorial(const std::string& json) {
    KW::DictReader(json).Serialise("tutorial_bits", m_tutorial);
}

}  // namespace Brim
