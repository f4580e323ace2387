/*
 * Gathers the texts of a program's about and feature pages and tells whether the player has
 * already seen them. Pages are found by probing numbered localisation keys, and their joined texts
 * are reduced to one hash. Recording a view stores that hash in the player's preferences, and a
 * later check compares it with the present one. While player data exists, the hash comes from the
 * season data's cache, so both steps use the same value.
 */
#include "game/playerdata/programs/ProgramInfo.h"

#include "engine/core/FunctionRef.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/encoding/FNV1a.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim::ProgramInfo {

namespace Localization = KW::Frontend::Localization;

namespace {

// 60 days in seconds, passed along with each seen mark.
constexpr float kSeenSeconds = 60 * 24 * 3600;

/// Empty when there is no such text.
std::string FindText(const std::string& key) { return Localization::Exists(key) ? Localization::Get(key) : ""; }

// The prefix "AboutPage" with program "spring", location "home" and number 2 gives the key
// "TEXT_AboutPage_spring_home_2".
std::string FindPage(const std::string& prefix, const std::string& programId, const std::string& location, int number) {
    return FindText(Engine::Format("TEXT_{0}_{1}_{2}_{3}", prefix, programId, location, number));
}

Engine::List ListPages(Engine::FunctionRef<std::string(int number)> findPage) {
    const Engine::List pages;
    // Numbering starts at 1 and stops at the first missing or empty text: if pages 1, 2 and 4
    // exist, only 1 and 2 are listed. The next number comes from the list's count, so each page
    // has to be added before the next is looked up.
    for (std::string text = findPage(1); !text.empty(); text = findPage(pages.Count() + 1))
        pages.Add(Engine::Dictionary{{"text", text}});
    return pages;
}

int HashOf(const Engine::List& pages) {
    std::string text;
    for (const Engine::Value& page : pages) text += page.AsDictionary().At("text").AsText();
    // The cache and the preferences hold an int. The sign has no meaning, as hashes are only
    // compared for equality.
    return static_cast<int>(KW::FNV1a_32::GetHash(text));
}

// Names both the stored mark and the cached hash. The type is part of it so that about and feature
// pages of one program and location stay apart.
std::string GetInfoHashKey(const std::string& type, const std::string& programId, const std::string& location) {
    return "seen_info_" + type + "_" + programId + "_" + location;
}

using GetPages = Engine::List (*)(const std::string& programId, const std::string& location);

/// The pages' hash as the player first saw them since signing in.
int HashOf(const std::string& type, GetPages getPages, const std::string& programId, const std::string& location) {
    const auto hash = [&] { return HashOf(getPages(programId, location)); };
    const auto season = PlayerData::Instance() ? PlayerData::GetSeasonalProgramData() : nullptr;
    // Without player data there is no cache, and the current texts are hashed on every call.
    return season ? season->InfoHash(GetInfoHashKey(type, programId, location), hash) : hash();
}

bool IsInfoNew(const std::string& type, GetPages getPages, const std::string& programId, const std::string& location) {
    // Pages are new when the stored mark belongs to other texts, so rewording one brings the
    // marker back once the cached hash has been renewed.
    return KW::PerPlayerPrefs::GetInt(GetInfoHashKey(type, programId, location)) !=
           HashOf(type, getPages, programId, location);
}

void RecordInfoSeen(const std::string& type, GetPages getPages, const std::string& programId,
                    const std::string& location) {
    KW::PerPlayerPrefs::SetInt(GetInfoHashKey(type, programId, location), HashOf(type, getPages, programId, location),
                               kSeenSeconds);
}

}  // namespace

Engine::List GetAboutInfoData(const std::string& programId, const std::string& location) {
    return ListPages([&](int number) {
        // The fallback is decided for each number separately, so a program may have its own first
        // page and take the second from its announcement texts.
        const std::string page = FindPage("AboutPage", programId, location, number);
        return page.empty() ? FindText(Engine::Format("TEXT_ProgramName_{0}_AnnounceBody_{1}", programId, number))
                            : page;
    });
}

bool IsAboutInfoEnabled(const std::string& programId, const std::string& location) {
    return Localization::Exists("TEXT_AboutTab_" + programId + "_" + location);
}

bool IsAboutInfoNew(const std::string& programId, const std::string& location) {
    // The tab is checked first, so that pages without one are neither hashed nor reported as new.
    return IsAboutInfoEnabled(programId, location) && IsInfoNew("about", &GetAboutInfoData, programId, location);
}

void RecordAboutInfoSeen(const std::string& programId, const std::string& location) {
    RecordInfoSeen("about", &GetAboutInfoData, programId, location);
}

Engine::List GetFeatureData(const std::string& programId, const std::string& location) {
    // Unlike the about pages, these have no fallback, so the list ends at the first number without
    // a feature text.
    return ListPages([&](int number) { return FindPage("FeaturePage", programId, location, number); });
}

bool IsFeatureInfoEnabled(const std::string& programId, const std::string& location) {
    return Localization::Exists("TEXT_FeatureTab_" + programId + "_" + location);
}

bool IsFeatureInfoNew(const std::string& programId, const std::string& location) {
    return IsFeatureInfoEnabled(programId, location) && IsInfoNew("feature", &GetFeatureData, programId, location);
}

void RecordFeatureInfoSeen(const std::string& programId, const std::string& location) {
    RecordInfoSeen("feature", &GetFeatureData, programId, location);
}

}  // namespace Brim::ProgramInfo
