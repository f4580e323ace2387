"""Ways of running, on the spot. A foot on the ground moves back at exactly the gait's speed, so that it does not skate
when the controller blends the gaits by the player's velocity. Every cycle starts with the left foot under the hips."""

import math

from gltf import add, scale

from .rig import Clip, Pose, breathing, smooth

TOE_LENGTH = 0.2


def gait(velocity, seconds, contact, lift, hips, lean, swing, turn=0, track=0.12):
    """`velocity` is (right, forward), `contact` the share of the cycle that a foot is down, `swing` how hard the arms
    pump, and `turn` how far the pelvis turns to the right."""
    speed = math.hypot(*velocity)
    heading = (velocity[0] / speed, 0, velocity[1] / speed)
    across = (math.cos(math.radians(turn)), 0, -math.sin(math.radians(turn)))
    reach = speed * seconds * contact / 2
    is_running = contact < 0.5
    heel_turn = (45 if is_running else 25) * max(heading[2], 0.3)

    def foot(phase, sign):
        phase = (phase + contact / 2) % 1
        if phase < contact:
            along = reach * (1 - 2 * phase / contact)
            pitch = heel_turn * max(-along / reach, 0) ** 2
            height = 0
        else:
            t = (phase - contact) / (1 - contact)
            # The foot trails on after leaving the ground, and is already coming back as it lands.
            along = reach * (2 * smooth(t) - 1) - is_running * 0.2 * math.sin(math.tau * t)
            pitch = heel_turn * ((1 - smooth(t)) + 0.9 * math.sin(math.pi * t) * (1 - t))
            height = lift * math.sin(math.pi * t ** 0.8)
        height += TOE_LENGTH * math.sin(math.radians(pitch)) * 0.8
        return (*add(add(scale(heading, along), scale(across, sign * track)), (0, height, 0)), pitch)

    def hand(forward, sign):
        hanging = (sign * 0.41, -0.57, 0.08 + 0.2 * forward)
        pumping = (sign * (0.38 - 0.08 * forward), -0.33 + 0.15 * forward, 0.16 + 0.26 * forward)
        return tuple(a + (b - a) * swing for a, b in zip(hanging, pumping))

    def pose_at(time):
        phase = time / seconds
        stride = math.sin(math.tau * phase)  # 1 with the right foot ahead.
        bob = math.cos(2 * math.tau * phase) * (-0.035 if is_running else 0.025)
        twist = stride * (4 + 6 * swing)
        return Pose(
            hips=(0, hips + bob, 0), pelvis=(lean / 2, turn - twist, 0), chest=(lean / 2, 2.2 * twist - 0.7 * turn, 0),
            head=(lean / 5, 0, 0), l_hand=hand(stride, -1), r_hand=hand(-stride, 1),
            l_foot=foot(phase, -1), r_foot=foot(phase + 0.5, 1))

    return Clip(seconds, pose_at)


def sideways(sign):
    return {
        "Shuffle": gait((sign * 1.5, 0), 0.6, 0.45, 0.08, 0.84, 16, 0.5, sign * 10, 0.26),
        "Strafe": gait((sign * 4.5, 0), 0.58, 0.3, 0.22, 0.86, 14, 0.8, sign * 55),
        "Crossover": gait((sign * 9, 0), 0.5, 0.21, 0.36, 0.87, 16, 1, sign * 72)}


ALERT = Pose(hips=(0, 0.88, -0.04), pelvis=(8, 0, 0), chest=(6, 0, 0), l_foot=(-0.25, 0, 0, 0),
             r_foot=(0.25, 0, 0, 0)).hands(0.42, -0.52, 0.18)
RUN = gait((0, 8), 0.56, 0.22, 0.42, 0.88, 22, 1)

CLIPS = {
    # As long as a step, so that a blend with a slow gait keeps its pace.
    "Stand": breathing(ALERT, 0.8),
    "Walk": gait((0, 1.5), 0.9, 0.55, 0.1, 0.92, 4, 0.1),
    "Jog": gait((0, 4.5), 0.66, 0.3, 0.28, 0.9, 12, 0.8),
    "Run": RUN,
    "Sprint": gait((0, 11.5), 0.47, 0.19, 0.5, 0.87, 32, 1.15),
    "BackStep": gait((0, -1.5), 0.7, 0.52, 0.08, 0.87, 16, 0.4, track=0.17),
    "Backpedal": gait((0, -4.5), 0.5, 0.33, 0.16, 0.84, 26, 0.8, track=0.16),
    "BackRun": gait((0, -9), 0.42, 0.23, 0.24, 0.84, 18, 1, track=0.15),
} | {name + side: clip for side, sign in (("Left", -1), ("Right", 1)) for name, clip in sideways(sign).items()}
