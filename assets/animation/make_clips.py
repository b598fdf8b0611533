#!/usr/bin/env python3
"""Writes the player's animation clips (clips/*.json) from the poses below.

The clips are the data the game loads; this script is only how they were authored. Run it
again after changing a pose: python3 assets/animation/make_clips.py

Bones face +z, y up, x to the character's right. Rotations are Euler angles in degrees
relative to the rest pose (arms and legs hanging straight down): -x swings a limb forward,
+x bends a knee or tips the spine forward, +z lifts the right arm sideways (-z the left),
+y turns towards the right.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CLIPS = os.path.join(HERE, "clips")


def r(v):
    return round(v, 3)


def write(name, length, loop, bones):
    data = {"name": name, "length": length, "loop": loop, "bones": {}}
    for bone, channels in bones.items():
        entry = {}
        for channel, keys in channels.items():
            entry[channel] = [[r(t)] + [r(x) for x in v] for t, v in keys]
        data["bones"][bone] = entry
    # One key per line keeps the files easy to read and to compare.
    lines = ["{", f'  "name": {json.dumps(name)}, "length": {length}, "loop": {json.dumps(loop)},', '  "bones": {']
    bone_items = list(data["bones"].items())
    for b, (bone, entry) in enumerate(bone_items):
        lines.append(f"    {json.dumps(bone)}: {{")
        channel_items = list(entry.items())
        for c, (channel, keys) in enumerate(channel_items):
            body = ",\n        ".join(json.dumps(k) for k in keys)
            comma = "," if c + 1 < len(channel_items) else ""
            lines.append(f"      {json.dumps(channel)}: [\n        {body}]{comma}")
        lines.append("    }" + ("," if b + 1 < len(bone_items) else ""))
    lines += ["  }", "}"]
    with open(os.path.join(CLIPS, name + ".json"), "w") as f:
        f.write("\n".join(lines) + "\n")


def cycle(length, steps, fn):
    """Keys over one loop: fn(phase in radians) -> value, with the last key equal to the first."""
    keys = []
    for i in range(steps + 1):
        phase = 2 * math.pi * i / steps
        keys.append((length * i / steps, fn(phase % (2 * math.pi) if i < steps else 0.0)))
    return keys


def idle():
    L = 2.0
    write("Idle", L, True, {
        "Hips": {"position": cycle(L, 4, lambda p: (0, -0.01 + 0.01 * math.cos(p), 0))},
        "Spine": {"rotation": cycle(L, 4, lambda p: (3 + 2 * math.sin(p), 0, 0))},
        "UpperLegL": {"rotation": [(0, (-8, 0, 0))]},
        "UpperLegR": {"rotation": [(0, (-8, 0, 0))]},
        "LowerLegL": {"rotation": [(0, (14, 0, 0))]},
        "LowerLegR": {"rotation": [(0, (14, 0, 0))]},
        "FootL": {"rotation": [(0, (-6, 0, 0))]},
        "FootR": {"rotation": [(0, (-6, 0, 0))]},
        "UpperArmL": {"rotation": cycle(L, 4, lambda p: (-10 + 2 * math.sin(p), 0, -10))},
        "LowerArmL": {"rotation": [(0, (-25, 0, 0))]},
        "UpperArmR": {"rotation": cycle(L, 4, lambda p: (-20 + 2 * math.sin(p), 0, 12))},
        "LowerArmR": {"rotation": [(0, (-55, 0, 0))]},
        "Head": {"rotation": cycle(L, 4, lambda p: (-2, 4 * math.sin(p), 0))},
    })


def run(name, side, forward):
    """A run towards (side, forward): swings about x for running forward or back, side steps
    about z for moving sideways, the hips turned towards diagonal directions."""
    L = 0.6
    back = forward < 0
    swing = 32 if not back else 24
    shuffle = 22 * abs(side) * (1 - 0.5 * abs(forward))
    sign = 1 if side >= 0 else -1
    yaw = 30 * side * (1 if not back else -1) if forward != 0 else 0
    lean = (9 if not back else -6) * abs(forward)
    fx = 1 if not back else -1  # a backward run swings the legs the other way round
    f = abs(forward)

    def leg(phase, offset):
        s = math.sin(phase + offset)
        return (-fx * swing * f * s - 6, 0, 0)

    def knee(phase, offset):
        s = math.sin(phase + offset)
        return (18 + 38 * max(0.0, fx * s if f else abs(s)), 0, 0)

    def spread(phase, which):
        # Side steps: the leg on the side of travel opens, then the other one follows.
        c = math.cos(phase)
        lead = shuffle * (0.5 + 0.5 * c)
        trail = shuffle * (0.5 - 0.5 * c) * 0.6
        leading = (which == "R") == (sign > 0)
        amount = lead if leading else trail
        return amount if which == "R" else -amount

    bones = {
        "Hips": {
            "position": cycle(L, 8, lambda p: (0, -0.04 + 0.035 * abs(math.sin(p)), 0)),
            "rotation": cycle(L, 8, lambda p: (0, yaw + 6 * f * math.sin(p), 0)),
        },
        "Spine": {"rotation": [(0, (lean, -yaw * 0.5, -4 * side))]},
        "Chest": {"rotation": cycle(L, 8, lambda p: (0, -8 * f * math.sin(p), 0))},
        "Head": {"rotation": [(0, (-lean * 0.6, -yaw * 0.5, 0))]},
        "UpperLegL": {"rotation": cycle(L, 8, lambda p: (leg(p, 0)[0], 0, spread(p, "L") if side else 0))},
        "UpperLegR": {"rotation": cycle(L, 8, lambda p: (leg(p, math.pi)[0], 0, spread(p, "R") if side else 0))},
        "LowerLegL": {"rotation": cycle(L, 8, lambda p: knee(p, 0))},
        "LowerLegR": {"rotation": cycle(L, 8, lambda p: knee(p, math.pi))},
        "FootL": {"rotation": cycle(L, 8, lambda p: (-8 * math.sin(p), 0, 0))},
        "FootR": {"rotation": cycle(L, 8, lambda p: (8 * math.sin(p), 0, 0))},
        "UpperArmL": {"rotation": cycle(L, 8, lambda p: (fx * 30 * f * math.sin(p) - 10, 0, -14 - 10 * abs(side)))},
        "LowerArmL": {"rotation": [(0, (-60, 0, 0))]},
        "UpperArmR": {"rotation": cycle(L, 8, lambda p: (-35 - fx * 12 * f * math.sin(p), 0, 16 + 10 * abs(side)))},
        "LowerArmR": {"rotation": [(0, (-65, 0, 0))]},
    }
    write(name, L, True, bones)


def ready(name, right):
    L = 1.0
    m = 1 if right else -1
    bones = {
        "Hips": {"position": cycle(L, 4, lambda p: (0, -0.09 + 0.015 * math.sin(p), 0))},
        "Spine": {"rotation": [(0, (14, 0, 0))]},
        "Chest": {"rotation": [(0, (0, 28 * m, 0))]},
        "Head": {"rotation": [(0, (-12, -22 * m, 0))]},
        "UpperLegL": {"rotation": [(0, (-30, 0, -10))]},
        "UpperLegR": {"rotation": [(0, (-30, 0, 10))]},
        "LowerLegL": {"rotation": [(0, (45, 0, 0))]},
        "LowerLegR": {"rotation": [(0, (45, 0, 0))]},
        "FootL": {"rotation": [(0, (-15, 0, 0))]},
        "FootR": {"rotation": [(0, (-15, 0, 0))]},
        "UpperArmL": {"rotation": [(0, (-45, 0, -20 if right else -5))]},
        "LowerArmL": {"rotation": [(0, (-40, 0, 0))]},
    }
    if right:  # forehand: paddle taken back on the right
        bones["UpperArmR"] = {"rotation": [(0, (-15, 0, 40))]}
        bones["LowerArmR"] = {"rotation": [(0, (-50, 0, 0))]}
    else:  # backhand: paddle across the body to the left
        bones["UpperArmR"] = {"rotation": [(0, (-50, 0, -25))]}
        bones["LowerArmR"] = {"rotation": [(0, (-80, 0, 0))]}
    write(name, L, True, bones)


def hit(name, right):
    L = 0.7
    m = 1 if right else -1
    crouch = [(0, (0, -0.09, 0)), (0.25, (0, -0.06, 0)), (0.7, (0, -0.05, 0))]
    bones = {
        "Hips": {"position": crouch},
        "Spine": {"rotation": [(0, (14, 0, 0)), (0.7, (10, 0, 0))]},
        "Chest": {"rotation": [(0, (0, 28 * m, 0)), (0.22, (0, -30 * m, 0)), (0.45, (0, -38 * m, 0)), (0.7, (0, -15 * m, 0))]},
        "Head": {"rotation": [(0, (-12, -22 * m, 0)), (0.3, (-10, 10 * m, 0)), (0.7, (-5, 0, 0))]},
        "UpperLegL": {"rotation": [(0, (-30, 0, -10)), (0.7, (-20, 0, -8))]},
        "UpperLegR": {"rotation": [(0, (-30, 0, 10)), (0.7, (-20, 0, 8))]},
        "LowerLegL": {"rotation": [(0, (45, 0, 0)), (0.7, (30, 0, 0))]},
        "LowerLegR": {"rotation": [(0, (45, 0, 0)), (0.7, (30, 0, 0))]},
        "UpperArmL": {"rotation": [(0, (-45, 0, -20)), (0.3, (-20, 0, -35)), (0.7, (-15, 0, -15))]},
        "LowerArmL": {"rotation": [(0, (-40, 0, 0)), (0.7, (-30, 0, 0))]},
    }
    if right:
        bones["UpperArmR"] = {"rotation": [(0, (-15, 0, 40)), (0.2, (-70, 0, 25)), (0.4, (-110, 0, -10)), (0.7, (-40, 0, 10))]}
        bones["LowerArmR"] = {"rotation": [(0, (-50, 0, 0)), (0.2, (-25, 0, 0)), (0.4, (-40, 0, 0)), (0.7, (-55, 0, 0))]}
    else:
        bones["UpperArmR"] = {"rotation": [(0, (-50, 0, -25)), (0.2, (-75, 0, 10)), (0.4, (-95, 0, 50)), (0.7, (-40, 0, 15))]}
        bones["LowerArmR"] = {"rotation": [(0, (-80, 0, 0)), (0.2, (-30, 0, 0)), (0.4, (-20, 0, 0)), (0.7, (-55, 0, 0))]}
    write(name, L, False, bones)


def serve():
    # 1.2 s: the ball leaves the left hand at 0.12 s (0.1 of the clip) and the underhand
    # swing meets it at 0.18 s (0.15 of the clip), then follows through.
    L = 1.2
    write("Serve", L, False, {
        "Hips": {"position": [(0, (0, -0.05, 0)), (0.18, (0, -0.07, 0)), (0.6, (0, -0.02, 0)), (1.2, (0, -0.01, 0))]},
        "Spine": {"rotation": [(0, (10, 0, 0)), (0.18, (16, 0, 0)), (0.6, (6, 0, 0)), (1.2, (3, 0, 0))]},
        "Chest": {"rotation": [(0, (0, 25, 0)), (0.18, (0, 0, 0)), (0.5, (0, -25, 0)), (1.2, (0, 0, 0))]},
        "Head": {"rotation": [(0, (-15, -10, 0)), (0.5, (-5, 10, 0)), (1.2, (-2, 0, 0))]},
        "UpperLegL": {"rotation": [(0, (-25, 0, 0)), (0.5, (-15, 0, 0)), (1.2, (-8, 0, 0))]},
        "UpperLegR": {"rotation": [(0, (5, 0, 0)), (0.5, (-5, 0, 0)), (1.2, (-8, 0, 0))]},
        "LowerLegL": {"rotation": [(0, (30, 0, 0)), (1.2, (14, 0, 0))]},
        "LowerLegR": {"rotation": [(0, (25, 0, 0)), (1.2, (14, 0, 0))]},
        "UpperArmL": {"rotation": [(0, (-55, 0, 5)), (0.12, (-70, 0, 0)), (0.3, (-20, 0, -20)), (1.2, (-10, 0, -10))]},
        "LowerArmL": {"rotation": [(0, (-35, 0, 0)), (0.12, (-10, 0, 0)), (0.4, (-30, 0, 0)), (1.2, (-25, 0, 0))]},
        "UpperArmR": {"rotation": [(0, (50, 0, 15)), (0.1, (20, 0, 12)), (0.18, (-25, 0, 8)), (0.45, (-110, 0, 0)),
                                   (0.8, (-70, 0, 10)), (1.2, (-20, 0, 12))]},
        "LowerArmR": {"rotation": [(0, (-10, 0, 0)), (0.18, (-20, 0, 0)), (0.45, (-60, 0, 0)), (1.2, (-55, 0, 0))]},
    })


def celebration():
    L = 2.0
    jump = [(0, (0, 0, 0)), (0.15, (0, -0.06, 0)), (0.35, (0, 0.16, 0)), (0.55, (0, -0.04, 0)), (0.75, (0, 0.13, 0)),
            (0.95, (0, -0.03, 0)), (1.3, (0, 0, 0)), (2.0, (0, 0, 0))]
    wave = [(t, (-165, 0, z)) for t, z in [(0, 0), (0.3, -25), (0.6, -5), (0.9, -25), (1.2, -5), (1.6, -20), (2.0, -10)]]
    write("Celebration", L, False, {
        "Hips": {"position": jump},
        "Spine": {"rotation": [(0, (0, 0, 0)), (0.35, (-8, 0, 0)), (2.0, (-4, 0, 0))]},
        "Head": {"rotation": [(0, (0, 0, 0)), (0.35, (-20, 0, 0)), (2.0, (-10, 0, 0))]},
        "UpperLegL": {"rotation": [(0, (0, 0, 0)), (0.15, (-25, 0, 0)), (0.35, (0, 0, -8)), (0.55, (-25, 0, 0)),
                                   (0.75, (0, 0, -8)), (0.95, (-20, 0, 0)), (1.3, (-5, 0, 0))]},
        "UpperLegR": {"rotation": [(0, (0, 0, 0)), (0.15, (-25, 0, 0)), (0.35, (0, 0, 8)), (0.55, (-25, 0, 0)),
                                   (0.75, (0, 0, 8)), (0.95, (-20, 0, 0)), (1.3, (-5, 0, 0))]},
        "LowerLegL": {"rotation": [(0, (5, 0, 0)), (0.15, (45, 0, 0)), (0.35, (10, 0, 0)), (0.55, (45, 0, 0)),
                                   (0.75, (10, 0, 0)), (0.95, (40, 0, 0)), (1.3, (8, 0, 0))]},
        "LowerLegR": {"rotation": [(0, (5, 0, 0)), (0.15, (45, 0, 0)), (0.35, (10, 0, 0)), (0.55, (45, 0, 0)),
                                   (0.75, (10, 0, 0)), (0.95, (40, 0, 0)), (1.3, (8, 0, 0))]},
        "UpperArmL": {"rotation": wave},
        "LowerArmL": {"rotation": [(0, (-20, 0, 0)), (2.0, (-20, 0, 0))]},
        "UpperArmR": {"rotation": [(t, (x, 0, -z)) for t, (x, _, z) in wave]},
        "LowerArmR": {"rotation": [(0, (-30, 0, 0)), (2.0, (-30, 0, 0))]},
    })


def disappointment():
    L = 2.0
    write("Disappointment", L, False, {
        "Hips": {"position": [(0, (0, 0, 0)), (0.4, (0, -0.04, 0)), (2.0, (0, -0.03, 0))]},
        "Spine": {"rotation": [(0, (3, 0, 0)), (0.4, (18, 0, 0)), (2.0, (15, 0, 0))]},
        "Neck": {"rotation": [(0, (0, 0, 0)), (0.4, (22, 0, 0)), (2.0, (20, 0, 0))]},
        "Head": {"rotation": [(0, (0, 0, 0)), (0.5, (15, 0, 0)), (0.8, (15, -18, 0)), (1.1, (15, 18, 0)),
                              (1.4, (15, -14, 0)), (1.7, (15, 8, 0)), (2.0, (15, 0, 0))]},
        "UpperLegL": {"rotation": [(0, (-8, 0, 0)), (2.0, (-4, 0, 0))]},
        "UpperLegR": {"rotation": [(0, (-8, 0, 0)), (2.0, (-4, 0, 0))]},
        "LowerLegL": {"rotation": [(0, (14, 0, 0)), (2.0, (8, 0, 0))]},
        "LowerLegR": {"rotation": [(0, (14, 0, 0)), (2.0, (8, 0, 0))]},
        "UpperArmL": {"rotation": [(0, (-10, 0, -10)), (0.5, (-150, 0, -40)), (2.0, (-150, 0, -40))]},
        "LowerArmL": {"rotation": [(0, (-25, 0, 0)), (0.5, (-120, 0, 0)), (2.0, (-120, 0, 0))]},
        "UpperArmR": {"rotation": [(0, (-20, 0, 12)), (0.5, (5, 0, 6)), (2.0, (5, 0, 6))]},
        "LowerArmR": {"rotation": [(0, (-55, 0, 0)), (0.5, (-10, 0, 0)), (2.0, (-10, 0, 0))]},
    })


def main():
    os.makedirs(CLIPS, exist_ok=True)
    idle()
    for name, side, forward in [
        ("RunForward", 0, 1), ("RunBackward", 0, -1), ("RunRight", 1, 0), ("RunLeft", -1, 0),
        ("RunForwardRight", 1, 1), ("RunForwardLeft", -1, 1), ("RunBackwardRight", 1, -1), ("RunBackwardLeft", -1, -1),
    ]:
        run(name, side, forward)
    ready("ReadyRight", True)
    ready("ReadyLeft", False)
    hit("HitRight", True)
    hit("HitLeft", False)
    serve()
    celebration()
    disappointment()


if __name__ == "__main__":
    main()
