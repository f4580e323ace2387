// Which lessons a player has done.

#include "game/playerdata/progress/PlayerTutorial.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

struct Progress {
    void Serialise(KW::DictSerialiser& s) { s.Serialise("tutorial_bits", lessonsDone); }

    KW::BitField lessonsDone;
};

Progress& ProgressOf(Request& request) { return request.Player().State<Progress>("tutorial"); }

int LessonCount() { return static_cast<int>(Engine::EnumValues<PlayerTutorial::eLesson>().size()); }

void StartTutorial(Request& request) {
    // TODO: start with no lesson done once the client can teach them.
    for (int lesson = 1; lesson < LessonCount(); ++lesson) ProgressOf(request).lessonsDone.Set(lesson, true);
    // Tests that are about a lesson name it in "lessons_to_teach" of the shared document "new_accounts".
    const Value toTeach = request.Shared().Document("new_accounts").Get("lessons_to_teach");
    for (const Value& name : toTeach.IsList() ? toTeach.AsList() : List{}) {
        if (const auto lesson = Engine::ParseEnum<PlayerTutorial::eLesson>(name.AsText()))
            ProgressOf(request).lessonsDone.Set(static_cast<int>(*lesson), false);
    }
}

void SendProgress(Request& request) { request.Command("setPlayerTutorial", ProgressOf(request)); }

void CompleteLesson(Request& request) {
    const int lesson = request.Int("lesson_id");
    if (lesson < 0 || lesson >= LessonCount()) Reject("There is no such lesson");
    ProgressOf(request).lessonsDone.Set(lesson, true);
}

const Feature kTutorial = Feature("tutorial")
                              .OnNewAccount(StartTutorial)
                              .OnLogin(SendProgress, FIRST)
                              .Handle("completeTutorialLesson", CompleteLesson);

}  // namespace
}  // namespace Brim::LocalServer
