/*
 * Tests the player's mailbox through two requests, one that fetches the mail and one that collects
 * or deletes it by tag. The tests rely on the mail that a new account starts with, and fetch the
 * list again after a change to see what the server really kept.
 */
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

class MailServer : public LocalServerTest {
protected:
    Dictionary Update(const List& tags, bool remove) {
        return OwnReply("updateMail", {{"tags", tags}, {"delete_mail", remove}});
    }
    // The list comes under "SetMail" and not under the request's own id, so OwnReply would not
    // find it.
    List Mail() { return Call("fetchMail").At("SetMail").AsDictionary().At("mail").AsList(); }
    static bool Has(const List& mail, const std::string& tag) {
        return std::ranges::any_of(mail, [&](const Value& m) { return m.AsDictionary().At("tag").AsText() == tag; });
    }
};

TEST_F(MailServer, ANewPlayerFindsMailAndAGiftPaysOnlyOnce) {
    const List mail = Mail();
    EXPECT_TRUE(Has(mail, "welcome") && Has(mail, "welcome_gift") && Has(mail, "survey_first_week"));

    // Collecting without deleting pays the gift but leaves the mail in place, which allows the
    // second attempt below.
    const Dictionary collected = Update(List{"welcome_gift"}, false);
    EXPECT_EQ(collected.At("status").AsText(), "SUCCESS");
    EXPECT_EQ(collected.At("rewarded_items").AsDictionary().At("items").AsList().Count(), 2);

    // Read, then deleted: nothing more to give.
    const Dictionary deleted = Update(List{"welcome_gift"}, true);
    EXPECT_TRUE(deleted.At("rewarded_items").AsDictionary().Get("items").IsNull() ||
                deleted.At("rewarded_items").AsDictionary().At("items").AsList().IsEmpty());
    EXPECT_FALSE(Has(Mail(), "welcome_gift"));
    // Once deleted, the tag is as unknown as one that never existed.
    EXPECT_EQ(Update(List{"welcome_gift"}, true).At("status").AsText(), "NOT_FOUND");
}

TEST_F(MailServer, AnEmptyRequestOrAnUnknownTagChangesNothing) {
    EXPECT_EQ(Update(List{}, true).At("status").AsText(), "NO_MAIL");
    const Dictionary mixed = Update(List{"nothing_like_it", "welcome"}, true);
    // One unknown tag decides the status of the whole request, even though the other tag was
    // valid.
    EXPECT_EQ(mixed.At("status").AsText(), "NOT_FOUND");
    // The mail that was found is still dealt with.
    EXPECT_FALSE(Has(Mail(), "welcome"));
    EXPECT_TRUE(Has(Mail(), "survey_first_week"));
}

TEST_F(MailServer, MailPastItsExpiryIsNeitherSentNorPaid) {
    // Shows that the gift was there first, so its absence later is due to the clock alone.
    ASSERT_TRUE(Has(Mail(), "welcome_gift"));
    m_server.Control("clock", {{"advance", 31 * 24 * 3600}});
    const List mail = Mail();
    EXPECT_FALSE(Has(mail, "welcome") || Has(mail, "welcome_gift") || Has(mail, "survey_first_week"));
    // Gone from the store too: its gift can no longer be collected.
    EXPECT_EQ(Update(List{"welcome_gift"}, false).At("status").AsText(), "NOT_FOUND");
}

}  // namespace
}  // namespace Brim::LocalServer
