"""The footballer's mesh: rings of vertices joined into a torso, a helmet and four limbs."""

import math
from typing import NamedTuple

from gltf import Mesh, Vertex, add, scale

from .rig import HIP_X, SHOULDER_X, SIDES

KIT, SKIN_MATERIAL, GLOW = "Materials/Player/Home", "Materials/Player/Skin2", "Materials/Player/Glow"
OUTLINE = "Materials/Player/Outline"

# A material and a vertex colour, which the Kit shader reads as a region and a shade.
SHIRT, TROUSERS, TRIM = (KIT, (0, 0, 0, 1)), (KIT, (1, 0, 0, 1)), (KIT, (0, 1, 0, 1))
DARK, BARS = (KIT, (0, 0, 0, 0.12)), (KIT, (0, 1, 0, 0.9))
SKIN, FACE = (SKIN_MATERIAL, (1, 1, 1, 1)), (SKIN_MATERIAL, (0.75, 0.75, 0.75, 1))

# The shirt is printed flat from the front on the left half of the kit's texture, and from behind on the right.
PRINT_MIDDLE_Y, PRINT_PER_METRE = 1.32, 0.75

# How much each body type swells a ring of each build.
SWELL = {
    "Broad": {"chest": 0.12, "belly": 0.08, "limb": 0.16},
    "Thin": {"chest": -0.08, "belly": -0.1, "limb": -0.12},
    "Big": {"chest": 0.12, "belly": 0.42, "limb": 0.28}}

# The outline is a shell drawn from inside, hidden within the body until its shape for the body type, in that order,
# pushes it out by this many metres.
OUTLINE_SHAPES = ("Broad", "Thin", "Big", "Regular")
OUTLINE_INSET, OUTLINE_WIDTH = -0.01, 0.08


class Ring(NamedTuple):
    y: float
    width: float  # Half of it, as is the depth.
    depth: float
    bones: str
    paint: tuple  # Up to the next ring.
    build: str = ""
    z: float = 0
    is_detail: bool = False


class Detail(NamedTuple):
    limb_sides: int
    has_details: bool


FINE, COARSE = Detail(7, True), Detail(5, False)

TORSO_ANGLES = (0, 50, 90, 130, 180, 230, 270, 310)
TORSO = [
    Ring(0.88, 0.17, 0.12, "Hips", TROUSERS, "belly"),
    Ring(0.98, 0.24, 0.175, "Hips", TROUSERS, "belly", -0.01, True),
    Ring(1.04, 0.225, 0.16, "Hips", DARK, "belly"),
    Ring(1.075, 0.22, 0.16, "Hips Spine", SHIRT, "belly"),
    Ring(1.25, 0.26, 0.18, "Spine", SHIRT, "belly"),
    Ring(1.45, 0.33, 0.205, "Spine", SHIRT, "chest"),
    Ring(1.59, 0.35, 0.18, "Spine", SHIRT, "chest"),
    Ring(1.65, 0.13, 0.11, "Spine", DARK)]

# The narrow pairs edge the stripe; the face looks out between -50 and 50.
HELMET_ANGLES = (-11, 11, 50, 90, 132, 169, 191, 228, 270, 310)
HELMET = [
    Ring(1.63, 0.125, 0.13, "Head", SHIRT, z=0.025),
    Ring(1.71, 0.168, 0.18, "Head", SHIRT, z=0.015),
    Ring(1.82, 0.172, 0.2, "Head", SHIRT, z=0.015),
    Ring(1.9, 0.145, 0.168, "Head", SHIRT, z=0.01),
    Ring(1.945, 0.1, 0.118, "Head", SHIRT, is_detail=True),
    Ring(1.968, 0.035, 0.045, "Head", TRIM)]
BROW_Y = 1.82
MASK_BARS = [
    [(-0.15, y, 0.11), (-0.085, y - drop, 0.25), (0.085, y - drop, 0.25), (0.15, y, 0.11)]
    for y, drop in ((1.745, 0.01), (1.68, 0.03))]
MASK_STRUTS = [[(x, 1.65, 0.25), (x, 1.735, 0.25)] for x in (-0.06, 0.06)]

ARM = [
    Ring(0.8, 0.035, 0.045, "Forearm", TRIM),
    Ring(0.87, 0.058, 0.068, "Forearm", TRIM, is_detail=True),
    Ring(0.94, 0.05, 0.055, "Forearm", SKIN, "limb"),
    Ring(1.1, 0.074, 0.078, "Forearm", SKIN, "limb", is_detail=True),
    Ring(1.2, 0.07, 0.074, "Arm Forearm", SKIN, "limb"),
    Ring(1.34, 0.095, 0.105, "Arm", TRIM, "limb"),
    Ring(1.39, 0.112, 0.125, "Arm", SHIRT, "limb"),
    Ring(1.53, 0.15, 0.165, "Arm Spine", SHIRT, "chest"),
    Ring(1.63, 0.095, 0.12, "Spine", SHIRT, "chest")]
