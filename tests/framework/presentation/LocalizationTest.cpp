/*
 * Checks how texts are read, chosen, overridden and formatted. A language's table comes from
 * assets or the data folder, server data and timed skins are laid over it, and Get resolves a key
 * through all of them. The order of calls matters: SetLang comes before the server's texts are
 * read. The last tests cover the components that show texts and the conversion between seconds and
 * written durations.
 */
#include "framework/presentation/localisation/Localization.h"

#include "engine/graph/StateMachine.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Dropdown.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "framework/presentation/localisation/LocalizationParams.h"
#include "framework/presentation/localisation/TimeString.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "framework/server/ServerTime.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace {

using namespace Engine;
using namespace KW::Frontend;
using namespace std::string_view_literals;

class LocalizationTest : public Tests::FrameworkTest {
protected:
    static Dictionary Skin(const char* id, const char* value, double start, double finish, const char* minMemory = "") {
        return {{"id", id}, {"value", value}, {"start_ts", start}, {"finish_ts", finish}, {"min_memory", minMemory}};
    }

    // Made before each test body, so the built-in English texts are there without a call to
    // SetLang.
    Handle<LocalizationInit> m_init = Spawn<LocalizationInit>();
};

TEST_F(LocalizationTest, ReadsTablesInEveryEncoding) {
    // The first equals sign splits a line, so B keeps the second one in its value. A written \n
    // becomes a line break, spaces and tabs at the ends are trimmed, and the later C wins.
    const Dictionary texts =
        Localization::GetDictionaryFromReader("# A heading\rA=1\r\n B = x = y\\nz\t\nC = 1\nC = 2");
    EXPECT_EQ(Value(texts), Value(Dictionary{{"B", "x = y\nz"}, {"C", "2"}}));

    // The sv suffix keeps the length of each literal. Without it the strings would end at their
    // first zero byte.
    for (const std::string_view bytes : {"\xEF\xBB\xBFK = 🏈"sv, "\xFF\xFEK\0 \0=\0 \0\x3C\xD8\xC8\xDF"sv,
                                         "\0\0\xFE\xFF\0\0\0K\0\0\0 \0\0\0=\0\0\0 \0\x01\xF3\xC8"sv})
        EXPECT_EQ(Localization::GetDictionaryFromReader(bytes).Get("K"), Value("🏈"));
}

TEST_F(LocalizationTest, AMissingTextShowsItsKey) {
    EXPECT_EQ(Localization::Get(" TEXT_Time_Day "), "day");
    // Get trims the key before looking it up, but Exists takes it as it is, so the leading space
    // makes it unknown.
    EXPECT_FALSE(Localization::Exists(" TEXT_Time_Day"));
    EXPECT_EQ(Localization::Get(" TEXT_Nothing"), "TEXT_Nothing");
    EXPECT_EQ(KW::StringUtils::GetNiceNumber(12345), "12,345");
}

TEST_F(LocalizationTest, ChoosesTheLanguageAndTheLongerTable) {
    Tests::WriteAsset("Localisation/fr.txt", "A = un");
    Tests::WriteAsset("Localisation/de.txt", "A = eins");
    // The copies in the data folder compete with the assets of the same name. The French one is
    // longer and wins; the German one has the same length, and a tie keeps the asset.
    ASSERT_TRUE(WriteFileAtomically(DataFolder() / "Localisation/fr.txt", "A = une"));
    ASSERT_TRUE(WriteFileAtomically(DataFolder() / "Localisation/de.txt", "A = zwei"));

    // A choice that is no known language falls back to English, which has no A, so the key itself
    // is shown.
    for (auto [choice, language, text] : {std::tuple{"fr", "fr", "une"}, {"de", "de", "eins"}, {"../xx", "en", "A"}}) {
        m_init->SetLang(choice);
        EXPECT_EQ(m_init->Lang(), language);
        EXPECT_EQ(Localization::Get("A"), text);
    }
}

TEST_F(LocalizationTest, ServerTextsOverrideAndFallBackToEnglish) {
    Tests::WriteAsset("Localisation/fr.txt", "A = un\nB = deux\nTEXT_NiceNumberSeperator = .");
    m_init->SetLang("fr");
    const auto params = Spawn<LocalizationParams>();
    params->ReadGameData({{"supported_languages", List{"en", "fr"}},
                          {"language_names", List{"English", "French"}},
                          {"fr", Dictionary{{"B", "2"}}}});
    // Texts from the server fill gaps and do not all rank the same: C exists only in English and
    // is used as it is, while D has a French text that beats the English one.
    Spawn<ServerLocalizationParams>()->ReadGameData(
        {{"en", Dictionary{{"C", "three"}, {"D", "four"}, {"E", 5}}}, {"fr", Dictionary{{"D", "quatre"}}}});

    for (auto [key, text] : {std::pair{"A", "un"}, {"B", "2"}, {"C", "three"}, {"D", "quatre"}, {"E", ""}})
        EXPECT_EQ(Localization::Get(key), text);
    // The French table brings its own thousands separator.
    EXPECT_EQ(KW::StringUtils::GetNiceNumber(12345), "12.345");
    // What is written back for B is the table's text, not the override that Get returns.
    EXPECT_EQ(params->WriteGameData().At("fr").AsDictionary().At("B"), Value("deux"));
}

