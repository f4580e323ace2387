/*
 * Checks the rules that the local server applies to player names and to the reasons given in
 * player reports. Tests send the client's own requests as the fixture's player, or as a second
 * account by passing that account's player_id and authtoken. Control requests make accounts, read
 * stored documents and change the profile limits while the server runs. Names set earlier in a
 * test stay in force, so several tests depend on the order of their requests.
 */
#include <set>
#include <string>

#include <gmock/gmock.h>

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
    // A set drops repeats, so a size of 5 at the end proves that the names differ.
    std::set<std::string> different;
    for (const Value& name : names) {
        different.insert(name.AsText());
        EXPECT_EQ(OwnReply("setPlayerName", {{"name", name}}).At("status").AsText(), "SUCCESS") << name.AsText();
    }
    EXPECT_EQ(different.size(), 5u);
}

TEST_F(ProfileServer, ANameMustReadAsItIsShown) {
    const auto status = [&](const std::string& name) {
        return OwnReply("setPlayerName", {{"name", name}}).At("status").AsText();
    };
    // In order: too short at 2 letters, too long at 17, a leading space, a trailing newline,
    // markup brackets, the prefix of the game's text ids, a delete character, a direction
    // override, direction isolates, a right-to-left mark and a control character above ASCII.
    for (const char* name : {"Ab", "Seventeen letters", " Coach", "Coach\n", "Co<b>ach", "TEXT_Coach", "Coach\x7f",
                             "Coach\u202egnp.exe", "Co\u2066ach\u2069", "Coach\u200f", "Co\u0085ach"})
        EXPECT_EQ(status(name), "NOT_PERMITTED") << name;
    // Accented and Hebrew letters, digits and inner spaces pass, so only the invisible direction
    // controls are refused, not right-to-left writing itself.
    for (const char* name : {"Zo\u00eb Coach", "\u05de\u05d0\u05de\u05df", "Coach 21"})
        EXPECT_EQ(status(name), "SUCCESS") << name;
}

TEST_F(ProfileServer, ANameThatMayOffendIsTakenOnlyOnceThePlayerConfirmsIt) {
    const Dictionary other = m_server.Control("account");
    // The player is passed in so that two accounts can compete for one name. With reject_bad_words
    // true the server may ask for confirmation; false is the player's confirmation.
    const auto status = [&](const Dictionary& player, const char* name, bool rejectBadWords) {
        const Dictionary fields{{"player_id", player.At("player_id")},
                                {"authtoken", player.At("authtoken")},
                                {"name", name},
                                {"reject_bad_words", rejectBadWords}};
        return OwnReply("setPlayerName", fields).At("status").AsText();
    };
    // The order matters: this question must leave the name free for the other account, whose
    // success two lines on then makes it unavailable to the first.
    EXPECT_EQ(status(m_player, "Hellcats Coach", true), "NAME_NEEDS_CONFIRM");
    EXPECT_EQ(status(m_player, "Blitz Coach", true), "SUCCESS") << "nothing to ask about";
    EXPECT_EQ(status(other, "Hellcats Coach", false), "SUCCESS") << "a name that was only asked about stays free";
    EXPECT_EQ(status(m_player, "Hellcats Coach", false), "NOT_AVAILABLE");
    EXPECT_EQ(status(m_player, "Damn Fine Coach", false), "SUCCESS");
    EXPECT_EQ(status(m_player, "Ab", false), "NOT_PERMITTED") << "confirming lifts none of the other rules";
}

