"""The skeleton, and the means to pose it: a pose says where the hands and feet are, and the limbs are solved to fit."""

import math
from typing import Callable, NamedTuple

from gltf import ZERO, Track, add, cross, euler, inverse, multiply, normalize, rotate, scale, subtract

# Metres, at rest: he stands straight, facing +z, with his arms hanging.
HIP_Y, SPINE_Y, SHOULDER_Y, NECK_Y, ANKLE_Y = 0.98, 1.08, 1.52, 1.62, 0.1
HIP_X, SHOULDER_X = 0.125, 0.33
LEG_BONE = (HIP_Y - ANKLE_Y) / 2
ARM_BONE = 0.32
SIDES = (("L_", -1), ("R_", 1))
KEYS_PER_SECOND = 30

RIGHT_ARM = ("R_Arm", "R_Forearm", "R_Hand")
LEFT_ARM = ("L_Arm", "L_Forearm")
UPPER_BODY = ("Spine", "Head", *LEFT_ARM, *RIGHT_ARM)


class Pose(NamedTuple):
    """Rotations are Euler angles in degrees: x bends forwards, y turns to the right, z leans to the left."""

    hips: tuple = (0, 0.95, 0)
    pelvis: tuple = ZERO
    chest: tuple = (3, 0, 0)
    head: tuple = ZERO  # Not relative to the chest, so that he keeps looking ahead as he bends.
    # From between the shoulders, in the chest's axes.
    l_hand: tuple = (-0.42, -0.58, 0.1)
    r_hand: tuple = (0.42, -0.58, 0.1)
    wrist: tuple = ZERO  # The right one, which holds the ball.
    # Where the sole is, and how far the toes point down.
    l_foot: tuple = (-0.18, 0, 0, 0)
    r_foot: tuple = (0.18, 0, 0, 0)
    # The finished pose is turned about its hips, and then shifted.
    tumble: tuple = ZERO
    shift: tuple = ZERO

    def but(self, **changes):
        return self._replace(**changes)

    def hands(self, x, y, z):
        return self.but(l_hand=(-x, y, z), r_hand=(x, y, z))

    def mirrored(self):
        def place(point):
            return (-point[0], *point[1:])

        def turn(angles):
            return (angles[0], -angles[1], -angles[2])

        return Pose(place(self.hips), turn(self.pelvis), turn(self.chest), turn(self.head), place(self.r_hand),
                    place(self.l_hand), self.wrist, place(self.r_foot), place(self.l_foot), turn(self.tumble),
                    place(self.shift))


class Clip(NamedTuple):
    seconds: float
    pose_at: Callable  # From seconds.
    bones: tuple = ()  # Those that it moves; all when empty.
    travel_at: Callable = None  # From seconds to where the root is.

    def only(self, *bones):
        return self._replace(bones=bones)

    def travelling(self, x, z, slowing=1.5):
        """A `slowing` of 1 keeps the pace even; the higher it is, the more of the way is covered early."""
        return self._replace(travel_at=lambda time: scale((x, 0, z), 1 - max(1 - time / self.seconds, 0) ** slowing))

    def mirrored(self):
        return self._replace(pose_at=lambda time: self.pose_at(time).mirrored())


def mix(a, b, share):
    return tuple(x + (y - x) * share for x, y in zip(a, b))


def smooth(share):
    return share * share * (3 - 2 * share)


def keyed(*keys):
    """A clip through (seconds, pose) keys. Each number flows through its keys, and rests where it turns back."""
    times = [time for time, _ in keys]

    def slope(values, i):
        if i in (0, len(values) - 1) or (values[i] - values[i - 1]) * (values[i + 1] - values[i]) <= 0:
            return 0
        before, after = ((values[k + 1] - values[k]) / (times[k + 1] - times[k]) for k in (i - 1, i))
        return 2 * before * after / (before + after)

    def pose_at(time):
        i = max(k for k in range(len(keys) - 1) if times[k] <= time)
        span = times[i + 1] - times[i]
        t = min((time - times[i]) / span, 1)

        def number(values):
            bend = (1 - t) * slope(values, i) - t * slope(values, i + 1)
            return values[i] + (values[i + 1] - values[i]) * smooth(t) + span * t * (1 - t) * bend

        return Pose(*(tuple(map(number, zip(*field))) for field in zip(*(pose for _, pose in keys))))

    return Clip(times[-1], pose_at)


def held(pose):
    return Clip(1 / KEYS_PER_SECOND, lambda _: pose)


def swaying(seconds, a, b):
    return keyed((0, a), (seconds / 2, b), (seconds, a))


def breathing(pose, seconds=2.0):
    return swaying(seconds, pose, pose.but(hips=add(pose.hips, (0, -0.015, 0)), chest=add(pose.chest, (2, 0, 0))))


