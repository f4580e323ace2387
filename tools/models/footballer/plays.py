"""The clips of a live play. Their timing and travel are part of the game: a dive and a jump last a second, a jump peaks
half way, a kick meets the ball after a second and a half, and a dive with the ball covers 6.5 m (5.65 with a flip)."""

from .gaits import RUN
from .rig import LEFT_ARM, RIGHT_ARM, UPPER_BODY, Pose, breathing, held, keyed, swaying

STAND = Pose()
TUCK = (0.2, -0.25, 0.3)  # The right hand, with the ball against the ribs.

READY = Pose(hips=(0, 0.84, -0.05), pelvis=(14, 0, 0), chest=(14, 0, 0), l_foot=(-0.22, 0, 0.16, 0),
             r_foot=(0.22, 0.04, -0.22, 20)).hands(0.38, -0.42, 0.3)
THREE_POINT = Pose(hips=(0, 0.66, -0.3), pelvis=(52, 0, 0), chest=(28, 0, 0), head=(22, 0, 0),
                   l_hand=(-0.36, -0.3, 0.22), r_hand=(0.2, -0.02, 0.63), wrist=(-70, 0, 0),
                   l_foot=(-0.32, 0, -0.2, 0), r_foot=(0.32, 0.07, -0.46, 30))
SHOTGUN = Pose(hips=(0, 0.86, -0.05), pelvis=(10, 0, 0), chest=(10, 0, 0), l_foot=(-0.26, 0, 0, 0),
               r_foot=(0.26, 0, 0, 0)).hands(0.2, -0.25, 0.46)
KNEEL = Pose(hips=(0, 0.5, -0.1), pelvis=(15, 0, 0), chest=(20, 0, 0), head=(10, 0, 0), l_foot=(-0.2, 0, 0.32, 0),
             r_foot=(0.16, 0.08, -0.55, 70)).hands(0.17, -0.12, 0.55)
CROUCH = Pose(hips=(0, 0.66, -0.08), pelvis=(25, 0, 0), chest=(18, 0, 0), l_foot=(-0.2, 0, 0.1, 0),
              r_foot=(0.2, 0, -0.05, 0)).hands(0.38, -0.42, 0.25)
ALL_FOURS = Pose(hips=(0, 0.52, -0.1), pelvis=(60, 0, 0), chest=(20, 0, 0), head=(45, 0, 0),
                 l_foot=(-0.2, 0.06, -0.3, 50), r_foot=(0.2, 0.08, -0.6, 70)).hands(0.36, 0, 0.55)

STRETCHED = Pose(chest=(-10, 0, 0), head=(-45, 0, 0), l_foot=(-0.16, 0.03, -0.1, 60),
                 r_foot=(0.16, 0.16, -0.32, 80)).hands(0.2, 0.58, 0.15)
PRONE = STRETCHED.but(tumble=(88, 0, 0), shift=(0, -0.76, 0)).hands(0.42, 0.38, 0.14)
SUPINE = Pose(chest=(8, 0, 0), head=(20, 0, 0), l_foot=(-0.22, 0.25, -0.04, 50), r_foot=(0.22, 0.02, -0.04, 20),
              tumble=(-88, 0, 0), shift=(0, -0.76, 0)).hands(0.72, -0.35, -0.06)
LAUNCH = Pose(hips=(0, 0.82, 0), pelvis=(25, 0, 0), chest=(15, 0, 0), l_foot=(-0.14, 0.25, 0.2, 30),
              r_foot=(0.14, 0.1, -0.45, 50)).hands(0.4, -0.15, 0.4)
BALLED = Pose(chest=(35, 0, 0), head=(45, 0, 0), l_foot=(-0.14, 0.55, 0.12, 40), r_foot=(0.14, 0.55, 0.12, 40),
              l_hand=(-0.3, -0.35, 0.35), r_hand=TUCK)


