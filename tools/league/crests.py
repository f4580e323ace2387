"""A crest is a shape in the club's primary colour, a rim in its trim, and a motif in its secondary colour."""

import math
from typing import NamedTuple

from clubs import INK, WHITE, mix


def disc(x, y, radius):
    return f"M{x - radius} {y}a{radius} {radius} 0 1 0 {2 * radius} 0a{radius} {radius} 0 1 0 {-2 * radius} 0Z"


def polar(corners, x=50, y=50):
    """A polygon of (degrees clockwise from the top, radius) corners."""
    points = ((x + r * math.sin(math.radians(a)), y - r * math.cos(math.radians(a))) for a, r in corners)
    return "M" + "L".join(f"{px:.1f} {py:.1f}" for px, py in points) + "Z"


def around(count, corners, x=50, y=50):
    """A polygon that repeats its corners `count` times round a centre."""
    return polar([(360 * i / count + a, r) for i in range(count) for a, r in corners], x, y)


def cell(x, y):
    return around(6, [(0, 24)], x, y)


class Motif(NamedTuple):
    """Paths in a box of 100 by 100, in the order they are drawn."""

    body: str
    behind: str = ""  # In the trim colour, as is the accent.
    accent: str = ""
    cuts: str = ""  # In the outline's colour.


SNOWFLAKE_ARM = [(-30, 9), (-10, 25), (-25, 38), (-17, 42), (-7, 35), (-5, 48), (0, 52), (5, 48), (7, 35), (17, 42),
                 (25, 38), (10, 25)]

