"""The stadium's model, in metres from the centre spot. The field's measurements are those of the class Field."""

import math
import random

from clubs import channels
from gltf import WHITE, Mesh, Model, Vertex, add, euler, rotate, scale, subtract
from paintwork import YARD_NUMBERS

YARD = 0.915
HALF_WIDTH, GOAL_LINE, END_LINE = 24.43, 45.75, 54.9
POSTS, POST_GAP, CROSSBAR, POST_RADIUS = 53.8, 2.82, 3.05, 0.075
WALL_X, WALL_Z, WALL_CORNER = 30, 61, 7

SOLID, BOARDS, SPECTATORS, NUMBERS, TURF, GOAL = (
    f"Materials/Stadium/{name}" for name in ("Solid", "Boards", "Spectators", "Numbers", "Turf", "Goal"))
GLOW = "Materials/Glow"

# The crowd's picture is one block of seats, repeated round the stands. Its fans move in groups.
SEATS, ROWS, FAN_GROUPS = 32, 8, 6
SHIRTS = ("#C42A3B", "#14A098", "#F4E9C1", "#3F56B0", "#34457F", "#E9F1FF", "#2B3A78", "#FFC533", "#3FA9FF", "#56639C")
SKINS = ("#F0C8A0", "#D9A070", "#A86B42", "#70452B")


def color(text, brightness=1.0, alpha=1.0):
    return (*scale(channels(text), brightness), alpha)


def quad(mesh, material, corners, low=WHITE, high=None, u=(0, 1), v=(0, 1)):
    """Corners as seen from the front: bottom left, top left, top right, bottom right."""
    uvs = ((u[0], v[0]), (u[0], v[1]), (u[1], v[1]), (u[1], v[0]))
    colors = (low, high or low, high or low, low)
    mesh.add_polygon(material, [mesh.add_vertex(Vertex(*parts)) for parts in zip(corners, uvs, colors)])


def rectangle(centre, width, height, turn=euler()):
    """Facing -z, before it is turned."""
    return [add(centre, rotate(turn, (x * width / 2, y * height / 2, 0))) for x, y in ((-1, -1), (-1, 1), (1, 1), (1, -1))]


def rod(mesh, start, length, radius, tint, turn=euler(), material=GOAL):
    """Upright, before it is turned."""
    mesh.add_tube(material, [
        [Vertex(add(start, rotate(turn, rotate(euler(y=angle), (0, height, radius)))), color=tint)
         for angle in range(0, 360, 60)] for height in (0, length)])


def field():
    """Its last two parts are the home and the away end zone."""
    mesh = Mesh()
    for material, near, far in ((TURF, -GOAL_LINE, GOAL_LINE),
                                ("Materials/Endzones/M_Endzone_beacons", GOAL_LINE, WALL_Z),
                                ("Materials/Endzones/M_Endzone_anchors", -WALL_Z, -GOAL_LINE)):
        quad(mesh, material, [(-WALL_X, 0, near), (-WALL_X, 0, far), (WALL_X, 0, far), (WALL_X, 0, near)])
    return mesh


def numbers():
    mesh = Mesh()
    for yards in range(-40, 50, 10):
        cell = 4 - abs(yards) // 10
        for side in (-1, 1):
            corners = rectangle((side * 15.5, 0.02, yards * YARD), 3.8, 3.8, euler(90, -90 * side))
            quad(mesh, NUMBERS, corners, u=(cell / len(YARD_NUMBERS), (cell + 1) / len(YARD_NUMBERS)))
    return mesh


def goals():
    mesh = Mesh()
    yellow, reach = color("#FFD21F"), POST_GAP + POST_RADIUS
    for end in (-1, 1):
        foot = (0, 0, end * (END_LINE + 0.7))
        rod(mesh, foot, 1.9, 0.26, color("#1F2C58"))
        rod(mesh, foot, CROSSBAR, 0.12, yellow)
        rod(mesh, (0, CROSSBAR, foot[2]), abs(foot[2]) - POSTS, 0.1, yellow, euler(-90 * end))
        rod(mesh, (-reach, CROSSBAR, end * POSTS), 2 * reach, 0.1, yellow, euler(z=-90))
        for side in (-1, 1):
            rod(mesh, (side * reach, CROSSBAR, end * POSTS), 10, 0.1, yellow)
            for z in (GOAL_LINE, END_LINE):
                rod(mesh, (side * (HALF_WIDTH + 0.2), 0, end * z), 0.55, 0.11, color("#FF7A1F"))
    return mesh


def outline(out, height):
    """The corners of the bowl, this far behind the wall, from left to right as seen from the field."""
    x, z, cut = WALL_X + out, WALL_Z + out, WALL_CORNER + out * (2 - math.sqrt(2))
    half = [(cut - x, z), (x - cut, z), (x, z - cut), (x, cut - z)]
    return [(sign * a, height, sign * b) for sign in (1, -1) for a, b in half]