def dive(height, lands, hands):
    flying = STRETCHED.but(tumble=(72, 0, 0), shift=(0, height - 0.95, 0)).hands(*hands)
    landed = PRONE.hands(0.2, 0.55, 0.1)
    return keyed((0, LAUNCH), (lands * 0.45, flying), (lands, landed), (1, landed.but(r_foot=(0.2, 0.02, 0, 60))))


def fall_backwards(height):
    reeling = Pose(chest=(12, 0, 0), head=(20, 0, 0), l_foot=(-0.2, 0.25, 0.3, 0), r_foot=(0.2, 0.05, 0.1, 20),
                   tumble=(-45, 0, 0), shift=(0, height - 0.95, 0)).hands(0.55, 0.1, 0.45)
    landed = SUPINE.but(l_foot=(-0.2, 0.25, 0.5, 0), r_foot=(0.2, 0.15, 0.35, 0))
    return keyed((0, READY), (0.25, reeling), (0.55, landed), (0.85, SUPINE), (1, SUPINE))


def jump(left, right):
    top = Pose(chest=(-8, 0, 0), head=(-20, 0, 0), l_hand=left, r_hand=right, l_foot=(-0.15, 0.3, -0.1, 50),
               r_foot=(0.15, 0.08, -0.15, 60), shift=(0, 0.8, 0))
    falling = top.but(shift=(0, 0.35, 0), l_foot=(-0.18, 0.05, 0.05, 30), head=(0, 0, 0)).hands(0.2, -0.05, 0.4)
    return keyed((0, READY), (0.1, CROUCH), (0.28, top.but(shift=(0, 0.5, 0))), (0.5, top), (0.74, falling),
                 (0.88, CROUCH), (1, READY))


def juke(sign, across, ahead):
    """Plants the far foot and springs off it, in one running stride: `across` metres aside, most of them early, and
    `ahead` metres on at an even pace. The match holds the runner still meanwhile, so this is all the ground he covers."""
    def pose_at(time):
        pose = RUN.pose_at((time + (0 if sign > 0 else RUN.seconds / 2)) % RUN.seconds)
        return pose.but(tumble=lean.pose_at(time).tumble, shift=lean.pose_at(time).shift)

    def travel_at(time):
        share = min(time / RUN.seconds, 1)
        return (sign * across * (1 - (1 - share) ** 1.5), 0, ahead * share)

    lean = keyed((0, STAND), (0.12, Pose(tumble=(0, sign * 18, -sign * 30), shift=(0, -0.12, 0))),
                 (0.4, Pose(tumble=(0, -sign * 10, sign * 16), shift=(0, -0.04, 0))), (RUN.seconds, STAND))
    return RUN._replace(pose_at=pose_at, travel_at=travel_at)


SIDE_DIVE = keyed(
    (0, READY), (0.3, STRETCHED.but(head=(0, 0, 0), tumble=(0, 0, -62), shift=(0, 0.1, 0))),
    (0.65, STRETCHED.but(head=(0, 0, 0), tumble=(55, 55, -35), shift=(0, -0.68, 0))),
    (1, PRONE.but(tumble=(88, 50, 0))))

PLANT = Pose(hips=(0, 0.86, 0), chest=(10, 20, 0), head=(25, 0, 0), l_hand=(-0.8, 0, 0.25), r_hand=(0.55, -0.4, -0.2),
             l_foot=(-0.18, 0, 0.25, 0), r_foot=(0.16, 0.45, -0.6, 90))
FOLLOW_THROUGH = Pose(pelvis=(-18, -10, 0), chest=(22, -10, 0), l_hand=(-0.1, -0.1, 0.55), r_hand=(0.85, -0.1, -0.1),
                      l_foot=(-0.14, 0.08, -0.05, 30), r_foot=(0.05, 1.05, 0.8, -40))
STEP = Pose(hips=(0, 0.9, 0), chest=(12, 0, 0), head=(20, 0, 0), l_hand=(-0.42, -0.5, -0.1), r_hand=(0.38, -0.42, 0.3),
            l_foot=(-0.14, 0, 0.3, 0), r_foot=(0.14, 0.08, -0.3, 35))
