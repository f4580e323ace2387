/*
 * Declares the parameters named "card_editions": three public tables of small records, where each
 * record type has a Serialise of its own. Editions carry a number to be looked up by, while
 * variants have just a name and periods a name and a grouping.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The editions, variants and periods by which cards are grouped.
class CardEditionParams : public KW::GameParams<CardEditionParams> {
public:
    struct CardEditionDefinition {
        void Serialise(KW::DictSerialiser& serialiser);

        // A record that has not been filled in has number 0, which is not DefaultEdition.
        int m_editionNum = 0;
        std::string m_name;
        bool m_isRosterFilterable = false;
        int m_season = 0;
    };

    struct CardVariantDefinition {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_name;
    };

    struct CardPeriodDefinition {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_name;
        std::string m_grouping;
    };

    static constexpr int DefaultEdition = 1;

    CardEditionParams() : GameParams("card_editions") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    /// Null when there is none.
    const CardEditionDefinition* GetDefinition(int editionNum) const;
    // The list is returned by value, so the caller may keep it while m_cardEditions changes.
    std::vector<CardEditionDefinition> GetRosterFilterableEditions() const;

    std::vector<CardEditionDefinition> m_cardEditions;
    std::vector<CardVariantDefinition> m_cardVariants;
    std::vector<CardPeriodDefinition> m_cardPeriods;
};

}  // namespace Brim
