/*
 * Loads the length limits for typed text and builds the message that tells a player the allowed
 * name length.
 */
#include "game/config/client/ProfileParams.h"

#include "framework/presentation/localisation/Localization.h"

namespace Brim {

KW_REGISTER_PARAMS(ProfileParams);

void ProfileParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("player_name_shortest", m_playerNameShortest);
    s.Serialise("player_name_limit", m_playerNameLimit);
    s.Serialise("report_reason_limit", m_reportReasonLimit);
}

// With the defaults, the text "{0} to {1} characters" becomes "3 to 16 characters".
std::string ProfileParams::NameLengthText(std::string_view key) const {
    return KW::Frontend::Localization::Format(key, m_playerNameShortest, m_playerNameLimit);
}

}  // namespace Brim
