#include <set>
#include <string>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

class ProfileServer : public LocalServerTest {
protected:
    List Suggested() { return OwnReply("getPlayerNameSuggestions").At("suggested_names").AsList(); }
};

TEST_F(ProfileServer, SuggestedNamesAreFiveDifferentNamesThatTheServerAccepts) {
    const List names = Suggested();
    ASSERT_EQ(names.Count(), 5u);
    std::set<std::string> different;
    for (const Value& name : names) {
        different.insert(name.AsText());
        EXPECT_EQ(OwnReply("setPlayerName", {{"name", name}}).At("status").AsText(), "SUCCESS") << name.AsText();
    }
    EXPECT_EQ(different.size(), 5u);
}

TEST_F(ProfileServer, ANameThatAnotherCoachHasIsNotSuggested) {
    std::set<std::string> taken;
    for (int round = 0; round < 3; ++round) {
        const List names = Suggested();
        for (const Value& name : names) {
            const Dictionary other = m_server.Control("account");
            const Dictionary asOther{
                {"player_id", other.At("player_id")}, {"authtoken", other.At("authtoken")}, {"name", name}};
            EXPECT_EQ(OwnReply("setPlayerName", asOther).At("status").AsText(), "SUCCESS") << name.AsText();
            taken.insert(name.AsText());
        }
    }
    for (int round = 0; round < 3; ++round) {
        const List names = Suggested();
        for (const Value& name : names) EXPECT_FALSE(taken.contains(name.AsText())) << name.AsText();
    }
}

}  // namespace
}  // namespace Brim::LocalServer
