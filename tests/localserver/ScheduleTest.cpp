#include <algorithm>

#include "engine/core/Time.h"
#include "framework/server/ServerGameParams.h"
#include "game/config/modes/ScheduleParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/Values.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Wallet.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

using testing::ElementsAre;

/// The built-in schedule's inbox jobs, and a new account whose log-ins run as the server would run them.
class ServerSchedule : public Tests::GameDataTest {
protected:
    ServerSchedule() {
        Request setup(m_backend, "login", {});
        setup.Run([this](Request& request) { m_playerId = CreateAccount(request).At("player_id").AsText(); });
        setup.Commit();
    }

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
            for (const FeatureRegistry::Hook& hook : FeatureRegistry::Instance().loginHooks) hook.run(request);
            for (const Value& mail : ListIn(request.Player().Document("mail"), "mail"))
                tags.push_back(mail.AsDictionary().At("tag").AsText());
        });
        return tags;
    }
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
        const Dictionary gift = ListIn(request.Player().Document("mail"), "mail").At(1).AsDictionary();
        EXPECT_EQ(gift.At("screen_id").AsText(), "inbox_gift");
        EXPECT_EQ(gift.At("rewards").AsDictionary().At("items").AsList().Count(), 2);
    });
    DeleteMail();
    EXPECT_TRUE(LogIn().empty());
}

TEST_F(ServerSchedule, AJobWaitsForItsStartAndItsConditionsAndLapsesAtItsExpiry) {
    DeleteMail();
    const double now = Engine::Time::UtcNow();
    const auto jobs = std::vector{Job(0).m_jobId, Job(1).m_jobId, Job(2).m_jobId};
    Job(0).m_jobId = "later", Job(0).m_key = "later", Job(0).m_scheduleStartTime = now + 3600;
    Job(1).m_jobId = "levelled", Job(1).m_key = "levelled", Job(1).m_minLevel = 3;
    Job(2).m_jobId = "lapsed", Job(2).m_key = "lapsed", Job(2).m_expireTs = now - 1;
    EXPECT_TRUE(LogIn().empty());

    Change([](Request& request) { SetPlayerLevel(request, 3); });
    EXPECT_THAT(LogIn(), ElementsAre("levelled"));
    Job(0).m_scheduleStartTime = now - 1;
    EXPECT_THAT(LogIn(), ElementsAre("levelled", "later"));
}

TEST_F(ServerSchedule, ConditionsThatTheServerCannotCheckKeepTheJobBack) {
    DeleteMail();
    Job(0).m_jobId = "vip", Job(0).m_key = "vip", Job(0).m_vipOnly = true;
    Job(1).m_jobId = "app", Job(1).m_key = "app", Job(1).m_minApi = 9;
    Job(2).m_jobId = "old", Job(2).m_key = "old", Job(2).m_maxCreateTime = 1000;
    EXPECT_TRUE(LogIn().empty());
}

}  // namespace
}  // namespace Brim::LocalServer
