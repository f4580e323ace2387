#include "game/playerdata/programs/ProgramInfo.h"

#include "engine/core/FunctionRef.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/encoding/FNV1a.h"
#include "framework/presentation/localisation/Localization.h"

namespace Brim::ProgramInfo {

namespace Localization = KW::Frontend::Localization;

namespace {

constexpr float kSeenSeconds = 60 * 24 * 3600;

/// Empty when there is no such text.
std::string FindText(const std::string& key) { return Localization::Exists(key) ? Localization::Get(key) : ""; }

std::string FindPage(const std::string& prefix, const std::string& programId, const std::string& location, int number) {
    return FindText(Engine::Format("TEXT_{0}_{1}_{2}_{3}", prefix, programId, location, number));
}

Engine::List ListPages(Engine::FunctionRef<std::string(int number)> findPage) {
    const Engine::List pages;
    for (std::string text = findPage(1); !text.empty(); text = findPage(pages.Count() + 1))
        pages.Add(Engine::Dictionary{{"text", text}});
    return pages;
}

int HashOf(const Engine::List& pages) {
    std::string text;
    for (const Engine::Value& page : pages) text += page.AsDictionary().At("text").AsText();
    return static_cast<int>(KW::FNV1a_32::GetHash(text));
}

std::string GetInfoHashKey(const std::string& type, const std::string& programId, const std::string& location) {
    return "seen_info_" + type + "_" + programId + "_" + location;
}

bool IsInfoNew(const std::string& key, const Engine::List& pages) {
    return KW::PerPlayerPrefs::GetInt(key) != HashOf(pages);
}

void RecordInfoSeen(const std::string& key, const Engine::List& pages) {
    KW::PerPlayerPrefs::SetInt(key, HashOf(pages), kSeenSeconds);
}

}  // namespace

Engine::List GetAboutInfoData(const std::string& programId, const std::string& location) {
    return ListPages([&](int number) {
        const std::string page = FindPage("AboutPage", programId, location, number);
        return page.empty() ? FindText(Engine::Format("TEXT_ProgramName_{0}_AnnounceBody_{1}", programId, number))
                            : page;
    });
}

bool IsAboutInfoEnabled(const std::string& programId, const std::string& location) {
    return Localization::Exists("TEXT_AboutTab_" + programId + "_" + location);
}

bool IsAboutInfoNew(const std::string& programId, const std::string& location) {
    return IsAboutInfoEnabled(programId, location) &&
           IsInfoNew(GetInfoHashKey("about", programId, location), GetAboutInfoData(programId, location));
}

void RecordAboutInfoSeen(const std::string& programId, const std::string& location) {
    RecordInfoSeen(GetInfoHashKey("about", programId, location), GetAboutInfoData(programId, location));
}

Engine::List GetFeatureData(const std::string& programId, const std::string& location) {
    return ListPages([&](int number) { return FindPage("FeaturePage", programId, location, number); });
}

bool IsFeatureInfoEnabled(const std::string& programId, const std::string& location) {
    return Localization::Exists("TEXT_FeatureTab_" + programId + "_" + location);
}

bool IsFeatureInfoNew(const std::string& programId, const std::string& location) {
    return IsFeatureInfoEnabled(programId, location) &&
           IsInfoNew(GetInfoHashKey("feature", programId, location), GetFeatureData(programId, location));
}

void RecordFeatureInfoSeen(const std::string& programId, const std::string& location) {
    RecordInfoSeen(GetInfoHashKey("feature", programId, location), GetFeatureData(programId, location));
}

}  // namespace Brim::ProgramInfo