MOTIFS = {
    "anchor": Motif("M44 24H56V34H72V44H56V82Q72 80 78 66L69 64 88 48 95 73 87 70Q78 92 50 100Q22 92 13 70L5 73 12 48 "
                    "31 64 22 66Q28 80 44 82V44H28V34H44Z", accent=disc(50, 14, 13), cuts=disc(50, 14, 5)),
    "anvil": Motif("M0 36H28V30H98V44Q72 48 70 60Q70 72 86 78V90H66Q56 80 46 90H26V78Q42 72 42 60Q12 56 0 36Z",
                   accent="M56 24L52 2 64 2ZM44 24L26 12 34 5ZM68 24L80 6 88 14Z"),
    "arrow": Motif("M98 2L86 44 76 32 22 86 14 78 68 24 56 14Z",
                   behind="M18 58L44 52 52 48 48 56 42 82 24 100 22 78 0 76Z"),
    "axe": Motif("M28 20L40 6 58 20Q72 22 86 14Q104 44 70 70Q68 52 52 40Z", behind="M56 4L67 11 24 98 11 91Z"),
    "bell": Motif("M43 12V4H57V12Q76 18 77 46Q78 66 92 76V84H8V76Q22 66 23 46Q24 18 43 12Z", behind=disc(50, 87, 12),
                  cuts="M20 64H80L82 69H18Z"),
    "bolt": Motif("M46 0H82L60 36H86L26 102 42 56H16Z"),
    "cactus": Motif("M39 96V72Q12 72 12 50V34a8 8 0 0 1 17 0V48Q29 56 39 56V14a11 11 0 0 1 22 0V44Q71 44 71 36V26a8 8 0 "
                    "0 1 17 0V38Q88 60 61 60V96Z", accent="M20 100Q50 84 80 100Z", cuts="M49 16H51V84H49Z"),
    "cog": Motif(around(8, [(-14, 38), (-9, 50), (9, 50), (14, 38)]), accent=disc(50, 50, 23), cuts=disc(50, 50, 11)),
    "compass": Motif(around(4, [(0, 54), (45, 15)]), behind=around(4, [(0, 16), (45, 42)]), cuts=disc(50, 50, 4)),
    "crown": Motif("M14 72L2 24 30 46 50 8 70 46 98 24 86 72Z", accent="M14 76H86V90H14Z", cuts="M50 44L58 55 50 66 42 55Z"),
    "fin": Motif("M12 76Q22 16 84 6Q64 40 84 76Z",
                 accent="M0 72Q12 62 25 72T50 72T75 72T100 72V86Q88 96 75 86T50 86T25 86T0 86Z"),
    "flame": Motif("M52 0Q54 20 70 34Q74 28 73 22Q90 42 88 64Q84 98 50 100Q14 98 12 66Q12 48 26 34Q27 44 33 48Q28 18 52 0Z",
                   accent="M52 48Q54 62 65 72Q72 94 50 96Q28 94 35 74Q40 78 43 76Q40 58 52 48Z"),
    "football": Motif("M8 92Q0 0 92 8Q100 100 8 92Z",
                      cuts="M30 66L66 30 70 34 34 70ZM32 54L35 51 49 65 46 68ZM42 44L45 41 59 55 56 58ZM52 34L55 31 69 45 66 48Z"),
    "fox": Motif("M10 2L38 24H62L90 2 88 42 98 58 50 98 2 58 12 42Z", accent="M2 58Q34 54 50 98ZM98 58Q66 54 50 98Z",
                 cuts="M24 46L40 52 40 58 30 56ZM76 46L60 52 60 58 70 56ZM18 17L30 28 20 35ZM82 17L70 28 80 35Z" + disc(50, 92, 6)),
    "gem": Motif("M24 12H76L100 40 50 96 0 40Z", accent="M30 40L50 12 70 40 50 96Z", cuts="M0 38H100V42H0Z"),
    "honeycomb": Motif(cell(27, 68) + cell(73, 68), accent=cell(50, 28)),
    "key": Motif(disc(50, 24, 24) + "M43 46V100H80V88H57V82H74V70H57V46Z", accent="M36 48H64V57H36Z", cuts=disc(50, 23, 10)),
    "lighthouse": Motif("M50 0L66 14H61V30H68V38H61L69 90H78V100H22V90H31L39 38H32V30H39V14H34Z",
                        behind="M50 22L0 6V38ZM50 22L100 6V38Z",
                        cuts="M44 16H56V28H44ZM37 54L62 44 64 55 35 66ZM33 78L65 66 67 77 32 90Z"),
    "meteor": Motif("M98 2L80 38 94 32 56 86 14 44 68 6 62 20Z", accent=disc(33, 67, 28),
                    cuts=disc(24, 62, 6) + disc(40, 78, 4) + disc(41, 57, 3)),
    "moon": Motif("M56 3A47 47 0 1 0 95 66A37 37 0 0 1 56 3Z", accent=around(5, [(0, 19), (36, 8)], 76, 32)),
    "mountain": Motif("M0 86L26 38 34 50 56 8 100 86Z", accent="M56 8L75 42 64 36 57 48 49 36 38 42Z",
                      cuts="M57 52L52 66 62 72 58 86H70L68 68 59 63Z"),
    "owl": Motif("M8 4Q26 18 50 16Q74 18 92 4Q92 20 86 28Q104 76 50 98Q-4 76 14 28Q8 20 8 4Z",
                 accent=disc(32, 47, 15) + disc(68, 47, 15) + "M50 60L58 68 50 84 42 68Z",
                 cuts=disc(33, 48, 7) + disc(67, 48, 7) + "M14 26L50 42 86 26 50 52Z"),
    "pickaxe": Motif("M0 42Q16 10 50 8Q84 10 100 42Q76 26 50 27Q24 26 0 42Z", behind="M43 0H57L58 100H42Z"),
    "pine": Motif("M50 0L72 30H62L82 56H70L92 84H8L30 56H18L38 30H28Z", behind="M42 80H58V100H42Z"),
    "planet": Motif(disc(50, 50, 34), accent="M18 56Q4 68 12 69Q44 68 86 36Q92 29 78 30L74 25Q114 18 94 42Q52 78 8 78Q-14 74 17 48Z"),
    "sailboat": Motif("M46 0Q84 28 90 72H46ZM38 16V72H8Q28 48 38 16Z", accent="M4 79H96L80 98H20Z"),
    "snowflake": Motif(around(6, SNOWFLAKE_ARM), accent=around(6, [(0, 12)])),
    "stag": Motif("M38 46H62L84 44 68 60 60 92 50 100 40 92 32 60 16 44Z",
                  behind="M42 50Q8 42 4 8L13 6 18 22 24 0 32 3 26 30 34 34 40 16 47 20 43 38 50 46 57 38 53 20 60 16 66 34 74 30 68 3 76 0 82 22 87 6 96 8Q92 42 58 50Z",
                  cuts="M37 62L46 66 44 70ZM63 62L54 66 56 70ZM44 88H56L50 96Z"),
    "sun": Motif(around(12, [(0, 52), (15, 33)]), accent=disc(50, 50, 23)),
    "tower": Motif("M18 8H32V20H43V8H57V20H68V8H82V34L72 42 76 86H84V98H16V86H24L28 42 18 34Z",
                   accent="M39 98V78a11 11 0 0 1 22 0V98Z", cuts="M46 38H54V56H46Z"),
    "trident": Motif("M50 0L62 22H55V52Q73 52 73 32H66L82 8 85 36Q85 63 55 64V100H45V64Q15 63 15 36L18 8 34 32H27Q27 52 "
                     "45 52V22H38Z", accent="M37 68H63V77H37Z"),
    "wave": Motif("M2 88Q4 14 58 10Q88 10 94 38Q76 26 62 38Q50 56 70 68Q84 74 98 66V88Z",
                  accent="M26 30Q38 11 58 10Q88 10 94 38Q76 26 62 38Q60 26 50 34Q46 24 38 34Q34 26 26 30Z"),
    "whirlwind": Motif("M2 8Q50 -2 98 8L92 24Q50 32 8 24ZM26 56Q54 62 80 54L72 70Q54 76 36 70Z",
                       accent="M12 33Q50 40 88 32L84 47Q52 54 20 47ZM42 79Q56 82 68 78L44 102Z"),
}

