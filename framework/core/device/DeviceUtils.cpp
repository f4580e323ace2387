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
    return Engine::ParseInt(Engine::Regex(pattern).Find(name, 1).value_or("")).value_or(0);
}

eDevicePerformance GetQualitySettingsAdreno(std::string_view name) {
    const int model = FindNumber(name, R"((\d{3}))");
    if (model >= 650) return BEST;
    if (model >= 631) return HIGH;
    if (model >= 620) return MED;
    return model >= 531 && model < 600 ? MED : LOW;
}

eDevicePerformance GetQualitySettingsMaliGModel(std::string_view name, int model, int graphicsMemoryMB) {
    const int mpCores = FindNumber(name, "mp(.*)");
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
    if (model >= 53 && model <= 67) return graphicsMemoryMB > 6000 ? BEST : MED;
    return LOW;
}

eDevicePerformance GetQualitySettingsMali(std::string_view name, int graphicsMemoryMB) {
    const std::string model = Engine::Regex(R"((t|g)\d+)").Find(name).value_or("");
    if (!model.starts_with('g')) return LOW;
    return GetQualitySettingsMaliGModel(name, Engine::ParseInt(model.substr(1)).value_or(0), graphicsMemoryMB);
}

eDevicePerformance GetQualitySettingsSamsungXclipse(std::string_view name) {
    const int model = FindNumber(name, R"(samsung xclipse (\d+))");
    if (model >= 940) return BEST;
    if (model >= 920) return HIGH;
    return model >= 900 ? MED : LOW;
}

/// The first row that fits gives the score: the model number is at least `lowestModel`, and the name holds both words.
struct ScoreRow {
    int lowestModel = 0;
    int score = 0;
    std::string_view word = {};
    std::string_view otherWord = {};
};

// clang-format off
constexpr ScoreRow QUADRO_RTX[] = {{5000, 16841}, {4000, 12211, "max-q"}, {4000, 15219}, {3000, 11175}};

constexpr ScoreRow QUADRO[] = {
    {0, 6986, "t2000"}, {0, 6500, "t1000"}, {0, 11507, "p5000"}, {0, 11000, "p4000"}, {0, 6900, "p2000"},
    {0, 4400, "p1000"}, {0, 9300, "p2200"}, {0, 3600, "p620"}, {0, 3300, "p600"}, {0, 2100, "p520"},
    {0, 1600, "p400"}, {0, 4300, "m2200"}, {0, 3300, "m1200"}, {0, 2900, "m1000m"}, {0, 2700, "m620"},
    {0, 1200, "m500m"}, {0, 2800, "k4100"}, {0, 2000, "k4000m"}, {0, 2700, "k4000"}, {0, 2300, "k3100"},
    {0, 1400, "k2100"}, {0, 1000, "k2000m"}, {0, 1600, "k2000"}, {0, 2900, "k1200"}, {0, 1100, "k1100m"},
    {0, 800, "k1000m"}, {0, 2200, "k620"}, {0, 700, "k600"}, {0, 800, "fx 3800"}, {0, 200, "fx 1600m"},
    {0, 145, "fx 580"}, {0, 1000, "2000d"}, {0, 950, "2000"}, {0, 450, "410"}};

constexpr ScoreRow GEFORCE_RTX[] = {
    {3090, 30071, "ti"}, {3090, 25564}, {3080, 27206, "ti"}, {3080, 15430, "laptop"}, {3080, 24034},
    {3070, 15000, "laptop"}, {3070, 22000}, {3060, 13000, "laptop"}, {3060, 17000}, {3050, 10000},
    {2080, 13000, "max-q"}, {2080, 21000, "ti"}, {2080, 18500}, {2070, 12000, "max-q"}, {2070, 16000},
    {2060, 16000, "super"}, {2060, 14000}};

constexpr ScoreRow GEFORCE[] = {
    {0, 12854, "titan x"}, {0, 8480, "titan"}, {9800, 478}, {8000, 300}, {1660, 12660, "super"}, {1660, 11500},
    {1650, 9900, "super"}, {1650, 7500}, {1080, 18000, "ti"}, {1080, 15000}, {1070, 13000}, {1060, 9500},
    {1050, 6300, "ti"}, {1050, 5000}, {1000, 2500}, {0, 1400, "mx"}, {980, 11000}, {970, 9500}, {950, 5500},
    {800, 1100}, {760, 5000}, {750, 3400}, {700, 800}, {660, 4000}, {600, 900}, {560, 2800}, {500, 500},
    {460, 2300}, {110, 350}};

