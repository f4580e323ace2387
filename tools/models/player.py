"""Writes the footballer, with two levels of detail and all his clips: player.py OUTPUT.glb"""

import sys

from footballer import body, gaits, plays, reactions, rig
from gltf import Model


def main(path):
    model = Model()
    bones = rig.add_skeleton(model)
    model.add_node("Body_LOD0", mesh=body.make_body(bones, body.FINE))
    model.add_node("Body_LOD1", mesh=body.make_body(bones, body.COARSE))
    model.add_node("Glow", mesh=body.make_glow(bones))
    model.add_node("Outline", mesh=body.make_outline(bones))
    clips = gaits.CLIPS | plays.CLIPS | reactions.CLIPS
    model.clips = {name: rig.bake(clip, bones) for name, clip in clips.items()}
    model.write(path)


if __name__ == "__main__":
    main(sys.argv[1])
