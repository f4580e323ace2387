"""The small shapes that point things out during a play."""

import sys

from gltf import Mesh, Model, Vertex, euler, rotate


def pointer():
    """A pyramid on its tip, to hang over a player's head."""
    mesh = Mesh()
    rings = [[Vertex(rotate(euler(y=turn), (0, height, radius))) for turn in range(0, 360, 90)]
             for height, radius in ((-0.16, 0.01), (0.14, 0.2))]
    mesh.add_tube("Materials/Markers/Solid", rings)
    return mesh


def arrows():
    """Four arrowheads round a ring of unit width, pointing at its middle."""
    mesh = Mesh()
    for turn in range(0, 360, 90):
        corners = [rotate(euler(z=turn), corner) for corner in ((0, 0.53, 0), (-0.08, 0.66, 0), (0.08, 0.66, 0))]
        mesh.add_polygon("Materials/Markers/Paint", [mesh.add_vertex(Vertex(corner)) for corner in corners])
    return mesh


if __name__ == "__main__":
    model = Model()
    model.add_node("Pointer", mesh=pointer())
    model.add_node("Arrows", mesh=arrows())
    model.write(sys.argv[1])