constexpr ScoreRow NVS[] = {{5400, 638}, {315, 296}, {310, 249}};

constexpr ScoreRow INTEL[] = {
    {0, 2888, "iris", "xe"}, {0, 1800, "iris", "plus"}, {0, 1300, "iris"}, {0, 1100, "uhd"},
    {0, 500, "hd graphics family"}, {0, 1000, "p530"}, {6000, 837, "hd graphics"}, {4000, 550, "hd graphics"},
    {2000, 250, "hd graphics"}, {500, 900, "hd graphics"}, {0, 300, "hd graphics"}, {0, 118, "q45"}, {0, 70, "g45"},
    {0, 70, "g41"}, {0, 70, "b43"}, {0, 70, "4 series"}, {0, 20, "965"}};

constexpr ScoreRow RADEON_PRO[] = {{0, 10000, "vega"}, {7130, 7500}, {5500, 6751}, {1, 3300}};

constexpr ScoreRow RADEON_HD[] = {
    {8970, 3369}, {8000, 600}, {7800, 4200}, {7700, 1900}, {7000, 600}, {6800, 2200}, {1000, 450}};

constexpr ScoreRow RADEON[] = {
    {0, 9500, "fury"}, {0, 2000, "firepro"}, {56, 13500, "rx vega"}, {0, 1700, "vega"}, {6600, 15000, "rx"},
    {5600, 13500, "rx"}, {5300, 8000, "rx"}, {570, 7500, "rx"}, {1, 3400, "rx"}, {0, 5500, "r9"}, {0, 1700, "r7"},
    {0, 700, "r6"}, {0, 600, "r5"}, {0, 400, "r4"}, {0, 350, "r3"}, {0, 250, "r2"}};

constexpr ScoreRow ASUS[] = {{7770, 2189}, {6850, 1985}};
// clang-format on

struct Family {
    std::string_view pattern;
    std::span<const ScoreRow> rows;
    int fewestDigits = 4;  ///< Of a model number. Longer numbers are looked for first.
};

constexpr ScoreRow OTHER_NVIDIA[] = {{0, 19378, "titan v"}};

/// The first family whose pattern the name matches is its family.
constexpr Family FAMILIES[] = {
    {"(?=.*nvidia).*quadro rtx", QUADRO_RTX},
    {"(?=.*nvidia).*quadro", QUADRO},
    {"(?=.*nvidia).*geforce rtx", GEFORCE_RTX},
    {"(?=.*nvidia).*geforce", GEFORCE, 3},
    {"(?=.*nvidia).*nvs", NVS, 3},
    {"nvidia", OTHER_NVIDIA},
    {"intel", INTEL, 3},
    {R"(radeon (\(tm\) )?pro)", RADEON_PRO, 1},
    {R"(radeon( ?\(tm\))? hd)", RADEON_HD, 1},
    {"radeon|amd|ati", RADEON, 1},
    {"asus", ASUS},
};

int ScoreIn(const Family& family, std::string_view name) {
    int model = 0;
    for (int digits = 4; digits >= family.fewestDigits && model == 0; --digits) {
        model = FindNumber(name, fmt::format(R"((\d{{{}}}))", digits));
    }
    const auto row = std::ranges::find_if(family.rows, [&](const ScoreRow& each) {
        return model >= each.lowestModel && Contains(name, each.word) && Contains(name, each.otherWord);
    });
    return row == family.rows.end() ? 0 : row->score;
}

}  // namespace

std::optional<eDevicePerformance> RateMobileGPU(std::string_view deviceName, std::string_view vendor,
                                                int graphicsMemoryMB) {
    const std::string name = Engine::ToLower(deviceName);
    const std::string maker = Engine::ToLower(vendor);
    if (Contains(name, "adreno") || Contains(maker, "qualcomm")) return GetQualitySettingsAdreno(name);
    if (Contains(name, "mali") || Contains(maker, "arm")) return GetQualitySettingsMali(name, graphicsMemoryMB);
    if (Contains(name, "samsung xclipse")) return GetQualitySettingsSamsungXclipse(name);
    return std::nullopt;
}

int GetGPUScore(std::string_view deviceName) {
    const std::string name = Engine::ToLower(deviceName);
    for (const Family& family : FAMILIES) {
        if (Engine::Regex(family.pattern).IsMatch(name)) return ScoreIn(family, name);
    }
    return 0;
}

}  // namespace KW::DeviceUtils
