"""Writes the jointed figure of the engine's tests and test scene: test_figure.py OUTPUT.glb"""

import math
import sys

from gltf import Mesh, Model, Track, Vertex, add, euler

MATERIAL = "Materials/TestFigure"
SIDES_BY_LEVEL = (16, 6)
BROADENING = 0.4

# The regions of the Kit shader; alpha is the shade.
PRIMARY, SECONDARY, TRIM, SKIN, DARK = (0, 0, 0, 1), (1, 0, 0, 1), (0, 1, 0, 1), (0, 0, 1, 1), (0, 0, 0, 0.2)

# Rings of (height, radius, region, bones), lowest first.
TORSO = [
    (0.86, 0.10, SECONDARY, "Hips"), (0.93, 0.21, SECONDARY, "Hips"), (1.03, 0.20, SECONDARY, "Hips"),
    (1.04, 0.20, PRIMARY, "Hips Spine"), (1.25, 0.23, PRIMARY, "Spine"), (1.42, 0.29, PRIMARY, "Spine"),
    (1.50, 0.24, PRIMARY, "Spine"), (1.54, 0.10, PRIMARY, "Spine")]
HEAD = [
    (1.50, 0.07, SKIN, "Spine"), (1.57, 0.07, SKIN, "Head"), (1.61, 0.12, SKIN, "Head"), (1.69, 0.14, SKIN, "Head"),
    (1.70, 0.155, TRIM, "Head"), (1.78, 0.14, TRIM, "Head"), (1.84, 0.09, TRIM, "Head"), (1.86, 0.02, TRIM, "Head")]
ARM = [
    (0.80, 0.03, SKIN, "Forearm"), (0.86, 0.06, SKIN, "Forearm"), (0.93, 0.045, SKIN, "Forearm"),
    (1.15, 0.065, SKIN, "Arm Forearm"), (1.28, 0.075, SKIN, "Arm"), (1.29, 0.095, PRIMARY, "Arm"),
    (1.45, 0.11, PRIMARY, "Arm"), (1.52, 0.05, PRIMARY, "Arm")]
LEG = [
    (0.00, 0.09, DARK, "Shin"), (0.08, 0.085, DARK, "Shin"), (0.12, 0.055, DARK, "Shin"), (0.13, 0.055, TRIM, "Shin"),
    (0.36, 0.08, TRIM, "Shin"), (0.37, 0.085, SECONDARY, "Shin"), (0.50, 0.085, SECONDARY, "Thigh Shin"),
    (0.80, 0.11, SECONDARY, "Thigh"), (0.96, 0.09, SECONDARY, "Thigh")]
ARM_X, LEG_X = 0.31, 0.11
SIDES = (("L_", -1), ("R_", 1))


def add_skeleton(model):
    hips = model.add_node("Hips", None, (0, 0.95, 0))
    spine = model.add_node("Spine", hips, (0, 0.1, 0))
    model.add_node("Head", spine, (0, 0.5, 0))
    for side, sign in SIDES:
        arm = model.add_node(side + "Arm", spine, (sign * ARM_X, 0.4, 0))
        model.add_node(side + "Forearm", arm, (0, -0.3, 0))
        thigh = model.add_node(side + "Thigh", hips, (sign * LEG_X, -0.03, 0))
        model.add_node(side + "Shin", thigh, (0, -0.42, 0))
    return {node.name: node for node in model.nodes}


def make_body(bones, sides):
    mesh = Mesh(shapes=["Broad"])

    def add_limb(rings, x=0.0, side="", depth=1.0):
        def vertex(step, height, radius, region, names):
            angle = math.tau * step / sides
            position = (x + radius * math.sin(angle), height, depth * radius * math.cos(angle))
            return Vertex(position, color=region, bones={bones[side + name]: 1 for name in names.split()},
                          shapes={"Broad": (position[0] * BROADENING, 0, position[2] * BROADENING)})

        mesh.add_tube(MATERIAL, [[vertex(step, *ring) for step in range(sides)] for ring in rings])

    add_limb(TORSO, depth=0.65)
    add_limb(HEAD)
    for side, sign in SIDES:
        add_limb(ARM, sign * ARM_X, side)
        add_limb(LEG, sign * LEG_X, side)
    return mesh


def cycle(bone, channel, seconds, value_at, steps=16):
    return Track(bone, channel, [(seconds * i / steps, value_at(math.tau * i / steps)) for i in range(steps + 1)])


def run_clip(bones, seconds=0.7):
    hips = bones["Hips"]
    tracks = [
        cycle(hips, "translation", seconds, lambda a: add(hips.position, (0, -0.04 * math.cos(2 * a), 0))),
        cycle(bones["Spine"], "rotation", seconds, lambda a: euler(12, 10 * math.sin(a)))]
    for side, sign in SIDES:
        swings = {
            "Thigh": lambda a: euler(-15 + sign * 40 * math.sin(a)),
            "Shin": lambda a: euler(50 - sign * 40 * math.cos(a)),
            "Arm": lambda a: euler(-sign * 45 * math.sin(a), 0, sign * 10),
            "Forearm": lambda a: euler(-80)}
        tracks += [cycle(bones[side + name], "rotation", seconds, swing) for name, swing in swings.items()]
    return tracks


def wave_clip(bones, seconds=1.0):
    return [
        cycle(bones["R_Arm"], "rotation", seconds, lambda a: euler(z=125)),
        cycle(bones["R_Forearm"], "rotation", seconds, lambda a: euler(z=35 + 30 * math.sin(a)))]


def corner_clip(bones):
    hips = bones["Hips"]
    return [Track(hips, "translation", [(0, hips.position), (1, add(hips.position, (0, 0, 2)))]),
            Track(hips, "rotation", [(0, euler()), (1, euler(y=90))])]


def main(path):
    model = Model()
    bones = add_skeleton(model)
    for level, sides in enumerate(SIDES_BY_LEVEL):
        model.add_node(f"Body_LOD{level}", mesh=make_body(bones, sides))
    model.clips = {"Run": run_clip(bones), "Wave": wave_clip(bones), "Corner": corner_clip(bones)}
    model.write(path)


if __name__ == "__main__":
    main(sys.argv[1])
