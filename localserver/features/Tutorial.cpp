// Which lessons a player has done.

#include "localserver/features/Tutorial.h"

#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/match/Match.h"
#include "localserver/features/match/MatchSide.h"

namespace Brim::LocalServer {
namespace {

struct Progress {
    void Serialise(KW::DictSerialiser& s) {
        s.Serialise("tutorial_bits", lessonsDone);
        s.Serialise("season3_roster_claimed", season3RosterClaimed);
    }

    KW::BitField lessonsDone;
    bool season3RosterClaimed = false;
};

Progress& ProgressOf(Request& request) { return request.Player().State<Progress>("tutorial"); }

/// A new player has every lesson to do. Tests of other features start past them, with "lessons_done" of the shared
/// document "new_accounts", and leave those that they are about to do in its "lessons_to_teach".
void StartTutorial(Request& request) {
    const Dictionary presets = request.Shared().Document("new_accounts");
    if (presets.Get("lessons_done") != Value(true)) return;
    for (int lesson = 1; lesson < LessonCount(); ++lesson) ProgressOf(request).lessonsDone.Set(lesson, true);
    const Value toTeach = presets.Get("lessons_to_teach");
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

/// The result of a match that a lesson plays. The lesson, not the match, decides what is learnt: the result pays
/// nothing, counts in no statistic and marks no lesson done. It is answered each time, since a lesson that the player
/// gives up starts again with a new match.
void FinishLessonMatch(Request& request) {
    if (!Engine::ParseEnum<PlayerTutorial::eLesson>(request.Text("lesson"))) Reject("There is no such lesson");
}

BrimStructure::eTeam ClubField(Request& request, const char* field) {
    const auto club = Engine::ParseEnum<BrimStructure::eTeam>(request.Text(field));
    if (!club || !BrimStructure::IsClub(*club)) Reject("There is no such club");
    return *club;
}

/// The final that a lesson plays between two clubs of the league, started over each time the lesson is. Both sides are
/// their clubs' own starters at the power of the player's lineup, and the reply holds the cards that the final is
/// played for: those of the lesson pack, which the player opens next. Nothing is granted or counted here.
void StartTutorialMatch(Request& request) {
    if (!Engine::ParseEnum<PlayerTutorial::eLesson>(request.Text("lesson"))) Reject("There is no such lesson");
    const BrimStructure::eTeam playerClub = ClubField(request, "player_team");
    const BrimStructure::eTeam opponentClub = ClubField(request, "opponent_team");
    if (playerClub == opponentClub) Reject("A club cannot play itself");

    const int power = TeamPower(request.Player());
    request.Command("setInGameTeams", {{"player_name", "TEXT_Short_" + Engine::EnumName(playerClub)},
                                       {"player_team", Engine::EnumName(playerClub)},
                                       {"opponent_name", "TEXT_Short_" + Engine::EnumName(opponentClub)},
                                       {"opponent_team", Engine::EnumName(opponentClub)},
                                       {"player", ClubSide(request, playerClub, power)},
                                       {"opponent", ClubSide(request, opponentClub, OpponentPower(request, power))}});

    List cards;
    const Value defIds = request.Params("packs").Get("tutorial_pack").AsDictionary().Get("def_ids");
    for (const Value& defId : defIds.IsList() ? defIds.AsList() : List{})
        cards.Add(MakeCard(defId.AsText(), "crownmatch-" + std::to_string(cards.Count() + 1)));
    request.Reply({{"definitions", cards}});
}

/// A player of the earlier season gets the new season's starting roster once, from the welcome lesson.
void ClaimSeason3StartRoster(Request& request) {
    Progress& progress = ProgressOf(request);
    if (progress.season3RosterClaimed) Reject("The starting roster has been claimed already");
    progress.season3RosterClaimed = true;
    RewardsDefinition granted = Grant(request, "season3_start_roster");
    request.Reply({{"rewards", ToDictionary(granted)}});
}

const Feature kTutorial = Feature("tutorial")
                              .OnNewAccount(StartTutorial)
                              .OnLogin(SendProgress, FIRST)
                              .Handle("completeTutorialLesson", CompleteLesson)
                              .Handle("startTutorialMatch", StartTutorialMatch)
                              .Handle("finishTutorialMatch", FinishLessonMatch)
                              .Handle("claimSeason3StartRoster", ClaimSeason3StartRoster);

}  // namespace

bool IsLessonDone(Request& request, PlayerTutorial::eLesson lesson) {
    return ProgressOf(request).lessonsDone.Get(static_cast<int>(lesson));
}

int LessonCount() { return static_cast<int>(Engine::EnumValues<PlayerTutorial::eLesson>().size()); }

void MarkLessons(Request& request, const std::vector<int>& lessons, bool done) {
    for (const int lesson : lessons) {
        if (lesson <= 0 || lesson >= LessonCount()) Reject("There is no lesson " + std::to_string(lesson));
        ProgressOf(request).lessonsDone.Set(lesson, done);
    }
    SendProgress(request);
}

void SimulateSeason2Progress(Request& request) {
    const int lastOfSeason2 = static_cast<int>(PlayerTutorial::eLesson::StartQuickPlayMatch);
    Progress& progress = ProgressOf(request);
    for (int lesson = 1; lesson < LessonCount(); ++lesson) progress.lessonsDone.Set(lesson, lesson <= lastOfSeason2);
    progress.season3RosterClaimed = false;
    SendProgress(request);
}

}  // namespace Brim::LocalServer
