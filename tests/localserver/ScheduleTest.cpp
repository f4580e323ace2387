/*
 * Runs the server's log-in hooks against the built-in schedule and checks which inbox jobs arrive
 * as mail and which notices reach the device. The tests edit the schedule's job definitions in
 * place, then log in again to see the effect. Mail is read back from the player's stored document,
 * while notices are picked out of the request's answer. Times are set relative to the present, and
 * the notice test freezes the backend's clock to step through its window.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "framework/server/ServerGameParams.h"
#include "game/config/modes/ScheduleParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/Values.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Wallet.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

using testing::ElementsAre;

/// The built-in schedule's inbox jobs, and a new account whose log-ins run as the server would run them.
class ServerSchedule : public Tests::GameDataTest {
protected:
    // No player is set on this request, because its handler is what creates one. The members
    // declared further down are already built when this body runs.
    ServerSchedule() {
        Request setup(m_backend, "login", {});
        setup.Run([this](Request& request) { m_playerId = CreateAccount(request).At("player_id").AsText(); });
        setup.Commit();
    }

    // Gives the live parameters, not a copy, so a change made through it counts from the next
    // log-in on.
    static ScheduleParams& Schedule() {
        return *KW::ServerGameParams::Instance()->GetParams("schedule").As<ScheduleParams>();
    }
    static InboxJobScheduledJobDefinition& Job(int index) { return *Schedule().m_inboxJobs.at(index); }

    /// Runs `change` as a request of the player's, and keeps what it did.
    template <typename Handler>
    void Change(const Handler& change) {
        Request request(m_backend, "change", {});
        request.SetPlayer(m_playerId);
        request.Run(change);
        request.Commit();
    }
    /// Logs in, and gives the tags of the player's mail.
    std::vector<std::string> LogIn() {
        std::vector<std::string> tags;
        Change([&](Request& request) {
            // The hooks and the reading share one request, so mail delivered by this log-in is in
            // the list. The list holds the whole mailbox, including mail from earlier log-ins.
            for (const FeatureRegistry::Hook& hook : FeatureRegistry::Instance().loginHooks) hook.run(request);
            for (const Value& mail : ListIn(request.Player().Document("mail"), "mail"))
                tags.push_back(mail.AsDictionary().At("tag").AsText());
        });
        return tags;
    }
    /// The notifications that a log-in at that time has the device show for the schedule's notices.
    std::vector<Dictionary> NoticesAt(double time) {
        // The clock stays frozen at this time after the call; a later call may set it back as well
        // as forward.
        m_backend.clock.SetFrozen(true);
        m_backend.clock.Set(time);
        Request request(m_backend, "login", {});
        request.SetPlayer(m_playerId);
        request.Run([](Request& request) {
            for (const FeatureRegistry::Hook& hook : FeatureRegistry::Instance().loginHooks) hook.run(request);
        });
        request.Commit();
        std::vector<Dictionary> notices;
        // Parsed twice: the answer is a list of commands, and each command's data is again JSON
        // text.
        const Value answer = Tests::ParsedJson(request.Answer());
        for (const Value& entry : answer.AsList()) {
            if (entry.AsDictionary().Get("ID").ToString() != "addNotification") continue;
            const Dictionary notice = Tests::ParsedJson(entry.AsDictionary().At("data").AsText()).AsDictionary();
            // Leaves out notifications that log-in hooks send for other reasons than the schedule.
            if (notice.At("id").AsText().starts_with("schedule:")) notices.push_back(notice);
        }
        return notices;
    }
    // Empties the mailbox only. What the player has already been sent must be remembered
    // elsewhere, or the next log-in would deliver it again.
    void DeleteMail() {
        Change([](Request& request) { request.Player().Replace("mail", {}); });
    }

    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    std::string m_playerId;
};

TEST_F(ServerSchedule, ANewPlayerGetsEachDueJobOnceEvenAfterDeletingIt) {
    EXPECT_THAT(LogIn(), ElementsAre("welcome", "welcome_gift", "survey_first_week"));
    Change([](Request& request) {
        // Index 1 is "welcome_gift", following the order checked above.
        const Dictionary gift = ListIn(request.Player().Document("mail"), "mail").At(1).AsDictionary();
        EXPECT_EQ(gift.At("screen_id").AsText(), "inbox_gift");
        EXPECT_EQ(gift.At("rewards").AsDictionary().At("items").AsList().Count(), 2);
    });
    DeleteMail();
    EXPECT_TRUE(LogIn().empty());
}

TEST_F(ServerSchedule, AJobWaitsForItsStartAndItsConditionsAndLapsesAtItsExpiry) {
    DeleteMail();
    // The clock is not frozen in this test, so the times are offsets from the real one: an hour
    // ahead is safely not due, and a second ago is already past.
    const double now = Engine::Time::UtcNow();
    const auto jobs = std::vector{Job(0).m_jobId, Job(1).m_jobId, Job(2).m_jobId};
    Job(0).m_jobId = "later", Job(0).m_key = "later", Job(0).m_scheduleStartTime = now + 3600;
    // Each job gets a new id and key, so it counts as one the player has not had, and its name
    // shows up as the mail's tag.
    Job(1).m_jobId = "levelled", Job(1).m_key = "levelled", Job(1).m_minLevel = 3;
    Job(2).m_jobId = "lapsed", Job(2).m_key = "lapsed", Job(2).m_expireTs = now - 1;
    EXPECT_TRUE(LogIn().empty());

    // Level 3 equals the minimum set above, so the bound is inclusive.
    Change([](Request& request) { SetPlayerLevel(request, 3); });
    EXPECT_THAT(LogIn(), ElementsAre("levelled"));
    Job(0).m_scheduleStartTime = now - 1;
    // "levelled" comes first although its job stands second in the schedule: mail keeps the order
    // in which it arrived.
    EXPECT_THAT(LogIn(), ElementsAre("levelled", "later"));
}

TEST_F(ServerSchedule, ANoticeIsToldFromItsStartUntilWhatItAnnouncesIsOver) {
    ASSERT_EQ(Schedule().m_simpleJobs.size(), 1u);
    SimpleScheduledJobDefinition& notice = *Schedule().m_simpleJobs.front();
    EXPECT_EQ(notice.m_jobCommand, "notice");
    // The built-in notice, brought forward to this hour.
    const double now = std::floor(Engine::Time::UtcNow());
    // The notice opens at +100. What it announces begins at +1000 and lasts 500, so the notice
    // closes at +1500.
    notice.m_scheduleStartTime = now + 100, notice.m_startTime = now + 1000, notice.m_duration = 500;
    // Tries both edges: the start is included and the end is not. Being told at +100 does not stop
    // it from being told again at +1499.
    for (const auto& [time, isTold] :
         {std::pair{now + 99, false}, {now + 100, true}, {now + 1499, true}, {now + 1500, false}})
        EXPECT_EQ(NoticesAt(time).size(), isTold ? 1u : 0u) << time - now;

    const std::vector<Dictionary> notices = NoticesAt(now + 900);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].At("id").AsText(), "schedule:kickoff_classic_notice");
    // The log-in is at +900, yet the notification is timed for +1000, when the announced event
    // begins.
    EXPECT_EQ(notices[0].At("ts").ToDouble(), now + 1000);
    EXPECT_EQ(notices[0].At("title").AsText(), "TEXT_Notification_KickoffClassic_Title");
    EXPECT_EQ(notices[0].At("message").AsText(), "TEXT_Notification_KickoffClassic_Message");
}

TEST_F(ServerSchedule, ConditionsThatTheServerCannotCheckKeepTheJobBack) {
    DeleteMail();
    // One condition for each of the three jobs, so a single condition let through would put a mail
    // in the box and fail the test.
    Job(0).m_jobId = "vip", Job(0).m_key = "vip", Job(0).m_vipOnly = true;
    Job(1).m_jobId = "app", Job(1).m_key = "app", Job(1).m_minApi = 9;
    Job(2).m_jobId = "old", Job(2).m_key = "old", Job(2).m_maxCreateTime = 1000;
    EXPECT_TRUE(LogIn().empty());
}

}  // namespace
}  // namespace Brim::LocalServer
