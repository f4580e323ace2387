"""Writes the ball, lying along z and larger than life so that it reads from the match camera: ball.py OUTPUT.glb"""

import math
import sys

from gltf import Mesh, Model, Vertex

MATERIAL = "Materials/Ball/Standard"
HALF_LENGTH, RADIUS, SIDES = 0.3, 0.18, 16
LEATHER, WHITE = (0.55, 0.25, 0.11, 1), (0.96, 0.95, 0.9, 1)

# Rings from the middle to one tip, as shares of the half length. The close pairs are the edges of a stripe.
HALF = [(0.2, LEATHER), (0.36, LEATHER), (0.5, LEATHER), (0.505, WHITE), (0.63, WHITE), (0.635, LEATHER),
        (0.78, LEATHER), (0.9, LEATHER), (0.97, LEATHER), (0.997, LEATHER)]
RINGS = [(-along, color) for along, color in reversed(HALF)] + [(0, LEATHER)] + HALF


def surface(along, angle, lift=0.0):
    """The angle is measured from the top."""
    radius = RADIUS * (1 - along * along) ** 0.72 + lift
    return (-radius * math.sin(angle), radius * math.cos(angle), along * HALF_LENGTH)


def add_lace(mesh, start, end, half_angle):
    corners = [(start, half_angle), (end, half_angle), (end, -half_angle), (start, -half_angle)]
    mesh.add_polygon(MATERIAL, [mesh.add_vertex(Vertex(surface(*corner, 0.008), color=WHITE)) for corner in corners])


def make_ball():
    mesh = Mesh()
    mesh.add_tube(MATERIAL, [[Vertex(surface(along, math.tau * side / SIDES), color=color) for side in range(SIDES)]
                             for along, color in RINGS])
    for index in range(-2, 3):
        along = index * 0.14
        add_lace(mesh, along - 0.025, along + 0.025, 0.22)
        add_lace(mesh, along - 0.07, along + 0.07, 0.05)
    return mesh


if __name__ == "__main__":
    model = Model()
    model.add_node("Leather", mesh=make_ball())
    model.write(sys.argv[1])
