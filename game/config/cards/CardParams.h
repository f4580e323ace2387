#pragma once

#include <string>
#include <vector>

#include "framework/core/values/SerialisableStringDictionary.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "game/cards/items/BrimItem.h"

namespace Brim {

/// How cards look, and what a boost does to them.
class CardParams : public KW::GameParams<CardParams> {
public:
    /// The layout of one card type with one number of stars, and the values that it is dressed with.
    class CardDefinition : public Engine::Object {
    public:
        struct SkinColor {
            void Serialise(KW::DictSerialiser& serialiser);

            std::string m_id;
            Engine::Color m_color{};
        };

        void Serialise(KW::DictSerialiser& serialiser);
        /// Sets its own values, then its own colours.
        void AddToDictionary(const Engine::Dictionary& dictionary) const;

        std::string m_id;
        std::vector<std::string> m_inherits;
        std::string m_layout;
        KW::SerialisableStringDictionary m_values;
        std::vector<SkinColor> m_colors;
        std::string m_cardRevealPrefab = "card_common";
        Engine::Dictionary Values;  ///< Texts and colours, the inherited ones included.
    };

    struct StatChange {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_stat;  ///< The name of a rating, or "all".
        int m_delta = 0;
    };

    /// The boost of one edition's cards.
    class MorphDefinition : public Engine::Object {
    public:
        void Serialise(KW::DictSerialiser& serialiser);
        /// A later change to a rating replaces an earlier one.
        const BrimItem::Ratings& GetStatBoosts();

        bool m_enabled = false;
        int m_edition = 0;
        bool m_useTimeFilter = false;
        std::string m_timeFilter;
        int m_duration = 0;
        std::vector<int> m_startTimes;
        bool m_changeCard = false;
        std::string m_headshotSuffix;
        int m_overridePowerDelta = BrimItem::kNoOverride;
        std::vector<StatChange> m_statChanges;

    private:
        std::optional<BrimItem::Ratings> m_statBoosts;
    };

    CardParams() : GameParams("cards") {}

    void ReadGameData(const Engine::Dictionary& data) override;
    void Serialise(KW::DictSerialiser& serialiser) override;

    /// Empty, with an assertion, when there is none.
    Engine::Ref<CardDefinition> GetCardDefinition(const std::string& cardId, int stars) const;
    /// Empty for no card, a card without a boost, or one that no morph fits.
    Engine::Ref<MorphDefinition> GetMorphForCard(const BrimItem* player) const;
    /// Sets the values of a definition's ancestors, and then its own.
    void Inherit(const Engine::Dictionary& dictionary, const std::string& id) const;

    std::vector<Engine::Ref<CardDefinition>> m_cardDefinitions;
    BrimItem::eRarity m_minAnimatedRarity = BrimItem::eRarity::legendary;
    std::vector<Engine::Ref<MorphDefinition>> m_morphDefinitions;
    std::vector<std::string> m_draftPickTypes;

private:
    Engine::Ref<CardDefinition> FindDefinition(const std::string& id) const;
    void Inherit(const Engine::Dictionary& dictionary, const std::string& id, std::vector<std::string> heirs) const;
};

}  // namespace Brim