PASSING = STEP.but(hips=(0, 0.94, 0), l_foot=(-0.14, 0, 0, 0), r_foot=(0.14, 0.18, 0, 25)).hands(0.42, -0.52, 0.1)
ADDRESS = STAND.but(head=(15, 0, 0), l_foot=(-0.15, 0, 0.18, 0), r_foot=(0.17, 0, -0.15, 0))
KICK = keyed((0, ADDRESS), (0.35, STEP), (0.55, PASSING), (0.75, STEP.mirrored()), (1, PASSING.mirrored()),
             (1.32, PLANT), (1.5, PLANT.but(l_foot=(-0.18, 0, 0, 0), r_foot=(0.08, 0.1, 0.4, 45))),
             (1.72, FOLLOW_THROUGH), (2.2, STAND))


def behind_tee(clip, run_up_time):
    """At a kick-off the kicker's place is the ball's, so he is only drawn as coming up to it."""
    run_up = keyed((0, Pose(shift=(0, 0, -2.4))), (1.32, Pose(shift=(0, 0, -0.55))), (2.2, STAND))
    return clip._replace(pose_at=lambda time: clip.pose_at(time).but(shift=run_up.pose_at(run_up_time(time)).shift))


POCKET = Pose(chest=(6, 20, 0), l_hand=(-0.08, -0.16, 0.36), r_hand=(0.16, -0.14, 0.33))
COCKED = Pose(chest=(-4, 55, 0), l_hand=(-0.68, -0.02, 0.36), r_hand=(0.56, 0.3, -0.1), wrist=(0, 0, 70))
RELEASE = Pose(chest=(12, -10, 0), l_hand=(-0.42, -0.35, 0.1), r_hand=(0.36, 0.42, 0.42))
THROWN = Pose(chest=(22, -35, 0), l_hand=(-0.45, -0.42, -0.1), r_hand=(0, -0.35, 0.42))
SHOVE = Pose(chest=(28, 0, 0), head=(5, 0, 0)).hands(0.26, 0.12, 0.5)


def catch(turn):
    return held(Pose(chest=(0, turn * 0.6, 0), head=(-12, turn, 0)).hands(0.16, 0.12, 0.55)).only(*UPPER_BODY)


def wave(x):
    return swaying(0.5, Pose(l_hand=(x - 0.15, 0.58, 0.1)), Pose(l_hand=(x + 0.1, 0.6, 0.1))).only(*LEFT_ARM)