# Outlines round the origin, in a box of 200 by 200.
SHAPES = {
    "shield": "M0 -94Q40 -76 82 -80V4Q80 64 0 96Q-80 64 -82 4V-80Q-40 -76 0 -94Z",
    "roundel": disc(0, 0, 92),
    "banner": "M-64 -88H64L80 -72V54L0 96 -80 54V-72Z",
    "hexagon": around(6, [(0, 96)], 0, 0),
}


def motif_paths(club, outline):
    motif = MOTIFS[club.motif]
    for path, fill in [(motif.behind, club.trim), (motif.body, "url(#motif)"), (motif.accent, club.trim)]:
        if path:
            yield f'<path d="{path}" fill="{outline}" stroke="{outline}" stroke-width="7" stroke-linejoin="round"/>'
            yield f'<path d="{path}" fill="{fill}"/>'
    if motif.cuts:
        yield f'<path d="{motif.cuts}" fill="{outline}"/>'


def gradient(name, top, bottom, from_y, to_y):
    return (f'<linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="0" y1="{from_y}" x2="0" y2="{to_y}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def crest(club, size):
    shape = SHAPES[club.shape]
    outline = mix(club.primary, INK, 0.75)
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 200 200"><defs>',
        gradient("rim", mix(club.trim, WHITE, 0.3), mix(club.trim, club.primary, 0.3), -90, 90),
        gradient("field", mix(club.primary, WHITE, 0.14), mix(club.primary, INK, 0.3), -90, 90),
        gradient("motif", club.secondary, mix(club.secondary, club.primary, 0.18), 30, 100),
        '</defs><g transform="translate(100 100)">',
        f'<path d="{shape}" fill="url(#rim)" stroke="{outline}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="{shape}" transform="scale(0.91)" fill="{outline}"/>',
        f'<path d="{shape}" transform="scale(0.87)" fill="url(#field)"/>',
        '<g transform="translate(-52 -55) scale(1.04)">',
        *motif_paths(club, outline),
        "</g></g></svg>\n",
    ])
