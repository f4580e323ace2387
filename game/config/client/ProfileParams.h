#pragma once

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The lengths of what a player types about players: his own name and a report on another. The server refuses longer
/// ones, and the fields take no more.
class ProfileParams : public KW::GameParams<ProfileParams> {
public:
    ProfileParams() : GameParams("profile") {}

    void Serialise(KW::DictSerialiser& s) override;

    /// "{0} to {1} characters" from the text of `key`, with this entry's shortest and longest player name.
    std::string NameLengthText(std::string_view key) const;

    int m_playerNameShortest = 3;  ///< This and the next are characters.
    int m_playerNameLimit = 16;
    int m_reportReasonLimit = 200;
};

}  // namespace Brim
