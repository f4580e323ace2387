/*
 * Declares the requests that create, edit, search and load clans. Creating and editing report a
 * shared naming result; the search and the two loads have no status. Results stay in the request
 * object, where GetClanID and GetClanDatas expose them once the reply has been handled.
 */
#pragma once

#include "game/playerdata/clans/ClanData.h"
#include "game/playerdata/requests/StatusLogic.h"

namespace KW::Server {

// INVALID is 0 and SUCCESS is 1, unlike the enums that start with UNKNOWN, so zero means failure
// here.
ENGINE_ENUM(eClanNamingResult, INVALID, SUCCESS, NAME_NOT_AVAILABLE, NAME_NOT_PERMITTED, NAME_NEEDS_CONFIRM,
            MOTTO_NOT_PERMITTED, MOTTO_NEEDS_CONFIRM);

/// On success the new clan becomes the viewed one.
class CreateClanLogic : public StatusLogic<eClanNamingResult> {
public:
    CreateClanLogic(const std::string& name, const std::string& motto, ClanData::eJoinCriteria joinCriteria, int symbol,
                    const std::string& languageCode, bool rejectBadWords);
    std::string GetHandlerID() const override { return "createClan"; }
    const std::string& GetClanID() const { return m_clanId; }

private:
    void ReadReply(DictReader& reader) override;

    // Filled by ReadReply, so GetClanID returns an empty string until then.
    std::string m_clanId;
};

// Sends no clan id, and unlike creation does not touch the viewed clan.
class ClanSettingsLogic : public StatusLogic<eClanNamingResult> {
public:
    ClanSettingsLogic(const std::string& name, const std::string& motto, ClanData::eJoinCriteria joinCriteria,
                      int symbol, int reqTrophies, const std::string& languageCode);
    std::string GetHandlerID() const override { return "clanSettings"; }
};

class FindClanByNameLogic : public NoStatusLogic {
public:
    explicit FindClanByNameLogic(const std::string& clanName);
    std::string GetHandlerID() const override { return "findClanByName"; }
    /// Dictionaries as served, with null for an entry that was none.
    const Engine::List& GetClanDatas() const { return m_clanDatas; }

private:
    bool HandleResponse(const std::string& json) override;

    // Rebuilt on each response, so a reference from GetClanDatas shows the new matches afterwards.
    Engine::List m_clanDatas;
};

class GetClanDataLogic : public NoStatusLogic {
public:
    explicit GetClanDataLogic(const std::string& clanId);
    std::string GetHandlerID() const override { return "getClanData"; }
};

// Adds no fields to the request, whereas GetClanDataLogic has to name a clan.
class GetPlayerClanDataLogic : public NoStatusLogic {
public:
    std::string GetHandlerID() const override { return "getPlayerClanData"; }
};

}  // namespace KW::Server
