"""Writes binary glTF 2.0 models: nodes, skinned meshes, blend shapes and clips.

Everything is given in the game's space: left-handed, y up, z forward, triangles clockwise from outside, texture
coordinates from the bottom left, quaternions as (x, y, z, w). It is mirrored into glTF's space as it is written.
The engine reads a material's name as the path of a material asset, and meshes on nodes named *_LOD0, *_LOD1... as
levels of detail.
"""

import json
import math
import struct
from dataclasses import dataclass, field
from pathlib import Path

ZERO = (0.0, 0.0, 0.0)
IDENTITY = (0.0, 0.0, 0.0, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def subtract(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, factor):
    return tuple(x * factor for x in a)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.hypot(*a)
    return scale(a, 1 / length) if length else (0.0, 1.0, 0.0)


def multiply(p, q):
    """The rotation q followed by p."""
    vector = add(add(scale(q[:3], p[3]), scale(p[:3], q[3])), cross(p, q))
    return (*vector, p[3] * q[3] - p[0] * q[0] - p[1] * q[1] - p[2] * q[2])


def inverse(q):
    return (-q[0], -q[1], -q[2], q[3])


def rotate(q, vector):
    return multiply(multiply(q, (*vector, 0.0)), inverse(q))[:3]


def euler(x=0.0, y=0.0, z=0.0):
    """Degrees, applied about z, then x, then y, as in the engine."""

    def about(axis, degrees):
        half = math.radians(degrees) / 2
        return (*scale(axis, math.sin(half)), math.cos(half))

    return multiply(multiply(about((0, 1, 0), y), about((1, 0, 0), x)), about((0, 0, 1), z))


@dataclass(eq=False)
class Node:
    name: str
    parent: "Node | None" = None
    position: tuple = ZERO
    rotation: tuple = IDENTITY
    mesh: "Mesh | None" = None

    def world_pose(self):
        """Position and rotation at rest, in the model's space."""
        if not self.parent:
            return self.position, self.rotation
        position, rotation = self.parent.world_pose()
        return add(position, rotate(rotation, self.position)), multiply(rotation, self.rotation)


@dataclass
class Vertex:
    position: tuple
    uv: tuple = (0.0, 0.0)
    color: tuple = WHITE
    bones: dict = field(default_factory=dict)  # Node to weight; the four heaviest count.
    shapes: dict = field(default_factory=dict)  # Blend shape's name to offset.


class Mesh:
    """Normals are smooth across shared vertices. A skinned mesh is given at rest, in the model's space."""

    def __init__(self, shapes=()):
        self.shapes = list(shapes)
        self.vertices = []
        self.parts = {}  # Material to indices, in the order of the renderer's material slots.

    def add_vertex(self, vertex):
        self.vertices.append(vertex)
        return len(self.vertices) - 1

    def add_polygon(self, material, corners):
        """A convex polygon over vertex indices."""
        for b, c in zip(corners[1:], corners[2:]):
            self.parts.setdefault(material, []).extend((corners[0], b, c))

    def add_tube(self, material, rings):
        """Joins rings of vertices, lowest first and each clockwise seen from above, and closes both ends."""
        rings = [[self.add_vertex(vertex) for vertex in ring] for ring in rings]
        for low, high in zip(rings, rings[1:]):
            for i in range(len(low)):
                self.add_polygon(material, (low[i - 1], low[i], high[i], high[i - 1]))
        self.add_polygon(material, rings[0][::-1])
        self.add_polygon(material, rings[-1])

    def normals(self):
        sums = [ZERO] * len(self.vertices)
        for indices in self.parts.values():
            for triangle in _triples(indices):
                a, b, c = (self.vertices[i].position for i in triangle)
                normal = cross(subtract(b, a), subtract(c, a))
                for i in triangle:
                    sums[i] = add(sums[i], normal)
        return [normalize(total) for total in sums]


@dataclass
class Track:
    """Keys of (seconds, value) for a node's "translation", "rotation" or "scale", joined by straight lines."""

    node: Node
    channel: str
    keys: list


class Model:
    def __init__(self):
        self.nodes = []
        self.clips = {}  # Name to tracks.

    def add_node(self, name, parent=None, position=ZERO, rotation=IDENTITY, mesh=None):
        self.nodes.append(Node(name, parent, position, rotation, mesh))
        return self.nodes[-1]

    def write(self, path):
        path = Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(_Writer(self).to_bytes())


def _triples(items):
    return zip(items[0::3], items[1::3], items[2::3])


def _mirror(vector):
    return (-vector[0], vector[1], vector[2])


def _mirror_rotation(q):
    return (q[0], -q[1], -q[2], q[3])


def _inverse_bind_matrix(bone):
    position, rotation = bone.world_pose()
    undo = inverse(_mirror_rotation(rotation))
    columns = [(*rotate(undo, axis), 0) for axis in ((1, 0, 0), (0, 1, 0), (0, 0, 1))]
    return sum(columns, ()) + (*rotate(undo, scale(_mirror(position), -1)), 1)


def _influences(vertex, bones):
    heaviest = sorted(vertex.bones.items(), key=lambda item: -item[1])[:4]
    total = sum(weight for _, weight in heaviest)
    padding = [0] * (4 - len(heaviest))
    return [bones.index(bone) for bone, _ in heaviest] + padding, [weight / total for _, weight in heaviest] + padding


class _Writer:
    COMPONENT_TYPES = {"B": 5121, "I": 5125, "f": 5126}
    TYPES = {1: "SCALAR", 2: "VEC2", 3: "VEC3", 4: "VEC4", 16: "MAT4"}
    MIRRORS = {"translation": _mirror, "rotation": _mirror_rotation, "scale": tuple}

    def __init__(self, model):
        self.model = model
        self.binary = bytearray()
        self.key_times = {}  # A clip's tracks mostly share their keys' times, which one accessor then holds.
        self.clips_view = None
        self.document = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": self.children(None)}]}

    def to_bytes(self):
        for node in self.model.nodes:
            self.append("nodes", self.node(node))
        for name, tracks in self.model.clips.items():
            self.append("animations", self.clip(name, tracks))
        self.append("buffers", {"byteLength": len(self.binary)})

        text = json.dumps(self.document, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        chunks = struct.pack("<I4s", len(text), b"JSON") + text
        chunks += struct.pack("<I4s", len(self.binary), b"BIN") + self.binary
        return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks

    def append(self, kind, item):
        self.document.setdefault(kind, []).append(item)
        return len(self.document[kind]) - 1

    def children(self, parent):
        return [i for i, node in enumerate(self.model.nodes) if node.parent is parent]

    def accessor(self, rows, code="f", bounds=False, view=None):
        """Bounds are written only where glTF requires them (positions and keys' times): a reader parses every number
        of the document, and the clips' values are most of them. Data given a view goes at its end."""
        layout = struct.Struct(f"<{len(rows[0])}{code}")
        data = b"".join(layout.pack(*row) for row in rows)
        entry = {"componentType": self.COMPONENT_TYPES[code], "count": len(rows), "type": self.TYPES[len(rows[0])]}
        if view is None:
            entry["bufferView"] = self.append(
                "bufferViews", {"buffer": 0, "byteOffset": len(self.binary), "byteLength": len(data)})
        else:
            entry.update(bufferView=view, byteOffset=self.document["bufferViews"][view]["byteLength"])
            self.document["bufferViews"][view]["byteLength"] += len(data)
        self.binary += data
        if bounds:
            columns = list(zip(*layout.iter_unpack(data)))
            entry.update(min=list(map(min, columns)), max=list(map(max, columns)))
        return self.append("accessors", entry)

    def clip_view(self):
        """One view holds every clip's times and values, written one after another, since each view is a document
        entry of its own to read."""
        if self.clips_view is None:
            self.clips_view = self.append("bufferViews", {"buffer": 0, "byteOffset": len(self.binary), "byteLength": 0})
        return self.clips_view

    def times(self, keys):
        times = tuple(time for time, _ in keys)
        if times not in self.key_times:
            self.key_times[times] = self.accessor([(time,) for time in times], bounds=True, view=self.clip_view())
        return self.key_times[times]

    def node(self, node):
        entry = {"name": node.name, "translation": _mirror(node.position), "rotation": _mirror_rotation(node.rotation)}
        if children := self.children(node):
            entry["children"] = children
        if node.mesh:
            used = {bone for vertex in node.mesh.vertices for bone in vertex.bones}
            bones = [bone for bone in self.model.nodes if bone in used]
            entry["mesh"] = self.append("meshes", self.mesh(node.mesh, bones))
            if bones:
                entry["skin"] = self.append("skins", {
                    "joints": [self.model.nodes.index(bone) for bone in bones],
                    "inverseBindMatrices": self.accessor([_inverse_bind_matrix(bone) for bone in bones])})
        return entry

    def mesh(self, mesh, bones):
        shared = {"attributes": self.attributes(mesh, bones)}
        if mesh.shapes:
            shared["targets"] = [
                {"POSITION": self.accessor(
                    [_mirror(vertex.shapes.get(name, ZERO)) for vertex in mesh.vertices], bounds=True)}
                for name in mesh.shapes]
        primitives = [
            {**shared, "material": self.append("materials", {"name": material}),
             "indices": self.accessor([(i,) for a, b, c in _triples(indices) for i in (a, c, b)], "I")}
            for material, indices in mesh.parts.items()]
        return {"primitives": primitives, "extras": {"targetNames": mesh.shapes}}

    def attributes(self, mesh, bones):
        attributes = {
            "POSITION": self.accessor([_mirror(vertex.position) for vertex in mesh.vertices], bounds=True),
            "NORMAL": self.accessor([_mirror(normal) for normal in mesh.normals()]),
            "TEXCOORD_0": self.accessor([(vertex.uv[0], 1 - vertex.uv[1]) for vertex in mesh.vertices]),
            "COLOR_0": self.accessor([vertex.color for vertex in mesh.vertices])}
        if bones:
            joints, weights = zip(*(_influences(vertex, bones) for vertex in mesh.vertices))
            attributes.update(JOINTS_0=self.accessor(joints, "B"), WEIGHTS_0=self.accessor(weights))
        return attributes

    def clip(self, name, tracks):
        samplers = [
            {"input": self.times(track.keys),
             "output": self.accessor(
                 [self.MIRRORS[track.channel](value) for _, value in track.keys], view=self.clip_view())}
            for track in tracks]
        channels = [
            {"sampler": i, "target": {"node": self.model.nodes.index(track.node), "path": track.channel}}
            for i, track in enumerate(tracks)]
        return {"name": name, "samplers": samplers, "channels": channels}
