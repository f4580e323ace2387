"""Block capitals for painting on turf and boards, as SVG strokes on a grid 4 wide and 8 high."""

RING = "M1 0H3L4 1V7L3 8H1L0 7V1Z"
BOWL = "M0 8V0H3L4 1V3.4L3 4.4H0"
GLYPHS = {
    "A": "M0 8V1L1 0H3L4 1V8M0 5H4", "B": "M0 0H3L4 1V3L3 4L4 5V7L3 8H0ZM0 4H3",
    "C": "M4 2V1L3 0H1L0 1V7L1 8H3L4 7V6", "D": "M0 0H3L4 1V7L3 8H0Z", "E": "M4 0H0V8H4M0 4H3", "F": "M4 0H0V8M0 4H3",
    "G": "M4 1.5V1L3 0H1L0 1V7L1 8H3L4 7V4.5H2.5", "H": "M0 0V8M4 0V8M0 4H4", "I": "M2 0V8M1 0H3M1 8H3",
    "J": "M4 0V7L3 8H1L0 7V6", "K": "M0 0V8M4 0V2L2 4L4 6V8M0 4H2", "L": "M0 0V8H4", "M": "M0 8V0H.4L2 4L3.6 0H4V8",
    "N": "M0 8V0H.4L3.6 8H4V0", "O": RING, "P": BOWL, "Q": RING + "M2.5 6.5L4 8", "R": BOWL + "M2.6 4.4L4 5.8V8",
    "S": "M4 1.5V1L3 0H1L0 1V3L1 4H3L4 5V7L3 8H1L0 7V6.5", "T": "M0 0H4M2 0V8", "U": "M0 0V7L1 8H3L4 7V0",
    "V": "M0 0V3L1.8 8H2.2L4 3V0", "W": "M0 0V8H.4L2 4L3.6 8H4V0", "X": "M0 0V1L4 7V8M4 0V1L0 7V8",
    "Y": "M0 0V2.5L2 4.5L4 2.5V0M2 4.5V8", "Z": "M0 0H4V1L0 7V8H4", " ": "",
    "0": RING, "1": "M1 .6L2 0H2.2V8M1 8H3.4", "2": "M0 1.5V1L1 0H3L4 1V3L0 6.5V8H4",
    "3": "M0 1.5V1L1 0H3L4 1V3L3 4L4 5V7L3 8H1L0 7V6.5M2 4H3", "4": "M3.2 8V0H2.6L0 5V5.6H4",
    "5": "M4 0H0V3.4H3L4 4.4V7L3 8H1L0 7V6.5",
}
ADVANCE = 6.4


def width_of(text):
    return ADVANCE * (len(text) - 1) + 4


def lettering(text, x, y, scale, color, weight=1.3):
    """Centred on (x, y)."""
    paths = "".join(f'<path transform="translate({ADVANCE * i - width_of(text) / 2:g} -4)" d="{GLYPHS[letter]}"/>'
                    for i, letter in enumerate(text.upper()))
    return (f'<g transform="translate({x} {y}) scale({scale:g})" fill="none" stroke="{color}" stroke-width="{weight}" '
            f'stroke-linecap="square" stroke-linejoin="miter" stroke-miterlimit="2">{paths}</g>')