TEST_F(ProfileServer, ANameThatAnotherCoachHasIsNotSuggested) {
    std::set<std::string> taken;
    // The names of each round are taken before the next round asks, so a suggestion repeated from
    // an earlier round would already fail here.
    for (int round = 0; round < 3; ++round) {
        const List names = Suggested();
        for (const Value& name : names) {
            // Each name goes to an account of its own, so that all of them are held at the same
            // time when the later rounds ask again.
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

TEST_F(ProfileServer, ANameIsAsLongAsTheProfileGameDataLetsItBe) {
    const auto reply = [&](const std::string& name) { return OwnReply("setPlayerName", {{"name", name}}); };
    // The game data's limits, which the client's name fields keep to.
    EXPECT_EQ(reply("Abc").At("status").AsText(), "SUCCESS");
    // Both ends of the range are allowed: 3 and 16 letters pass, 17 do not. The refused name must
    // not replace this one, which the stored profile is checked for below.
    EXPECT_EQ(reply(std::string(16, 'a')).At("status").AsText(), "SUCCESS");
    EXPECT_EQ(reply(std::string(17, 'b')).At("status").AsText(), "NOT_PERMITTED");

    // The limits change on the running server, from 3 to 16 down to 4 to 8, without a restart.
    m_server.Control("gamedata",
                     {{"id", "profile"}, {"set", Dictionary{{"player_name_shortest", 4}, {"player_name_limit", 8}}}});
    // A name kept from before the shorter limit stays the coach's own, as it was.
    EXPECT_EQ(m_server.Control("document", {{"name", "profile"}, {"player_id", m_player.At("player_id")}})
                  .At("name")
                  .AsText(),
              std::string(16, 'a'));
    // Three letters were enough before the change and are now one too few; then come exactly 8
    // letters and 9.
    EXPECT_EQ(reply("Abc").At("status").AsText(), "NOT_PERMITTED");
    EXPECT_EQ(reply("Eightchr").At("status").AsText(), "SUCCESS");
    EXPECT_EQ(reply("Ninechars").At("status").AsText(), "NOT_PERMITTED");
    // The alternatives to a taken name are within the limit too.
    const Dictionary other = m_server.Control("account");
    // The fixture's player has just taken this name, so the second account is refused and offered
    // alternatives.
    const Dictionary taken =
        OwnReply("setPlayerName",
                 {{"player_id", other.At("player_id")}, {"authtoken", other.At("authtoken")}, {"name", "Eightchr"}});
    ASSERT_EQ(taken.At("status").AsText(), "NOT_AVAILABLE");
    for (const Value& alternative : taken.At("alternatives").AsList()) {
        // The taken name already fills the limit, so an alternative made by adding a digit to it
        // would be 9 long. Each one must also be accepted when it is sent back.
        EXPECT_LE(alternative.AsText().size(), 8u) << alternative.AsText();
        EXPECT_EQ(OwnReply("setPlayerName", {{"player_id", other.At("player_id")},
                                             {"authtoken", other.At("authtoken")},
                                             {"name", alternative}})
                      .At("status")
                      .AsText(),
                  "SUCCESS")
            << alternative.AsText();
    }
}

TEST_F(ProfileServer, AReportsReasonPastTheProfileGameDataLimitIsRefusedAndNotKept) {
    const Dictionary other = m_server.Control("account");
    const auto report = [&](const std::string& reason) {
        return Fetch(
            Prepare("reportPlayer",
                    {{"reported_player_id", other.At("player_id")}, {"report_type", "SPAM"}, {"reason", reason}}));
    };
    // One character past the limit of 200. The refusal must come before anything is stored, so the
    // reported player has no entry afterwards.
    const Engine::HttpReply tooLong = report(std::string(201, 'r'));
    EXPECT_EQ(tooLong.status, 400);
    EXPECT_THAT(tooLong.body, testing::HasSubstr("longer than 200 characters"));
    EXPECT_FALSE(m_server.Control("document", {{"name", "reports"}}).Has(other.At("player_id").AsText()));

    // Characters are counted, not bytes: 200 of them in two bytes each are kept whole.
    std::string accented;
    for (int character = 0; character < 200; ++character) accented += "\u00e9";
    ASSERT_EQ(report(accented).status, 200);
    // Reports are stored by the reported player's id and, under that, by the reporter's.
    const Dictionary kept = m_server.Control("document", {{"name", "reports"}})
                                .At(other.At("player_id").AsText())
                                .AsDictionary()
                                .At(m_player.At("player_id").AsText())
                                .AsDictionary();
    EXPECT_EQ(kept.At("reason").AsText(), accented);
}

}  // namespace
}  // namespace Brim::LocalServer
