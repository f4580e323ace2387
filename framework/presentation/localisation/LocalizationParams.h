#pragma once

#include <string>
#include <vector>

#include "framework/server/ServerGameParamsEntry.h"

namespace KW::Frontend {

/// The languages on offer, and texts for each that override the built-in ones.
class LocalizationParams : public GameParams<LocalizationParams> {
public:
    /// Lets a game-data entry check each language's table as it is exported.
    class ICheckLocalisation {
    public:
        virtual void CheckLocalisation(const std::string& language, const Engine::Dictionary& strings) = 0;

    protected:
        ~ICheckLocalisation() = default;
    };

    LocalizationParams() : GameParams("localisation") {}

    void Serialise(DictSerialiser& serialiser) override;
    void ReadGameData(const Engine::Dictionary& data) override;
    /// Exports the built-in tables.
    Engine::Dictionary WriteGameData() override;
    void AddAllLanguages();

    std::vector<std::string> m_supportedLanguages;
    std::vector<std::string> m_languageNames;  ///< In the same order.
};

/// The server's own texts, by language. English stands in for those that the current language lacks.
class ServerLocalizationParams : public ServerGameParamsEntry {
public:
    std::string GetGameDataId() const override { return "server_localisation"; }
    void ReadGameData(const Engine::Dictionary& data) override;
    /// Only the server can write this entry: logs an error.
    Engine::Dictionary WriteGameData() override;
};

}  // namespace KW::Frontend