def band(mesh, material, foot, top, panel=math.inf, low=WHITE, high=None, v=(0, 1)):
    """A strip right round the bowl between two (distance, height), in panels of about that width."""
    feet, tops = outline(*foot), outline(*top)
    for side in range(len(feet)):
        def at(corners, share):
            return add(corners[side - 1], scale(subtract(corners[side], corners[side - 1]), share))

        count = max(1, round(math.dist(at(tops, 0), at(tops, 1)) / panel))
        for i in range(count):
            left, right = i / count, (i + 1) / count
            quad(mesh, material, [at(feet, left), at(tops, left), at(tops, right), at(feet, right)], low, high, v=v)


def tier(mesh, front, back, brightness):
    """Upright rows of fans between two (distance, height), each a little hidden by the one before it. Behind each
    row a tread leads back to the foot of the next, and shows the same fans from above, so that a camera high over
    the stand looks down on a crowd rather than through the gaps between its rows."""
    depth, rise = ((b - a) / ROWS for a, b in zip(front, back))
    for row in range(ROWS):
        out, height = front[0] + row * depth, front[1] + row * rise
        tint, v = color("#E4E9FF", brightness - 0.025 * row), (row / ROWS, (row + 1) / ROWS)
        band(mesh, SPECTATORS, (out, height - 0.3), (out, height + rise), 20, tint, v=v)
        band(mesh, SPECTATORS, (out, height + rise), (out + depth, height + rise - 0.3), 20,
             color("#E4E9FF", brightness - 0.15 - 0.025 * row), v=v[::-1])


def stands():
    mesh = Mesh()
    band(mesh, BOARDS, (0, 0), (0, 1.4), panel=11)
    tier(mesh, (0.5, 1.4), (12, 8), 0.95)
    band(mesh, SOLID, (12, 7), (12, 9), low=color("#0A1024"), high=color("#1F2C58"))
    band(mesh, SOLID, (12, 9), (12, 9.25), low=color("#3FA9FF"))
    tier(mesh, (12.5, 9.25), (23, 16), 0.7)
    band(mesh, SOLID, (23, 15), (23, 17.5), low=color("#0A1024"), high=color("#34457F"))
    band(mesh, SOLID, (160, -5), (160, 70), low=color("#2A3F8A"), high=color("#060A1C"))
    return mesh


def lights():
    """The floodlights on their masts, and the stars. The halos of the lights are objects of the scene, which turn to
    face the camera."""
    mesh = Mesh()
    for x, z in ((38, 80), (54, 28), (54, -28), (38, -80), (-38, -80), (-54, -28), (-54, 28), (-38, 80)):
        turn = euler(-12, math.degrees(math.atan2(x, z)))

        def on_bank(right, up, forward):
            return add((x, 27, z), rotate(turn, (right, up, -forward)))

        rod(mesh, (x, 15, z), 10, 0.45, color("#141E3F"), material=SOLID)
        quad(mesh, SOLID, rectangle(on_bank(0, 0, 0.6), 9.6, 5, turn), color("#34457F"))
        for column in range(-2, 3):
            for row in (-1, 0, 1):
                quad(mesh, SOLID, rectangle(on_bank(column * 1.8, row * 1.5, 0.9), 1.35, 1.05, turn), color("#FFFDF0"))

    chance = random.Random(1)
    for _ in range(120):
        turn = euler(-chance.uniform(8, 32), chance.uniform(0, 360))
        quad(mesh, GLOW, rectangle(rotate(turn, (0, 0, 180)), 1, 1, turn), color("#FFFFFF", alpha=chance.uniform(0.3, 1)))
    return mesh


def fans():
    """A seat is one unit wide and two high. The seats at either edge are left empty, as the aisle."""
    chance = random.Random(2)
    groups = [Mesh() for _ in range(FAN_GROUPS)]
    for row in range(ROWS):
        for seat in range(1, SEATS - 1):
            if chance.random() < 0.06:
                continue
            x = seat + 0.5 - SEATS / 2 + chance.uniform(-0.15, 0.15)
            y, z = 2 * row - ROWS + chance.uniform(-0.1, 0.2), row * 0.1
            mesh, shirt = chance.choice(groups), chance.choice(SHIRTS)
            body = [(x - 0.44, y, z), (x - 0.38, y + 1.05, z), (x + 0.38, y + 1.05, z), (x + 0.44, y, z)]
            quad(mesh, SOLID, body, color(shirt, 0.45), color(shirt))
            quad(mesh, SOLID, rectangle((x, y + 1.42, z), 0.42, 0.64), color(chance.choice(SKINS)), color("#70452B"))
    return groups


def model():
    stadium = Model()
    for part in (field, numbers, goals, stands, lights):
        stadium.add_node(part.__name__.capitalize(), mesh=part())
    for index, group in enumerate(fans()):
        stadium.add_node(f"Fans{index}", mesh=group)
    return stadium
