/*
 * Rates graphics processors by the words and numbers in their lower-cased names. RateMobileGPU
 * picks a family and turns its model number, and for some Mali models the core count or the
 * memory, into a performance level. GetGPUScore stores the name in m_graphicsDeviceName and
 * narrows it from maker to family; the family functions read that stored name, so it must be set
 * before one of them is called. ScoreIn then searches the family's table from the top and the
 * first fitting row wins, so a row that would also fit another row's names has to stand below it.
 */
#include "framework/core/device/DeviceUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "engine/core/Text.h"
#include "engine/platform/Regex.h"

namespace KW::DeviceUtils {
namespace {

using Engine::Contains;
using enum eDevicePerformance;

/// What the pattern's first group captures, as a number; 0 when there is none.
int FindNumber(std::string_view name, std::string_view pattern) {
    // Captured text that is no number also ends as 0, so callers see one value for every kind of
    // unknown.
    return Engine::ParseInt(Engine::Regex(pattern).Find(name, 1).value_or("")).value_or(0);
}

eDevicePerformance GetQualitySettingsAdreno(std::string_view name) {
    // The first three digits count: "adreno (tm) 640" gives 640 and so HIGH. A name without three
    // digits in a row gives 0 and ends as LOW.
    const int model = FindNumber(name, R"((\d{3}))");
    if (model >= 650) return BEST;
    if (model >= 631) return HIGH;
    if (model >= 620) return MED;
    // Only models below 620 get here. The level does not rise steadily with the number: 531 to 599
    // are MED, but 600 to 619 are LOW.
    return model >= 531 && model < 600 ? MED : LOW;
}

eDevicePerformance GetQualitySettingsMaliGModel(std::string_view name, int model, int graphicsMemoryMB) {
    const int mpCores = FindNumber(name, "mp(.*)");
    // These cases have to be settled before the range tests below. A 76 with 4 cores is LOW and a
    // 610 is MED, yet both would pass the test for 73 and above and come out as BEST. A name
    // without a core count leaves it at 0, which picks the lowest level of the case.
    switch (model) {
        case 52: return mpCores >= 5 ? MED : LOW;
        case 57: return FindNumber(name, "mc(.*)") >= 4 ? MED : LOW;
        case 71: return mpCores >= 20 ? MED : LOW;
        case 72: return mpCores > 17 ? HIGH : mpCores >= 10 ? MED : LOW;
        case 76: return mpCores >= 8 ? MED : LOW;
        case 77: return HIGH;
        case 78: return mpCores >= 15 ? BEST : HIGH;
        case 610: return MED;
        default: break;
    }
    if (model >= 73) return BEST;
    // No core count is read for these models; memory alone decides, and exactly 6000 MB is still
    // MED. 57 lies in the range but has returned above.
    if (model >= 53 && model <= 67) return graphicsMemoryMB > 6000 ? BEST : MED;
    return LOW;
}

eDevicePerformance GetQualitySettingsMali(std::string_view name, int graphicsMemoryMB) {
    // The match is one letter with its digits, so "mali-g72 mp12" gives "g72". The letter is
    // tested first: a T model, or a name with no match, is LOW whatever its number.
    const std::string model = Engine::Regex(R"((t|g)\d+)").Find(name).value_or("");
    if (!model.starts_with('g')) return LOW;
    return GetQualitySettingsMaliGModel(name, Engine::ParseInt(model.substr(1)).value_or(0), graphicsMemoryMB);
}

eDevicePerformance GetQualitySettingsSamsungXclipse(std::string_view name) {
    // Only digits right after the family's name count. "samsung xclipse 920" gives 920 and HIGH;
    // without such digits the model is 0 and the level LOW.
    const int model = FindNumber(name, R"(samsung xclipse (\d+))");
    if (model >= 940) return BEST;
    if (model >= 920) return HIGH;
    return model >= 900 ? MED : LOW;
}

/// The first row that fits gives the score: the model number is at least `lowestModel`, and the name holds both words.
/// A word may hold "{0}", which stands for the model number: "{0}m" is a mobile part, "mx{0}" one of the MX line.
struct ScoreRow {
    // Zero lets the row fit any name, even one in which no model number was found.
    int lowestModel = 0;
    int score = 0;
    // A word left out stays empty and excludes no name, so a row with neither word goes by the
    // number alone.
    std::string_view word = {};
    std::string_view otherWord = {};
};

// clang-format off
constexpr ScoreRow QUADRO_RTX[] = {{5000, 16841}, {4000, 12211, "max-q"}, {4000, 15219}, {3000, 11175}};

// Every row accepts any number, so the words alone decide and longer ones must precede those they
// contain. "quadro k2000m" holds "k2000m", "k2000" and "2000"; it gets 1000 from the first of
// these, not 1600 or 950.
constexpr ScoreRow QUADRO[] = {
    {0, 6986, "t2000"}, {0, 6500, "t1000"}, {0, 11507, "p5000"}, {0, 11000, "p4000"}, {0, 6900, "p2000"},
    {0, 4400, "p1000"}, {0, 9300, "p2200"}, {0, 3600, "p620"}, {0, 3300, "p600"}, {0, 2100, "p520"},
    {0, 1600, "p400"}, {0, 4300, "m2200"}, {0, 3300, "m1200"}, {0, 2900, "m1000m"}, {0, 2700, "m620"},
    {0, 1200, "m500m"}, {0, 2800, "k4100"}, {0, 2000, "k4000m"}, {0, 2700, "k4000"}, {0, 2300, "k3100"},
    {0, 1400, "k2100"}, {0, 1000, "k2000m"}, {0, 1600, "k2000d"}, {0, 1600, "k2000"}, {0, 2900, "k1200"},
    {0, 1100, "k1100m"}, {0, 800, "k1000m"}, {0, 2200, "k620"}, {0, 700, "k600"}, {0, 800, "fx 3800"},
    {0, 200, "fx 1600m"}, {0, 145, "fx 580"}, {0, 1000, "2000d"}, {0, 950, "2000"}, {0, 450, "410"}};

// Numbers fall from row to row because a row fits its own model and all higher ones: with 3060 on
// top, a 4090 would score as a 3060. Within one model the plain row comes last, since it fits the
// names with "ti", "super" or "laptop" too. A number below 2060 fits no row and scores 0.
constexpr ScoreRow GEFORCE_RTX[] = {
    {4090, 38000}, {4080, 34500, "super"}, {4080, 34000}, {4070, 30000, "ti"}, {4070, 26500},
    {4060, 23500, "ti"}, {4060, 19500, "laptop"}, {4060, 20000}, {4050, 17000},
    {3090, 30071, "ti"}, {3090, 25564}, {3080, 27206, "ti"}, {3080, 15430, "laptop"}, {3080, 24034},
    {3070, 23000, "ti"}, {3070, 15000, "laptop"}, {3070, 22000}, {3060, 20000, "ti"}, {3060, 13000, "laptop"},
    {3060, 17000}, {3050, 9000, "laptop"}, {3050, 10000},
    {2080, 21000, "ti"}, {2080, 19000, "super"}, {2080, 13000, "max-q"}, {2080, 18500},
    {2070, 17500, "super"}, {2070, 12000, "max-q"}, {2070, 16000},
    {2060, 16000, "super"}, {2060, 10500, "max-q"}, {2060, 14000}};

// Rows that go by a word come first, then the 9000 and 8000 series, whose numbers would also pass
// every test for the 1000 series. The MX rows can stand above the 900 series because their word
// ties them to the number: a "gtx 980" passes 450 but does not hold "mx980", so it goes on to the
// plain 980 row and 11000.
constexpr ScoreRow GEFORCE[] = {
    {0, 12854, "titan x"}, {0, 8480, "titan"},
    // Single models, whose number alone would put them elsewhere.
    {0, 1900, "940mx"}, {0, 1750, "930mx"}, {0, 1300, "920mx"}, {0, 1200, "675mx"}, {0, 1100, "670mx"},
    {0, 550, "520mx"}, {0, 1400, "920a"}, {0, 1000, "830a"}, {0, 900, "810a"}, {0, 650, "740a"}, {0, 600, "730a"},
    {0, 1100, "gt 820m"}, {0, 700, "640m le"},
    // The 9000 and 8000 series.
    {9800, 478}, {9600, 320, "gso"}, {9600, 300}, {9500, 180, "gs"}, {9500, 200}, {9400, 90, "gpu"},
    {9400, 110}, {9000, 80}, {8800, 430, "gts"}, {8800, 400}, {8600, 170, "gs"}, {8600, 200}, {8500, 120},
    {8400, 90, "gs"}, {8400, 100}, {8000, 70},
    // The 1000 series.
    {1660, 12660, "super"}, {1660, 9800, "ti", "max-q"}, {1660, 12200, "ti"}, {1660, 8900, "max-q"},
    {1660, 11500}, {1650, 9900, "super"}, {1650, 7200, "ti"}, {1650, 6100, "max-q"}, {1650, 7800},
    {1080, 18000, "ti"}, {1080, 12800, "max-q"}, {1080, 15000}, {1070, 16000, "ti"}, {1070, 11000, "max-q"},
    {1070, 13000}, {1060, 7800, "max-q"}, {1060, 8900, "3gb"}, {1060, 9500}, {1050, 6300, "ti"},
    {1050, 4000, "max-q"}, {1050, 4500, "3gb"}, {1050, 5000}, {1030, 2700}, {1000, 1500},
    // The MX line, by the number that follows "mx".
    {450, 3900, "mx{0}"}, {350, 2400, "mx{0}"}, {330, 2300, "mx{0}"}, {250, 2400, "mx{0}"}, {230, 1700, "mx{0}"},
    {150, 2400, "mx{0}"}, {130, 1300, "mx{0}"}, {110, 1100, "mx{0}"},
    // The 110 to 980 series, desktop and mobile.
    {980, 8500, "{0}m"}, {980, 12000, "ti"}, {980, 11000}, {970, 6500, "{0}m"}, {970, 9500}, {965, 5000, "{0}m"},
    {960, 6000}, {950, 4000, "{0}m"}, {950, 5500}, {945, 2600}, {940, 1800}, {930, 1600}, {920, 1200}, {900, 1000},
    {860, 3500, "{0}m"}, {850, 2800, "{0}m"}, {840, 1500, "{0}m"}, {830, 1300, "{0}m"}, {820, 1100}, {800, 900},
    {780, 4000, "{0}m"}, {780, 7000, "ti"}, {780, 6000}, {770, 3200, "{0}m"}, {770, 5000}, {760, 2700, "{0}m"},
    {760, 5000, "ti"}, {760, 4000}, {750, 1500, "{0}m"}, {750, 3900, "ti"}, {750, 3400}, {745, 1400}, {740, 1200},
    {730, 800}, {720, 500}, {710, 300}, {700, 300},
    {690, 4500}, {680, 2500, "{0}m"}, {680, 5000}, {670, 2200, "{0}m"}, {670, 4500}, {660, 1700, "{0}m"},
    {660, 3800, "ti"}, {660, 3000}, {650, 2000, "ti", "boost"}, {650, 1800, "ti"}, {650, 1300, "{0}m"},
    {650, 1500}, {645, 1000}, {640, 900, "{0}m"}, {640, 1000}, {630, 700}, {620, 550}, {610, 450}, {600, 400},
    {590, 2700}, {580, 2600}, {570, 2200}, {560, 2000, "ti"}, {560, 1600, "se"}, {560, 1700}, {555, 900},
    {550, 1200, "ti"}, {540, 600, "{0}m"}, {530, 500}, {520, 400}, {500, 350},
    {480, 1900}, {470, 1700}, {465, 1300}, {460, 1400, "se"}, {460, 1500}, {450, 900}, {440, 600}, {430, 400},
    {420, 300}, {400, 250}, {295, 900}, {285, 850}, {280, 800}, {275, 700}, {260, 600}, {250, 500}, {240, 350},
    {230, 250}, {220, 200}, {210, 150}, {150, 180, "{0}m"}, {110, 100}};

// There are no words here, so a number without a row of its own takes the next lower one: 510
// scores 296, as 315 does. Below 100 nothing fits.
constexpr ScoreRow NVS[] = {{5400, 638}, {5200, 550}, {4200, 350}, {3100, 280}, {315, 296}, {310, 249},
                            {300, 200}, {290, 120}, {160, 100}, {100, 60}};

// "uhd graphics" contains "hd graphics", so the UHD rows must come first. Among the HD rows the
// four-digit numbers precede 500, which they would pass as well: "hd graphics 4000" gets 550 and
// "hd graphics 630" gets 900. "p530" stands above them to keep its own score.
constexpr ScoreRow INTEL[] = {
    {0, 2888, "iris", "xe"}, {0, 1800, "iris", "plus"}, {0, 1300, "iris"}, {0, 2200, "xe"},
    {700, 1300, "uhd graphics"}, {600, 1100, "uhd graphics"}, {0, 900, "uhd graphics"}, {0, 1000, "uhd"},
    {0, 500, "hd graphics family"}, {0, 1000, "p530"}, {6000, 837, "hd graphics"}, {4000, 550, "hd graphics"},
    {2000, 250, "hd graphics"}, {500, 900, "hd graphics"}, {0, 300, "hd graphics"}, {0, 118, "q45"}, {0, 70, "g45"},
    {0, 70, "g41"}, {0, 70, "b43"}, {0, 70, "4 series"}, {0, 20, "965"}};

// The last row takes any number from 1 up. A name with neither "vega" nor a number fits nothing
// and scores 0.
constexpr ScoreRow RADEON_PRO[] = {
    {0, 9000, "vega"}, {7130, 7500}, {5500, 6751}, {5000, 4500}, {580, 5500}, {570, 4800}, {560, 3600},
    {555, 3300}, {450, 2800}, {1, 2500}};

// The lettered models precede the numbered rows, which would fit them too: "hd 8570d" gets 550
// here, where its number alone would give 600 from the 8500 row.
constexpr ScoreRow RADEON_HD[] = {
    {0, 4000, "hd 7900"}, {0, 300, "7400g"}, {0, 420, "7600g"}, {0, 250, "6450a"}, {0, 550, "8570d"},
    {0, 250, "6320m"}, {0, 500, "7500m"}, {0, 600, "8570m"}, {0, 650, "8600m"}, {0, 800, "8670m"}, {0, 900, "8700m"},
    {8970, 3369}, {8800, 2600}, {8700, 1500}, {8600, 1000}, {8500, 600}, {8000, 400}, {7950, 4000}, {7870, 3300},
    {7850, 2800}, {7800, 2600}, {7770, 1900}, {7750, 1500}, {7700, 1300}, {7600, 700}, {7500, 500}, {7000, 300},
    {6970, 2400}, {6900, 2200}, {6870, 2000}, {6850, 1800}, {6800, 1700}, {6700, 1300}, {6600, 800}, {6500, 500},
    {6000, 250}, {5970, 2300}, {5870, 2000}, {5850, 1800}, {5800, 1700}, {5700, 1200}, {5600, 600}, {5500, 450},
    {5000, 250}, {4890, 1200}, {4870, 1100}, {4850, 950}, {4800, 900}, {4600, 400}, {4000, 200}, {1, 100}};

// Words that would mislead the number search are caught early. In "rx 580 2048sp" the first four
// digits are 2048, so without the "2048sp" row the name would reach the 640 row for "rx" and score
// 2200 instead of 7800. The bare "r9" to "r2" rows close the table and catch names whose only
// digit is that of the series, as "radeon r7 graphics", which gets 1200.
constexpr ScoreRow RADEON[] = {
    {0, 9500, "fury"}, {0, 900, "m4100"}, {0, 2000, "firepro"},
    {0, 2900, "m gh"}, {0, 2500, "m gl"}, {64, 14000, "rx vega"}, {56, 13500, "rx vega"}, {11, 2200, "vega"},
    {0, 1700, "vega"},
    {0, 7800, "2048sp"}, {0, 7000, "5500m"}, {0, 9500, "5600m"}, {0, 2400, "540x"}, {0, 3400, "560x"},
    {0, 8200, "580x"}, {0, 3000, "395x"}, {0, 4300, "370x"}, {0, 4200, "270x"}, {0, 1900, "460 graphics"},
    {0, 1400, "m370"}, {0, 1200, "m360"}, {0, 1000, "m340"}, {0, 800, "m330"}, {0, 700, "m430"}, {0, 600, "m230"},
    {0, 650, "430m"},
    {7900, 30000, "xt"}, {7900, 27000}, {7800, 21000, "xt"}, {7700, 19000, "xt"}, {7600, 13000}, {6900, 26000, "xt"},
    {6900, 24000}, {6800, 23500, "xt"}, {6800, 21000}, {6700, 17000, "xt"}, {6700, 15000}, {6600, 13500, "xt"},
    {6600, 12000}, {6500, 7500, "xt"}, {6400, 6000}, {5700, 16500, "xt"}, {5700, 14500}, {5600, 13500, "xt"},
    {5600, 12000}, {5500, 8500, "xt"}, {5500, 7800}, {5300, 6000},
    {640, 2200, "rx"}, {590, 9000, "rx"}, {580, 8500, "rx"}, {570, 7500, "rx"}, {560, 4300, "rx"},
    {550, 3000, "rx"}, {540, 2600, "rx"}, {480, 8000, "rx"}, {470, 7200, "rx"}, {460, 4000, "rx"}, {1, 2500, "rx"},
    {0, 1500, "mobile"},
    {390, 7500, "r9"}, {380, 5800, "r9"}, {290, 7000, "r9"}, {280, 5500, "r9"}, {270, 4000, "r9"}, {0, 3500, "r9"},
    {370, 3500, "r7"}, {260, 2900, "r7"}, {250, 1700, "r7"}, {240, 1000, "r7"}, {0, 1200, "r7"}, {0, 700, "r6"},
    {0, 600, "r5"}, {0, 400, "r4"}, {0, 350, "r3"}, {0, 250, "r2"}};

// A number below 6850, or no four-digit number, scores 0.
constexpr ScoreRow ASUS[] = {{7770, 2189}, {6850, 1985}};
// clang-format on

bool Holds(std::string_view name, std::string_view word, int model) {
    if (!Contains(word, "{0}")) return Contains(name, word);
    // The number put in is the one found in the name, not the row's. "gtx 870m" therefore holds
    // "{0}m" as "870m" and fits the 860 row, for 3500.
    return Contains(name, Engine::Replace(word, "{0}", std::to_string(model)));
}

/// The model is the first number of `mostDigits` digits in the name, or of fewer, down to `fewestDigits`.
int ScoreIn(std::span<const ScoreRow> rows, std::string_view name, int fewestDigits = 4, int mostDigits = 4) {
    int model = 0;
    // Longer numbers are tried first; three digits first would read "1080" as 108. A result of 0
    // means nothing was found and lets the next length have its turn.
    for (int digits = mostDigits; digits >= fewestDigits && model == 0; --digits) {
        // Doubled braces are fmt's way to write a literal brace, so for 4 digits the pattern
        // becomes (\d{4}).
        model = FindNumber(name, fmt::format(R"((\d{{{}}}))", digits));
    }
    const auto row = std::ranges::find_if(rows, [&](const ScoreRow& each) {
        // The number is tested first, so a word with "{0}" is never filled in with a model of 0:
        // the rows that use one all ask for at least 110.
        return model >= each.lowestModel && Holds(name, each.word, model) && Holds(name, each.otherWord, model);
    });
    return row == rows.end() ? 0 : row->score;
}

bool HoldsAny(std::string_view name, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(words, [&](std::string_view word) { return Contains(name, word); });
}

}  // namespace

std::optional<eDevicePerformance> RateMobileGPU(std::string_view deviceName, std::string_view vendor,
                                                int graphicsMemoryMB) {
    // The words and patterns used from here on are in lower case, so the name must be too.
    const std::string name = Engine::ToLower(deviceName);
    const std::string maker = Engine::ToLower(vendor);
    // The vendor can settle the family when the name does not, but the levels still come from the
    // name's number.
    if (Contains(name, "adreno") || Contains(maker, "qualcomm")) return GetQualitySettingsAdreno(name);
    if (Contains(name, "mali") || Contains(maker, "arm")) return GetQualitySettingsMali(name, graphicsMemoryMB);
    if (Contains(name, "samsung xclipse")) return GetQualitySettingsSamsungXclipse(name);
    return std::nullopt;
}

// The lower-cased name stays stored after the call. A family function called on its own scores
// whichever name was stored last.
int GetGPUScore(std::string_view deviceName) {
    *m_graphicsDeviceName = Engine::ToLower(deviceName);
    const std::string& name = *m_graphicsDeviceName;
    if (Contains(name, "nvidia")) return GetGPUScoreNvidia();
    if (Contains(name, "intel")) return GetGPUScoreIntel();
    // "ati" is also found inside longer words such as "corporation", so the tests for the other
    // two makers have to come before this one.
    if (HoldsAny(name, {"radeon", "amd", "ati"})) return GetGPUScoreAMD();
    if (Contains(name, "asus")) return GetGPUScoreAsus();
    return 0;
}

int GetGPUScoreNvidia() {
    const std::string& name = *m_graphicsDeviceName;
    // The longer phrase is tested before "quadro", which the same names hold; "geforce rtx"
    // precedes "geforce" for the same reason.
    if (Contains(name, "quadro rtx")) return GetGPUScoreNvidiaQuadroRTX();
    if (Contains(name, "quadro")) return GetGPUScoreNvidiaQuadro();
    if (Contains(name, "geforce rtx")) return GetGPUScoreNvidiaGeforceRTX();
    if (Contains(name, "geforce")) return GetGPUScoreNvidiaGeforce();
    if (Contains(name, "nvs")) return GetGPUScoreNvidiaNVS();
    // This model is scored here because its name may lack "geforce"; the other titans are rows of
    // the GEFORCE table.
    return Contains(name, "titan v") ? 19378 : 0;
}

int GetGPUScoreNvidiaQuadroRTX() { return ScoreIn(QUADRO_RTX, *m_graphicsDeviceName); }
// The default search for four digits finds nothing in a name like "quadro k620", which does no
// harm, as no row of this table asks for a number.
int GetGPUScoreNvidiaQuadro() { return ScoreIn(QUADRO, *m_graphicsDeviceName); }
int GetGPUScoreNvidiaGeforceRTX() { return ScoreIn(GEFORCE_RTX, *m_graphicsDeviceName); }
// Three digits are allowed as well, for models such as 980.
int GetGPUScoreNvidiaGeforce() { return ScoreIn(GEFORCE, *m_graphicsDeviceName, 3); }
int GetGPUScoreNvidiaNVS() { return ScoreIn(NVS, *m_graphicsDeviceName, 3); }
int GetGPUScoreIntel() { return ScoreIn(INTEL, *m_graphicsDeviceName, 3); }

int GetGPUScoreAMD() {
    const std::string& name = *m_graphicsDeviceName;
    if (HoldsAny(name, {"radeon pro", "radeon (tm) pro"})) return ScoreIn(RADEON_PRO, name, 1);
    if (HoldsAny(name, {"radeon hd", "radeon (tm) hd", "radeon(tm) hd"})) return ScoreIn(RADEON_HD, name, 1);
    // Numbers down to one digit count, because the table tells "vega 64", "vega 56" and "vega 11"
    // apart, and "vega 8" falls to the plain "vega" row.
    return ScoreIn(RADEON, name, 1);
}

int GetGPUScoreAsus() { return ScoreIn(ASUS, *m_graphicsDeviceName); }

}  // namespace KW::DeviceUtils