def add_skeleton(model):
    root = model.add_node("Root")
    hips = model.add_node("Hips", root, (0, HIP_Y, 0))
    spine = model.add_node("Spine", hips, (0, SPINE_Y - HIP_Y, 0))
    model.add_node("Head", spine, (0, NECK_Y - SPINE_Y, 0))
    model.add_node("Centre", spine, (0, 0.35, 0.35))
    for side, sign in SIDES:
        arm = model.add_node(side + "Arm", spine, (sign * SHOULDER_X, SHOULDER_Y - SPINE_Y, 0))
        forearm = model.add_node(side + "Forearm", arm, (0, -ARM_BONE, 0))
        hand = model.add_node(side + "Hand", forearm, (0, -ARM_BONE, 0))
        thigh = model.add_node(side + "Thigh", hips, (sign * HIP_X, 0, 0))
        shin = model.add_node(side + "Shin", thigh, (0, -LEG_BONE, 0))
        foot = model.add_node(side + "Foot", shin, (0, -LEG_BONE, 0))
        model.add_node(side + "ball", foot, (0, -ANKLE_Y, 0.12))
        if sign > 0:
            model.add_node("BallHold", hand, (-0.07, 0.02, 0.05), euler(90))
    return {node.name: node for node in model.nodes}


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _arc(a, b):
    """The shortest rotation from one unit vector to another."""
    q = (*cross(a, b), 1 + _dot(a, b))
    length = math.hypot(*q)
    return scale(q, 1 / length) if length > 1e-6 else euler(180)


def _solve_limb(target, bone, joint_side, facing):
    """Rotations of two equal bones that hang down at rest, so that they end at the target with the joint towards
    `joint_side`. `facing` is 1 for a joint that points forwards at rest, a knee, and -1 for an elbow."""
    along = normalize(target)
    bend = math.degrees(math.acos(min(math.hypot(*target) / (2 * bone), 1)))
    aim = _arc((0, -1, 0), along)
    side = rotate(inverse(aim), joint_side)
    twist = math.degrees(math.atan2(side[0] * facing, side[2] * facing))
    return multiply(aim, euler(-bend * facing, twist)), euler(2 * bend * facing)


def _solve(pose):
    pelvis, chest = euler(*pose.pelvis), euler(*pose.chest)
    rotations = {
        "Hips": multiply(euler(*pose.tumble), pelvis), "Spine": chest, "R_Hand": euler(*pose.wrist),
        "Head": multiply(inverse(multiply(pelvis, chest)), euler(*pose.head))}
    for (side, sign), hand, foot in zip(SIDES, (pose.l_hand, pose.r_hand), (pose.l_foot, pose.r_foot)):
        reach = subtract(hand, (sign * SHOULDER_X, 0, 0))
        # The elbow trails a low hand, and swings out and under as the hand rises.
        lift = max(normalize(reach)[1] + 0.4, 0)
        elbow = (sign * (0.35 + lift), -0.6, lift - 0.8)
        rotations[side + "Arm"], rotations[side + "Forearm"] = _solve_limb(reach, ARM_BONE, elbow, -1)

        ankle = rotate(inverse(pelvis), subtract(add(foot[:3], (0, ANKLE_Y, 0)), pose.hips))
        thigh, shin = _solve_limb(subtract(ankle, (sign * HIP_X, 0, 0)), LEG_BONE, (sign * 0.15, 0.3, 1), 1)
        leg = multiply(pelvis, multiply(thigh, shin))
        sole = euler(foot[3], pose.pelvis[1] + sign * 6)
        rotations |= {side + "Thigh": thigh, side + "Shin": shin, side + "Foot": multiply(inverse(leg), sole)}
    return rotations


def _track(node, channel, times, values):
    keys = list(zip(times, values))
    is_still = all(math.dist(value, values[0]) < 1e-5 for value in values)
    return Track(node, channel, [keys[0], keys[-1]] if is_still else keys)


def bake(clip, bones):
    steps = max(round(clip.seconds * KEYS_PER_SECOND), 1)
    times = [clip.seconds * i / steps for i in range(steps + 1)]
    poses = [clip.pose_at(time) for time in times]
    solved = [_solve(pose) for pose in poses]
    names = clip.bones or solved[0]
    tracks = [_track(bones[name], "rotation", times, [frame[name] for frame in solved]) for name in names]
    if not clip.bones:
        tracks.append(_track(bones["Hips"], "translation", times, [add(pose.hips, pose.shift) for pose in poses]))
    if clip.travel_at:
        tracks.append(_track(bones["Root"], "translation", times, [clip.travel_at(time) for time in times]))
    return tracks