LEG = [
    Ring(0, 0.078, 0.17, "Foot", DARK, z=0.06),
    Ring(0.06, 0.075, 0.155, "Foot", DARK, z=0.05, is_detail=True),
    Ring(0.14, 0.058, 0.066, "Foot Shin", SHIRT),
    Ring(0.36, 0.088, 0.098, "Shin", TRIM, "limb", -0.012, True),
    Ring(0.43, 0.088, 0.095, "Shin", TROUSERS, "limb"),
    Ring(0.54, 0.098, 0.11, "Thigh Shin", TROUSERS, "limb", 0.01),
    Ring(0.8, 0.13, 0.145, "Thigh", TROUSERS, "limb"),
    Ring(1, 0.11, 0.135, "Thigh Hips", TROUSERS, "limb")]


class _Builder:
    def __init__(self, bones, detail, glow=0.0, shell=None):
        self.is_outline = shell == OUTLINE
        self.mesh = Mesh(shapes=OUTLINE_SHAPES if self.is_outline else SWELL)
        self.bones, self.detail, self.glow, self.shell = bones, detail, glow, shell
        self.shared = {}

    def polygon(self, paint, corners, print_side=0):
        """Corners are (position, bone names, offsets by shape); `print_side` is 1 on the chest and -1 on the back."""
        material, color = (self.shell, (1, 1, 1, 1)) if self.shell else paint
        indices = []
        for position, names, shapes in corners:
            x, y, _ = position
            uv = (0.5 - print_side * (0.25 + x * PRINT_PER_METRE), 0.5 + (y - PRINT_MIDDLE_Y) * PRINT_PER_METRE)
            key = (position, material, color, print_side)
            if key not in self.shared:
                bones = {self.bones[name]: 1 for name in names}
                self.shared[key] = self.mesh.add_vertex(Vertex(position, uv if print_side else (0, 0), color, bones, shapes))
            indices.append(self.shared[key])
        self.mesh.add_polygon(material, indices)

    def corner(self, ring, angle, x, side):
        out = ((ring.width + self.glow) * math.sin(math.radians(angle)), 0,
               (ring.depth + self.glow) * math.cos(math.radians(angle)))
        names = [name if name in self.bones else side + name for name in ring.bones.split()]
        shapes = {shape: scale(out, swell.get(ring.build, 0)) for shape, swell in SWELL.items()}
        if self.is_outline:
            length = math.hypot(out[0], out[2])
            outward = scale(out, (OUTLINE_WIDTH - OUTLINE_INSET) / length if length else 0)
            shapes = {shape: add(shapes.get(shape, (0, 0, 0)), outward) for shape in OUTLINE_SHAPES}
        return add((x, ring.y, ring.z), out), names, shapes

    def loft(self, rings, angles, x=0.0, side="", paint_at=lambda ring, angle: ring.paint, is_printed=False):
        rings = [ring for ring in rings if self.detail.has_details or not ring.is_detail]
        rows = [[self.corner(ring, angle, x, side) for angle in angles] for ring in rings]
        for ring, low, high in zip(rings, rows, rows[1:]):
            for i, angle in enumerate(angles):
                middle = (angle - (angle - angles[i - 1]) % 360 / 2 + 180) % 360 - 180
                print_side = (1 if abs(middle) < 90 else -1) if is_printed and ring.paint == SHIRT else 0
                self.polygon(paint_at(ring, middle), (low[i - 1], low[i], high[i], high[i - 1]), print_side)
        self.polygon(rings[0].paint, rows[0][::-1])
        self.polygon(rings[-1].paint, rows[-1])

    def bar(self, points, across):
        """A ribbon of the face mask, seen from both sides."""
        for a, b in zip(points, points[1:]):
            places = (add(a, across), add(b, across), add(b, scale(across, -1)), add(a, scale(across, -1)))
            self.polygon(BARS, [(place, ["Head"], {}) for place in places])
            self.polygon(DARK, [(place, ["Head"], {}) for place in places[::-1]])

    def figure(self):
        self.loft(TORSO, TORSO_ANGLES, is_printed=not self.glow)
        self.loft(HELMET, HELMET_ANGLES, paint_at=_helmet_paint)
        angles = [360 * i / self.detail.limb_sides for i in range(self.detail.limb_sides)]
        for side, sign in SIDES:
            self.loft(ARM, angles, sign * SHOULDER_X, side)
            self.loft(LEG, angles, sign * HIP_X, side)
        return self


def _helmet_paint(ring, angle):
    if abs(angle) < 50 and ring.y < BROW_Y:
        return FACE
    return TRIM if abs(angle) < 11 or abs(angle) > 169 else ring.paint


def make_body(bones, detail):
    builder = _Builder(bones, detail).figure()
    for points in MASK_BARS:
        builder.bar(points[::-1], (0, 0.013, 0))
    for points in MASK_STRUTS:
        builder.bar(points, (0.01, 0, 0))
    return builder.mesh


def make_glow(bones):
    """A shell a little larger than the body."""
    return _Builder(bones, COARSE, glow=0.045, shell=GLOW).figure().mesh


def make_outline(bones):
    """A shell just inside the body, which its blend shapes push out into an outline of each body type."""
    return _Builder(bones, COARSE, glow=OUTLINE_INSET, shell=OUTLINE).figure().mesh