TEST_F(LocalizationTest, ATableReadAgainAfterARestartHoldsNoneOfTheTextsAddedToItBefore) {
    constexpr std::string_view table = "A = un\nB = deux";
    Localization::Set("fr", table, false);
    Localization::Set("fr", Dictionary{{"B", "2"}, {"C", "3"}}, true);
    EXPECT_EQ(Localization::Get("C"), "3");

    RestartEngine();
    // The very same table is set again, so anything still attached to it from before the restart
    // would show up as B = 2 or C = 3.
    Localization::Set("fr", table, false);
    for (auto [key, text] : {std::pair{"A", "un"}, {"B", "deux"}, {"C", "C"}}) EXPECT_EQ(Localization::Get(key), text);
}

TEST_F(LocalizationTest, SkinsHoldForTheirTimeAndDevice) {
    Spawn<KW::Server::ServerTime>();
    const auto skinning = Spawn<SkinningParams>();
    // The text skin points one key at another and is valid for a second either side of the start.
    // Of the generic skins, first and second cover the same time, so only the rule of each query
    // decides between them.
    skinning->ReadGameData({{"text", List{Skin("TEXT_Time_Day", " TEXT_Time_Hour ", StartUtc - 1, StartUtc + 1)}},
                            {"generic", List{Skin("g", "early", 50, 200), Skin("g", "first", 100, 200, "best"),
                                             Skin("g", "second", 100, 200), Skin("g", "never", 180, 200, "BEST")}}});

    // GetGenericKey still counts the finish time itself and takes the earlier entry of two that
    // start together. GetSkins gives the later entry and has already ended at 200.
    EXPECT_EQ(skinning->GetGenericKey("g", 200), "first");
    EXPECT_EQ(skinning->GetGenericKey("g", 201), std::nullopt);
    EXPECT_EQ(skinning->GetSkins(150).At("g"), Value("second"));
    EXPECT_TRUE(skinning->GetSkins(200).IsEmpty());

    EXPECT_EQ(Localization::Get("TEXT_Time_Day"), "hour");
    // Moves past the skin's end, and the key returns to its own text without any call to the
    // skinning.
    StepSeconds(2);
    EXPECT_EQ(Localization::Get("TEXT_Time_Day"), "day");
}

TEST_F(LocalizationTest, AssetsUseTextsByKey) {
    Localization::Set("en", "TEXT_Score = {0} leads by {1:D2}", true);
    const auto root = Tests::InstantiateXml(R"(
        <Object>
          <Object><Engine.Text text="TEXT_Time_Days"/><Frontend.Localize/></Object>
          <Object><Engine.Dropdown/><LocalizeDropdown optionIds="TEXT_Time_Day, TEXT_Time_Hour"/></Object>
          <Graph>
            <Variable name="club" kind="Text" value="Anvils"/>
            <Variable name="lead" kind="Int" value="7"/>
            <Variable name="line" kind="Text"/>
            <State name="Say"><FsmActions.Localize stringId="TEXT_Score" parameterNames="club, lead" storeResult="line"/></State>
          </Graph>
        </Object>)");
    Step();
    EXPECT_EQ(root->GetComponentInChildren<Text>()->GetText(), "days");
    EXPECT_EQ(root->GetComponentInChildren<Dropdown>()->Options(), (std::vector<std::string>{"day", "hour"}));
    EXPECT_EQ(root->GetComponent<StateMachine>()->Variables().Get("line"), Value("Anvils leads by 07"));
    // Code that asks for a missing text gets the key back, but an asset that names one fails to
    // load.
    EXPECT_ANY_THROW(Tests::InstantiateXml(R"(<Object><Frontend.Localize key="TEXT_Misspelt"/></Object>)"));
}

TEST_F(LocalizationTest, FormatsDurations) {
    // The columns are the two largest units, the largest alone, and words. 90061 is one day, one
    // hour, one minute and one second; the smaller units are dropped, not rounded. Zero still
    // shows a unit.
    const std::tuple<int, const char*, const char*, const char*> cases[] = {
        {0, "00m 00s", "0 s", "0 second"},
        {61, "01m 01s", "1 m", "1 minute 1 second"},
        {3600, "01h 00m", "1 h", "1 hour"},
        {90061, "01day 01h", "1 day", "1 day 1 hour"},
        {180000, "02days 02h", "2 days", "2 days 2 hours"},
    };
    for (const auto& [seconds, twoUnits, oneUnit, inWords] : cases) {
        EXPECT_EQ(TimeString::FormatSecondsAsTime(seconds), twoUnits);
        EXPECT_EQ(TimeString::FormatSecondsAsTime(seconds, false, "", "", true, false), oneUnit);
        EXPECT_EQ(TimeString::FormatSecondsAsTimeLong(seconds), inWords);
    }
    EXPECT_EQ(TimeString::FormatSecondsAsTimeLong(5, true, "<color=red>"), "<color=red>5</color> seconds");
}

TEST_F(LocalizationTest, ParsesDurations) {
    // Letters count in either case: 1w 2D is 604800 + 172800. A number left without a letter is
    // taken as seconds, so 1h30 is 3600 + 30. The colon is skipped and the digits run together, so
    // 1:30 is 130. An unknown letter is logged and its number adds nothing.
    for (auto [text, seconds] : {std::pair{"1w 2D", 777600}, {"1h30", 3630}, {"1:30", 130}, {"5x", 0}})
        EXPECT_EQ(TimeString::ExtractSeconds(text), seconds) << text;
    EXPECT_EQ(TakeErrors("Unknown time letter X"), 1);
    // These throw: a letter with no number before it, a number too large to hold, and 9999 weeks,
    // which is over six billion seconds and past the range of a 32-bit int.
    for (const char* text : {"h", "99999999999", "9999w"})
        EXPECT_THROW(TimeString::ExtractSeconds(text), std::invalid_argument) << text;
}

}  // namespace
