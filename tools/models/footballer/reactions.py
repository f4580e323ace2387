"""What players do while the ball is dead: fidgets before the snap, reactions after the whistle, and celebrations."""

from .plays import CROUCH, KNEEL, READY, STAND, THROWN
from .rig import Pose, breathing, held, keyed

WIDE = Pose(hips=(0, 0.88, 0), l_foot=(-0.32, 0, 0, 0), r_foot=(0.32, 0, 0, 0))
ARMS_UP = WIDE.but(chest=(-12, 0, 0), head=(-25, 0, 0)).hands(0.62, 0.55, 0.08)
AIRBORNE = ARMS_UP.but(shift=(0, 0.6, 0), l_foot=(-0.25, 0.3, -0.25, 60), r_foot=(0.25, 0.3, -0.25, 60))
AKIMBO = STAND.hands(0.29, -0.44, 0.06)
FLEX = WIDE.but(chest=(-6, 0, 0), head=(-10, 0, 0)).hands(0.56, 0.27, 0.04)
CRAB = WIDE.but(hips=(0, 0.76, 0), chest=(28, 0, 0)).hands(0.14, -0.36, 0.34)
POINT = STAND.but(chest=(0, -25, 0), r_hand=(0.55, 0.12, 0.58), l_hand=AKIMBO.l_hand)
GROOVE = WIDE.but(hips=(0.13, 0.8, 0), pelvis=(0, 20, 8), chest=(8, -10, -18), head=(0, 15, 0),
                  l_hand=(-0.15, -0.1, 0.35), r_hand=(0.8, 0.38, 0.1))


def repeated(a, b, beat, count, rest=STAND, ease=0.35):
    """From rest, through so many beats that alternate between two poses, and back to rest."""
    beats = [(ease + i * beat, b if i % 2 else a) for i in range(count)]
    return keyed((0, rest), *beats, (beats[-1][0] + ease, rest))


def hops(count):
    keys = [key for i in range(count) for key in ((0.25 + 0.7 * i, CROUCH), (0.6 + 0.7 * i, AIRBORNE))]
    return keyed((0, STAND), *keys, (0.25 + 0.7 * count, CROUCH), (0.6 + 0.7 * count, STAND))


def shaking_head(pose):
    return repeated(pose.but(head=(28, -25, 0)), pose.but(head=(28, 25, 0)), 0.35, 4)


BOW = STAND.but(hips=(0, 0.92, -0.12), pelvis=(35, 0, 0), chest=(25, 0, 0), head=(65, 0, 0),
                l_hand=(-0.85, -0.2, -0.2), r_hand=(0.05, -0.3, 0.26))

# Team-mates join a celebration on the scorer's own spot, and are at once moved to these places around him.
PLACES = {"Place1": (-1.7, -0.8), "Place2": (1.7, -0.8), "Place3": (-0.8, -2.2)}

CLIPS = {name: held(STAND).only("Head").travelling(*place) for name, place in PLACES.items()} | {
    "Idle": breathing(STAND, 2.4),
    "LookAround": repeated(READY.but(head=(0, -55, 0)), READY.but(head=(0, 55, 0)), 0.7, 2, READY),
    "ShakeHands": repeated(READY.hands(0.45, -0.55, 0.2), READY.hands(0.42, -0.4, 0.34), 0.14, 6, READY),
    "Signal": repeated(READY.but(r_hand=(0.85, 0.05, 0.3), head=(0, 40, 0)),
                       READY.but(r_hand=(0.7, 0.1, 0.3), head=(0, 40, 0)), 0.25, 3, READY),

    "HandsOnHips": repeated(AKIMBO.but(head=(0, -25, 0)), AKIMBO.but(head=(0, 25, 0)), 1, 2),
    "Breather": repeated(CROUCH.but(hips=(0, 0.8, -0.15), chest=(30, 0, 0), head=(40, 0, 0)),
                         CROUCH.but(hips=(0, 0.82, -0.15), chest=(24, 0, 0), head=(25, 0, 0)), 0.45, 4),
    "Clap": repeated(STAND.hands(0.3, -0.12, 0.4), STAND.hands(0.05, -0.1, 0.44), 0.16, 8),
    "FistPump": repeated(WIDE.but(r_hand=(0.38, 0.55, 0.2)), WIDE.but(r_hand=(0.3, -0.15, 0.3), chest=(18, 0, 0)), 0.25, 4),
    "Point": repeated(POINT, POINT.but(r_hand=(0.5, 0.2, 0.5)), 0.4, 3),
    "Cheer": repeated(ARMS_UP, ARMS_UP.hands(0.55, 0.32, 0.1), 0.25, 6),
    "Hop": hops(2),
    "HeadDown": shaking_head(AKIMBO),
    "HeadInHands": shaking_head(STAND.but(chest=(10, 0, 0)).hands(0.2, 0.28, 0.14)),

    "Salute": keyed((0, STAND), (0.4, WIDE.but(r_hand=(0.35, 0.62, 0.1), head=(-25, 0, 0))),
                    (1.1, WIDE.but(r_hand=(0.4, 0.62, 0.05), head=(-30, 0, 0))), (1.4, THROWN.but(hips=(0, 0.8, 0))),
                    (1.9, ARMS_UP), (2.6, ARMS_UP), (3, STAND)),
    "Flex": keyed((0, STAND), (0.4, FLEX), (0.9, FLEX.but(chest=(-6, 25, 0), head=(0, 60, 0))),
                  (1.4, FLEX.but(chest=(-6, -25, 0), head=(0, -60, 0))), (1.9, CRAB), (2.5, CRAB), (3, STAND)),
    "Dance": repeated(GROOVE, GROOVE.mirrored(), 0.38, 8),
    "Leap": hops(3),
    "Bow": keyed((0, STAND), (0.5, ARMS_UP), (1, ARMS_UP), (1.6, BOW), (2.3, BOW), (3, STAND)),
    "KneelAndPoint": repeated(KNEEL.but(chest=(-15, 0, 0), head=(-35, 0, 0)).hands(0.55, 0.58, 0.1),
                              KNEEL.but(chest=(-20, 0, 0), head=(-40, 0, 0)).hands(0.7, 0.5, 0), 0.9, 3, ease=0.6),
}