CLIPS = {
    "Ready": breathing(READY),
    "ThreePoint": breathing(THREE_POINT),
    "Shotgun": breathing(SHOTGUN),
    "Address": breathing(ADDRESS),
    "Kneel": breathing(KNEEL),
    "Hold": held(KNEEL.but(chest=(42, 0, 0), head=(35, 0, 0)).hands(0.1, -0.1, 0.6)),
    "Kick": KICK,
    "AddressKickOff": behind_tee(breathing(ADDRESS), lambda _: 0),
    "KickOff": behind_tee(KICK, lambda time: time),
    "Punt": keyed((0, SHOTGUN), (0.2, PLANT.hands(0.15, -0.2, 0.55)), (0.45, FOLLOW_THROUGH), (0.9, STAND)),

    "Tackle": dive(0.85, 0.6, (0.5, 0.42, 0.2)),
    "DiveWithBall": dive(1.15, 0.68, (0.14, 0.58, 0.12)).travelling(0, 6.5),
    "DiveCatch": dive(1, 0.62, (0.14, 0.6, 0.1)).travelling(0, 3.5),
    "DiveFumble": dive(1, 0.62, (0.4, 0.55, 0.1)).travelling(0, 3.5),
    "Flip": keyed((0, LAUNCH), (0.25, BALLED.but(tumble=(90, 0, 0), shift=(0, 0.6, 0))),
                  (0.5, BALLED.but(tumble=(220, 0, 0), shift=(0, 0.75, 0))), (0.82, CROUCH.but(tumble=(360, 0, 0))),
                  (1, READY.but(tumble=(360, 0, 0)))).travelling(0, 5.65, 1.3),
    "DiveLeft": SIDE_DIVE.mirrored().travelling(-2, 0, 2),
    "DiveRight": SIDE_DIVE.travelling(2, 0, 2),
    "FallForwards": keyed((0, LAUNCH), (0.25, LAUNCH.but(tumble=(35, 0, 8), shift=(0, -0.15, 0), r_hand=TUCK)),
                          (0.55, PRONE), (1, PRONE.but(r_foot=(0.2, 0.02, 0, 60)))).travelling(0, 1.2, 2.5),
    "FallBackwards": fall_backwards(0.8).travelling(0, -1, 2.5),
    "Bowled": fall_backwards(1.25).travelling(0, -2, 2),
    "Prone": held(PRONE),
    "GetUpFront": keyed((0, PRONE), (0.3, ALL_FOURS), (0.55, CROUCH), (0.8, READY)),
    "GetUpBack": keyed((0, SUPINE), (0.3, CROUCH.but(hips=(0, 0.22, 0), pelvis=(-15, 0, 0), l_foot=(-0.2, 0, 0.5, 0),
                                                     r_foot=(0.2, 0, 0.4, 0)).hands(0.45, -0.55, -0.2)),
                       (0.58, CROUCH), (0.8, READY)),
    "JumpCatch": jump((-0.16, 0.55, 0.25), (0.16, 0.55, 0.25)),
    "JumpSwat": jump((-0.55, -0.3, 0.1), (0.25, 0.62, 0.15)),
    # Ahead at about the pace of a fresh runner, and of an exhausted one.
    "JukeLeft": juke(-1, 2.8, 4.5),
    "JukeRight": juke(1, 2.8, 4.5),
    "TiredJukeLeft": juke(-1, 1.1, 3.2),
    "TiredJukeRight": juke(1, 1.1, 3.2),

    "Carry": held(Pose(r_hand=TUCK)).only(*RIGHT_ARM),
    "TiredCarry": held(Pose(chest=(26, 0, 0), head=(25, 0, 0), r_hand=TUCK)).only("Spine", "Head", *RIGHT_ARM),
    "Pocket": held(POCKET).only(*UPPER_BODY),
    "Aim": held(COCKED).only(*UPPER_BODY),
    "Throw": keyed((0, COCKED), (0.08, RELEASE), (0.26, THROWN), (0.45, THROWN)).only(*UPPER_BODY),
    "CatchLeft": catch(-100),
    "CatchAhead": catch(0),
    "CatchRight": catch(100),
    "CatchOverShoulder": held(Pose(chest=(-8, 15, 0), head=(-35, 50, 0)).hands(0.15, 0.3, 0.48)).only(*UPPER_BODY),
    "Stretch": swaying(0.8, *(Pose(chest=(bend, 0, 0)).hands(0.13, 0.32, 0.54) for bend in (15, 28))).only(*UPPER_BODY),
    "Swat": keyed((0, STAND), (0.7, Pose(chest=(-8, 20, 0), head=(-20, 0, 0), r_hand=(0.45, 0.6, 0.05))),
                  (1, RELEASE), (1.4, THROWN)).only(*UPPER_BODY),
    "Block": swaying(0.7, SHOVE.but(chest=(28, 8, 0)), SHOVE.but(chest=(33, -8, 0))).only(*UPPER_BODY),
    "Push": keyed((0, SHOVE.hands(0.3, -0.05, 0.25)), (0.12, SHOVE.hands(0.28, 0.2, 0.62)), (0.4, SHOVE)).only(*LEFT_ARM, "Spine"),
    "WaveLeft": wave(-0.55),
    "WaveRight": wave(-0.2),
    "Taunt": swaying(0.4, Pose(l_hand=(-0.7, 0.35, -0.25), r_hand=TUCK),
                     Pose(l_hand=(-0.55, 0.5, -0.15), r_hand=TUCK)).only(*LEFT_ARM, *RIGHT_ARM),
    "LookLeft": held(Pose(head=(0, -80, 0))).only("Head"),
    "LookRight": held(Pose(head=(0, 80, 0))).only("Head"),
}
