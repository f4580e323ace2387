/*
 * Fills the requests that create, change, find and fetch clans. Creating and changing share one
 * helper, so both send name and motto in the same form. Creating reads the new clan's id from the
 * reply, and the search collects its matches; the rest handle no reply here.
 */
#include "game/playerdata/clans/ClanRequests.h"

#include "engine/core/Text.h"
#include "engine/platform/Culture.h"
#include "game/playerdata/clans/PlayerClanData.h"

namespace KW::Server {

namespace {

void WriteIdentity(DictWriter& writer, const std::string& name, const std::string& motto,
                   ClanData::eJoinCriteria joinCriteria, int symbol) {
    // The name goes out in capitals and without outer spaces, so " red foxes " is sent as "RED
    // FOXES". The capitals follow the current culture; the motto keeps its case.
    writer.Serialise("name", Engine::Trim(Engine::Culture::Current().ToUpper(name)));
    writer.Serialise("motto", Engine::Trim(motto));
    writer.Serialise("join_criteria", joinCriteria);
    writer.Serialise("symbol", symbol);
}

}  // namespace

CreateClanLogic::CreateClanLogic(const std::string& name, const std::string& motto,
                                 ClanData::eJoinCriteria joinCriteria, int symbol, const std::string& languageCode,
                                 bool rejectBadWords) {
    WriteIdentity(m_data, name, motto, joinCriteria, symbol);
    m_data.Serialise("lang_code", languageCode);
    m_data.Serialise("reject_bad_words", rejectBadWords);
}

void CreateClanLogic::ReadReply(DictReader& reader) {
    reader.Serialise("clan_id", m_clanId);
    // A failed attempt leaves the viewed clan as it was.
    if (GetResult() == eResult::SUCCESS) PlayerClanData::Instance()->CurrentViewedClanId = m_clanId;
}

ClanSettingsLogic::ClanSettingsLogic(const std::string& name, const std::string& motto,
                                     ClanData::eJoinCriteria joinCriteria, int symbol, int reqTrophies,
                                     const std::string& languageCode) {
    WriteIdentity(m_data, name, motto, joinCriteria, symbol);
    m_data.Serialise("req_trophies", reqTrophies);
    m_data.Serialise("lang_code", languageCode);
}

FindClanByNameLogic::FindClanByNameLogic(const std::string& clanName) { m_data.Serialise("clan_name", clanName); }

bool FindClanByNameLogic::HandleResponse(const std::string& json) {
    // Emptied first, so a second response does not add to the first, and one without a list leaves
    // no matches.
    m_clanDatas = {};
    // An entry that is no dictionary becomes a null instead of being skipped, which keeps
    // positions equal to those in the reply.
    if (const Engine::Value clans = DictReader(json).GetValue("clans"); clans.IsList())
        for (const Engine::Value& clan : clans.AsList()) m_clanDatas.Add(clan.IsDictionary() ? clan : Engine::Value());
    return true;
}

GetClanDataLogic::GetClanDataLogic(const std::string& clanId) { m_data.Serialise("clan_id", clanId); }

}  // namespace KW::Server
