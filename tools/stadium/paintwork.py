"""The stadium's pictures: each club's end zone, each ground's own, the yard numbers and the boards round the field."""

from clubs import INK, WHITE, mix
from crests import crest
from lettering import lettering, width_of

YARD_NUMBERS = ("10", "20", "30", "40", "50")


def svg(width, height, *elements):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">{"".join(elements)}</svg>\n'


def end_zone(club):
    drawing = crest(club, 200).partition(">")[2].removesuffix("</svg>\n")
    scale = min(11, 600 / width_of(club.name))
    dark = mix(club.primary, INK, 0.6)
    stripes = "".join(f"M{x} 192l96 -192h32l-96 192z" for x in range(-96, 1024, 64))
    return svg(1024, 192, f'<rect width="1024" height="192" fill="{club.primary}"/>',
               f'<path d="{stripes}" fill="{dark}" opacity="0.16"/>',
               *(f'<g transform="translate({x} 21) scale(0.75)">{drawing}</g>' for x in (24, 850)),
               lettering(club.name, 512, 96, scale, dark, weight=2.2),
               lettering(club.name, 512, 96, scale, club.secondary))


def ground_end_zone(ground):
    """Checked in its own colours and lettered with its name, in place of a club's."""
    dark = mix(ground.turf, INK, 0.5)
    checks = "".join(f"M{x} {y}h32v32h-32z" for x in range(0, 1024, 64) for y in (0, 64, 128))
    checks += "".join(f"M{x} {y}h32v32h-32z" for x in range(32, 1024, 64) for y in (32, 96, 160))
    scale = min(11, 820 / width_of(ground.name))
    return svg(1024, 192, f'<rect width="1024" height="192" fill="{ground.turf}"/>',
               f'<path d="{checks}" fill="{dark}" opacity="0.14"/>',
               f'<rect x="10" y="10" width="1004" height="172" fill="none" stroke="{ground.paint}" stroke-width="5"/>',
               lettering(ground.name, 512, 96, scale, dark, weight=2.2),
               lettering(ground.name, 512, 96, scale, ground.paint))


def yard_numbers():
    """A row of square cells. The clear background is white too, so that no dark fringe is filtered in."""
    return svg(128 * len(YARD_NUMBERS), 128, f'<rect width="640" height="128" fill="{WHITE}" opacity="0.01"/>',
               *(lettering(digit, 128 * cell + x, 64, 8.5, WHITE)
                 for cell, number in enumerate(YARD_NUMBERS) for digit, x in zip(number, (32, 96))))


def board():
    chevrons = "".join(f"M{x} 14h14l14 18l-14 18h-14l14 -18z" for x in (40, 68, 96, 388, 416, 444))
    return svg(512, 64, '<rect width="512" height="64" fill="#1F2C58"/>', '<rect width="512" height="5" fill="#3FA9FF"/>',
               f'<path d="{chevrons}" fill="#C8F53A"/>', lettering("B R I M", 256, 34, 4, WHITE, weight=1.6))
