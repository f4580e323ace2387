"""Card portraits: a player from the chest up, in his club's helmet and jersey. The layout adds the shirt number."""

from clubs import CLUBS, INK, NO_CLUB, WHITE, mix

SKINS = ("#F1C9A5", "#E0AC7E", "#C68B5B", "#A56A40", "#7D4B2A", "#57331D")
SHOULDER_HALF_WIDTHS = (84, 90, 96, 101)  # By body type.
CLUB_BY_ID = {club.id: club for club in [*CLUBS, NO_CLUB]}


def portrait(card):
    club = CLUB_BY_ID[card.get("team", NO_CLUB.id)]
    is_faceless = "skin_tone" not in card
    skin = mix(club.primary, INK, 0.5) if is_faceless else SKINS[card["skin_tone"]]
    half = SHOULDER_HALF_WIDTHS[card.get("body_type", 1)]
    left, right = 105 - half, 105 + half
    shade, light = mix(club.primary, INK, 0.3), mix(club.primary, WHITE, 0.25)
    if card.get("number", 0) % 3 == 0:
        eyes = f'<rect x="72" y="60" width="66" height="18" rx="8" fill="{INK}"/>'
    else:
        eyes = f'<path d="M83 67h15M112 67h15" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="210" height="210" viewBox="0 0 210 210">
<path d="M{left} 210V182Q{left} 136 {left + 48} 130H{right - 48}Q{right} 136 {right} 182V210Z" fill="{club.primary}"/>
<path d="M{left + 30} 210V186M{right - 30} 210V186" stroke="{shade}" stroke-width="3"/>
<path d="M{left} 180h28M{right} 180h-28" stroke="{club.secondary}" stroke-width="9"/>
<path d="M79 128Q105 166 131 128Z" fill="{club.secondary}"/>
<path d="M86 108H124V128Q105 152 86 128Z" fill="{mix(skin, INK, 0.22)}"/>
<path d="M57 72Q57 16 105 16T153 72V104Q153 120 138 120H72Q57 120 57 104Z" fill="{shade}"/>
<path d="M57 72Q57 16 105 16T153 72V84H57Z" fill="{club.primary}"/>
<path d="M67 54Q72 31 91 25" stroke="{light}" stroke-width="5" stroke-linecap="round" fill="none"/>
<path d="M99 16H111V56H99Z" fill="{club.secondary}"/>
<path d="M74 62Q74 55 82 55H128Q136 55 136 62V98Q136 124 105 124T74 98Z" fill="{skin}"/>
{eyes}
<path d="M96 101Q105 105 114 101" stroke="{mix(skin, INK, 0.5)}" stroke-width="3" stroke-linecap="round" fill="none"/>
<path d="M63 86Q105 96 147 86M66 106Q105 122 144 106M63 86L66 106M147 86L144 106M88 91V113M122 91V113"
 stroke="{WHITE}" stroke-width="4" stroke-linecap="round" fill="none"/>
</svg>
"""


def by_headshot(cards):
    """One portrait for each headshot id. An athlete's cards share his."""
    return {card["headshot_id"]: portrait(card) for card in cards}
