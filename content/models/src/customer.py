"""The rigged customer: content/models/customer.glb.

One skeleton ("Armature", about 1.75 m, facing +z in the game) moves every part, each a
skinned mesh the game shows or hides:
  Body0..Body2     three builds: regular, heavier, slimmer (CharacterValue): slot 0 skin, slot 1 clothing
  Legs0, Legs1     two leg models (LegValue): trousers and shoes
  Hair, Beard#Beard, ShortBeard#ShortBeard   on the head; grooming removes or recolours them
  Eyes             the face: eyes, lids, brows, lips, nose and ears; blend shape 0 "Blink"
                   closes the lids, the next ones are the face shapes customers mix
  Card#CardCashLayer, Cash#CardCashLayer      the payment in the right hand
  AimSource0, AimSource1                      empties at the neck and the head for the head aim
  ClothingSwatches one tiny face per spare clothing and hair material, so they all ship
Clips: Idle, Walk, TurnLeft, TurnRight, SitDown, SeatedIdle, ChairIdle, StandUp,
HandOverPayment. The seated clips put the thighs on the sofa's cushion (SeatedIdle) or the
barber chair's seat (ChairIdle): the root stands on the floor at the seat's front half.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import bpy  # noqa: E402
from mathutils import Euler, Quaternion, Vector  # noqa: E402

import bdhead as hd  # noqa: E402
import bdmodel as bd  # noqa: E402
from bdmodel import MeshBuilder  # noqa: E402

bd.reset()
scene = bpy.context.scene
scene.render.fps = 30

# ---------------------------------------------------------------------------------------
# Skeleton, in game coordinates (x right, y up, z forward); arms hang at the sides.

BONES = [
    # name, parent, head, tail
    ("Hips", None, (0, 0.95, 0), (0, 1.10, 0)),
    ("Spine", "Hips", (0, 1.10, 0), (0, 1.30, 0)),
    ("Chest", "Spine", (0, 1.30, 0), (0, 1.48, 0)),
    ("Neck", "Chest", (0, 1.48, 0), (0, 1.58, 0)),
    ("Head", "Neck", (0, 1.58, 0), (0, 1.80, 0)),
    ("UpperArm.L", "Chest", (-0.21, 1.45, 0), (-0.23, 1.17, 0)),
    ("LowerArm.L", "UpperArm.L", (-0.23, 1.17, 0), (-0.24, 0.93, 0.02)),
    ("Hand.L", "LowerArm.L", (-0.24, 0.93, 0.02), (-0.24, 0.83, 0.03)),
    ("UpperArm.R", "Chest", (0.21, 1.45, 0), (0.23, 1.17, 0)),
    ("LowerArm.R", "UpperArm.R", (0.23, 1.17, 0), (0.24, 0.93, 0.02)),
    ("Hand.R", "LowerArm.R", (0.24, 0.93, 0.02), (0.24, 0.83, 0.03)),
    ("UpperLeg.L", "Hips", (-0.1, 0.93, 0), (-0.1, 0.5, 0)),
    ("LowerLeg.L", "UpperLeg.L", (-0.1, 0.5, 0), (-0.1, 0.09, 0)),
    ("Foot.L", "LowerLeg.L", (-0.1, 0.09, 0), (-0.1, 0.03, 0.14)),
    ("UpperLeg.R", "Hips", (0.1, 0.93, 0), (0.1, 0.5, 0)),
    ("LowerLeg.R", "UpperLeg.R", (0.1, 0.5, 0), (0.1, 0.09, 0)),
    ("Foot.R", "LowerLeg.R", (0.1, 0.09, 0), (0.1, 0.03, 0.14)),
]

armature_data = bpy.data.armatures.new("Armature")
armature = bpy.data.objects.new("Armature", armature_data)
scene.collection.objects.link(armature)
bpy.context.view_layer.objects.active = armature
bpy.ops.object.mode_set(mode="EDIT")
for name, parent, head, tail in BONES:
    bone = armature_data.edit_bones.new(name)
    bone.head = bd.to_blender(head)
    bone.tail = bd.to_blender(tail)
    bone.roll = 0.0
    if parent:
        bone.parent = armature_data.edit_bones[parent]
        bone.use_connect = False
bpy.ops.object.mode_set(mode="OBJECT")

# ---------------------------------------------------------------------------------------
# Materials: skin, clothing (slot 1 of each body), trousers, shoes, hair, eyes.

skin = bd.material("Skin", 0xE0AC8A, 0.7)
clothing = [
    bd.material("ShirtRed", 0xB83A3A, 0.8),
    bd.material("ShirtTeal", 0x2E7D7A, 0.8),
    bd.material("ShirtMustard", 0xD39B2A, 0.8),
    bd.material("ShirtNavy", 0x2C3E6E, 0.8),
    bd.material("ShirtCream", 0xEDE3CC, 0.8),
]
trousers = [bd.material("TrousersCharcoal", 0x3A3A40, 0.8), bd.material("TrousersDenim", 0x3D5A86, 0.8)]
shoes = bd.material("Shoes", 0x3B2618, 0.4)
hair_colors = [bd.material("HairBrown", 0x4A2E1E, 0.7), bd.material("HairBlack", 0x1E1A18, 0.6),
               bd.material("HairBlond", 0xC9A25A, 0.7), bd.material("HairGrey", 0x9A9490, 0.7)]
eye_white = bd.material("EyeWhite", 0xF4F1EA, 0.3)
pupil = bd.material("Pupil", 0x141010, 0.15)
iris = bd.material("Iris", 0x5A4030, 0.25)
brow = bd.material("Brow", 0x3A2A20, 0.8)
lips = bd.material("Lips", 0xB86E62, 0.55)
stubble_mat = bd.material("Stubble", 0x3A2A22, 0.9, alpha=0.16)
card = bd.material("Card", 0x2E6FB8, 0.3)
banknote = bd.material("Banknote", 0x7FAE6A, 0.8)

# ---------------------------------------------------------------------------------------
# Bodies: a rounded torso and arms in clothing with a collar, hem and button placket;
# neck, forearms, hands with fingers, and the head (lib/bdhead.py) in skin.

HEAD = hd.HEAD_CENTRE


def torso_rings(width, depth, belly):
    # height, half-width, front depth, back depth
    return [
        (0.9, 0.165, 0.11, 0.105),
        (1.0, 0.162, 0.112 + 0.02 * belly, 0.105),
        (1.1, 0.158, 0.115 + 0.04 * belly, 0.105),
        (1.2, 0.165, 0.118 + 0.035 * belly, 0.108),
        (1.3, 0.182, 0.12 + 0.01 * belly, 0.112),
        (1.38, 0.198, 0.118, 0.112),
        (1.44, 0.2, 0.105, 0.1),
        (1.48, 0.17, 0.085, 0.08),
        (1.505, 0.1, 0.06, 0.06),
        (1.515, 0.055, 0.045, 0.045),
    ], width, depth


def ring_points(y, hw, front, back, width, depth, n=24, exponent=2.8, lift=0.0):
    out = []
    for k in range(n):
        u = 2 * math.pi * k / n
        sn, cs = math.sin(u), math.cos(u)
        x = (hw * width + lift) * math.copysign(abs(sn) ** (2 / exponent), sn)
        z = ((front if cs > 0 else back) * depth + lift) * math.copysign(abs(cs) ** (2 / exponent), cs)
        out.append((x, y, z))
    return out


def fitted(scale, y):
    """A slimmer build's scale at height y: the waist keeps the trousers' width (the legs
    are shared), the narrowing starts above the belt."""
    return scale if scale >= 1.0 else 1.0 + (scale - 1.0) * hd.smooth(0.98, 1.25, y)


def add_torso(b, shirt, width, depth, belly):
    rings, w, d = torso_rings(width, depth, belly)
    segments = {"Hips": (0.0, 1.1), "Spine": (1.1, 1.3), "Chest": (1.3, 9.0)}
    for bone, (lo, hi) in segments.items():
        rows = [ring_points(y, hw, f, bk, fitted(w, y), fitted(d, y)) for y, hw, f, bk in rings if lo <= y <= hi]
        if bone == "Chest":
            rows.append([(0.0, 1.52, 0.0)])
        b.bone = bone
        b.surface(rows, shirt, closed=True, center=(0.0, (lo + min(hi, 1.5)) / 2, 0.0))
    # Seams: a collar round the neck, a hem at the waist, a placket of buttons down the front.
    b.bone = "Chest"
    collar = [(0.052 * math.sin(2 * math.pi * k / 16), 1.515, 0.047 * math.cos(2 * math.pi * k / 16) + 0.004)
              for k in range(17)]
    hd._tube(b, shirt, collar, [0.009] * 17, sides=6, flat=0.6, up=(0, 1, 0), closed_start=False)
    b.bone = "Hips"
    hem = ring_points(0.915, 0.165, 0.11 + 0.02 * belly * 0.2, 0.105, fitted(w, 0.915), fitted(d, 0.915), n=24, lift=0.004)
    hd._tube(b, shirt, hem + [hem[0]], [0.006] * 25, sides=5, flat=0.6, up=(0, 1, 0), closed_start=False)
    def front_z(y):
        for r in range(len(rings) - 1):
            y0, _, f0, _ = rings[r]
            y1, _, f1, _ = rings[r + 1]
            if y0 <= y <= y1:
                return (f0 + (f1 - f0) * (y - y0) / (y1 - y0)) * fitted(d, y) + 0.001
        return rings[0][2] * fitted(d, y) + 0.001

    # The placket: a flat band down the front, the buttons on it.
    for bone, lo, hi in (("Hips", 0.925, 1.1), ("Spine", 1.1, 1.3), ("Chest", 1.3, 1.46)):
        b.bone = bone
        ys = [lo + (hi - lo) * k / 4 for k in range(5)]
        hd._tube(b, shirt, [(0.0, y, front_z(y) + 0.001) for y in ys], [0.013] * 5, sides=8, flat=0.35,
                 up=(0, 0, 1), closed_start=False)
    for y in (1.0, 1.1, 1.2, 1.3, 1.4):
        b.bone = "Hips" if y < 1.1 else "Spine" if y < 1.3 else "Chest"
        zf = front_z(y) + 0.005
        hd._tube(b, shirt, [(0.0, y, zf - 0.002), (0.0, y, zf + 0.004)], [0.007, 0.0], sides=8,
                   flat=1.0, up=(0, 1, 0))


def add_arm(b, side, suffix, width, shirt, skin_mat):
    sx = side * (0.19 * width + 0.02)
    shoulder = (sx, 1.44, 0.0)
    elbow = (side * (0.215 * width + 0.02), 1.17, 0.0)
    wrist = (side * (0.225 * width + 0.02), 0.935, 0.02)
    b.bone = "UpperArm." + suffix
    path = [(sx, 1.49, 0.0), (sx, 1.477, 0.0), shoulder, tuple(a + (c - a) * 0.5 for a, c in zip(shoulder, elbow)),
            elbow]
    hd._tube(b, shirt, path, [0.0, 0.034, 0.05, 0.05, 0.046], sides=10)
    cuff = [(elbow[0], elbow[1] + 0.012, elbow[2]), (elbow[0], elbow[1] - 0.006, elbow[2])]
    hd._tube(b, shirt, cuff, [0.05, 0.049], sides=10, closed_start=False)
    b.bone = "LowerArm." + suffix
    fore = [(elbow[0], elbow[1] + 0.02, elbow[2]), elbow, tuple(a + (c - a) * 0.5 for a, c in zip(elbow, wrist)), wrist]
    hd._tube(b, skin_mat, fore, [0.0, 0.038, 0.034, 0.028], sides=10)
    add_hand(b, side, suffix, wrist, skin_mat)


def add_hand(b, side, suffix, wrist, skin_mat):
    b.bone = "Hand." + suffix
    x, y, z = wrist
    # The palm, flat across the hand (its thin side outwards), then four fingers and a thumb.
    palm = [(x, y + 0.005, z), (x, y - 0.03, z + 0.003), (x, y - 0.07, z + 0.006)]
    hd._tube(b, skin_mat, palm, [0.024, 0.03, 0.028], sides=10, flat=0.42, up=(side, 0, 0))
    for i, (dz, length) in enumerate(((-0.018, 0.05), (-0.006, 0.062), (0.006, 0.066), (0.018, 0.058))):
        root = (x, y - 0.068, z + 0.006 + dz)
        path = [root]
        for k in range(1, 4):
            t = k / 3.0
            path.append((x - side * 0.004 * t, y - 0.068 - length * (0.95 - 0.25 * t * t) * t,
                         z + 0.006 + dz + 0.018 * t * t))
        radii = [0.0075, 0.007, 0.0065, 0.0055]
        hd._tube(b, skin_mat, path + [path[-1]], radii + [0.0], sides=5)
    thumb = [(x - side * 0.006, y - 0.02, z + 0.02), (x - side * 0.012, y - 0.045, z + 0.038),
             (x - side * 0.014, y - 0.066, z + 0.046)]
    hd._tube(b, skin_mat, thumb + [thumb[-1]], [0.01, 0.009, 0.0075, 0.0], sides=6)


def body(name, width, depth, belly, shirt):
    b = MeshBuilder()
    b.slot(skin)   # slot 0: skin
    b.slot(shirt)  # slot 1: clothing
    add_torso(b, shirt, width, depth, belly)
    b.bone = "Neck"
    neck = [(0.0, 1.48, 0.008), (0.0, 1.56, 0.012), (0.0, 1.62, 0.014)]
    hd._tube(b, skin, neck, [0.052, 0.05, 0.046], sides=14, closed_start=False)
    b.bone = "Head"
    hd.add_shell(b, skin, offset=HEAD, rows=24, columns=32)
    for side, suffix in ((-1, "L"), (1, "R")):
        add_arm(b, side, suffix, width, shirt, skin)
    return b.build(name, armature=armature)


body("Body0", 1.0, 1.0, 0.0, clothing[0])
body("Body1", 1.12, 1.12, 1.0, clothing[1])   # heavier: broader, a belly under the shirt
body("Body2", 0.9, 0.9, -0.4, clothing[3])     # slimmer: narrow shoulders, a flat front


def legs(name, trouser, cuff):
    b = MeshBuilder()
    b.slot(trouser)
    b.slot(shoes)
    b.bone = "Hips"
    rows = [ring_points(y, hw, f, bk, 1.0, 1.0, lift=0.004) for y, hw, f, bk in
            ((0.8, 0.09, 0.08, 0.08), (0.86, 0.155, 0.1, 0.1), (0.93, 0.168, 0.112, 0.108), (0.985, 0.168, 0.112, 0.108))]
    b.surface(rows, trouser, closed=True, center=(0.0, 0.9, 0.0))
    belt = ring_points(0.97, 0.168, 0.112, 0.108, 1.0, 1.0, lift=0.007)
    hd._tube(b, shoes, belt + [belt[0]], [0.011] * 25, sides=4, flat=0.4, up=(0, 1, 0), closed_start=False)
    for side, suffix in ((-1, "L"), (1, "R")):
        x = side * 0.095
        b.bone = "UpperLeg." + suffix
        # The thigh reaches over the shin's open top, so no gap shows at the knee from above.
        hd._tube(b, trouser, [(x, 0.95, 0.0), (x, 0.72, 0.005), (x, 0.47, 0.005)], [0.08, 0.07, 0.061],
                   sides=12, closed_start=False)
        b.bone = "LowerLeg." + suffix
        hd._tube(b, trouser, [(x, 0.53, 0.005), (x, 0.3, -0.004), (x, 0.1, 0.0), (x, 0.075, 0.0)],
                   [0.056, 0.052, 0.05 + cuff, 0.05 + cuff], sides=12, closed_start=False)
        # Pressed creases down the front of each leg.
        b.bone = "UpperLeg." + suffix
        hd._tube(b, trouser, [(x, 0.86, 0.005 + 0.074), (x, 0.72, 0.005 + 0.069), (x, 0.48, 0.005 + 0.06)],
                 [0.006] * 3, sides=6, flat=0.35, up=(0, 0, 1), closed_start=False)
        b.bone = "LowerLeg." + suffix
        hd._tube(b, trouser, [(x, 0.47, 0.005 + 0.055), (x, 0.3, -0.004 + 0.051), (x, 0.1, 0.049 + cuff)],
                 [0.006] * 3, sides=6, flat=0.35, up=(0, 0, 1), closed_start=False)
        b.bone = "Foot." + suffix
        # A shoe: a rounded last from heel to toe, its sole on the floor.
        shoe = [(x, 0.05, -0.06), (x, 0.045, -0.045), (x, 0.042, 0.02), (x, 0.036, 0.1), (x, 0.03, 0.155),
                (x, 0.028, 0.175)]
        hd._tube(b, shoes, shoe, [0.0, 0.045, 0.05, 0.048, 0.04, 0.0], sides=12, flat=0.62, up=(0, 1, 0))
        hd._tube(b, shoes, [(x, 0.1, -0.02), (x, 0.06, -0.01)], [0.052, 0.05], sides=12, closed_start=False)
    return b.build(name, armature=armature)


legs("Legs0", trousers[0], 0.0)
legs("Legs1", trousers[1], 0.01)

# Hair and beards: the tufts of the groom head, fewer and fuller, in one mesh each.
ROWS, COLUMNS = 30, 36


def shell_grid(lift):
    grid = []
    for r in range(ROWS + 1):
        h = -1.0 + 2.0 * r / ROWS
        grid.append([hd._add(hd.surface_at(h, 2 * math.pi * k / COLUMNS, lift)[0], HEAD) for k in range(COLUMNS)])
    return grid


def outside(kinds):
    return lambda r, k: hd.hair_region(-1.0 + 2.0 * (r + 0.5) / ROWS, 2 * math.pi * (k + 0.5) / COLUMNS) not in kinds


# The hair: a close crop over the scalp, and tufts over it.
hair = MeshBuilder()
hair.bone = "Head"
hair.surface(shell_grid(0.0015), hair_colors[0], closed=True, skip=outside(("hair", "side")))
for kind, path, radii, flat in hd.tufts(("hair", "side"), 0.02, scale=1.45):
    hd.add_tuft(hair, hair_colors[0], path, radii, flat, offset=HEAD)
hair.build("Hair", armature=armature)

beard = MeshBuilder()
beard.bone = "Head"
beard.surface(shell_grid(0.0015), hair_colors[0], closed=True, skip=outside(("beard", "moustache")))
for kind, path, radii, flat in hd.tufts(("beard", "moustache"), 0.014, seed=11, scale=1.35):
    hd.add_tuft(beard, hair_colors[0], path, radii, flat, offset=HEAD)
beard.build("Beard#Beard", armature=armature)

# A day's growth: the shell's faces where the beard grows, a hair's breadth out.
stubble = MeshBuilder()
stubble.bone = "Head"
stubble.surface(shell_grid(0.0012), stubble_mat, closed=True, skip=outside(("beard", "moustache")))
stubble.build("ShortBeard#ShortBeard", armature=armature)

# The face: whites, irises and pupils, the lids (the Blink shape brings the upper ones
# down), the brows and lips, and the nose and ears in skin. One mesh, so each face shape is
# a blend shape after Blink: the game mixes them per customer (content/people.json).
FACE = dict(nose=1.0, ears=1.0, brow_arch=1.0, brow_thick=1.0, lips_width=1.0, lips_full=1.0)
FACE_SHAPES = [
    ("NoseLarge", dict(nose=1.32)),
    ("NoseSmall", dict(nose=0.8)),
    ("EarsLarge", dict(ears=1.22)),
    ("BrowsHeavy", dict(brow_arch=1.6, brow_thick=1.7)),
    ("LipsFull", dict(lips_width=1.12, lips_full=1.45)),
]


def face(params):
    """The face's mesh for `params`; the same vertices in the same order for every params."""
    b = MeshBuilder()
    b.bone = "Head"
    hd.add_eyes(b, eye_white, iris, pupil, skin, offset=HEAD)
    hd.add_brows(b, brow, arch=params["brow_arch"], thick=params["brow_thick"], offset=HEAD)
    hd.add_lips(b, lips, width=params["lips_width"], full=params["lips_full"], offset=HEAD)
    hd.add_nose(b, skin, size=params["nose"], offset=HEAD)
    hd.add_ears(b, skin, size=params["ears"], offset=HEAD)
    start = len(b.verts)
    centres = hd.add_upper_lids(b, skin, offset=HEAD)
    return b, start, len(b.verts), centres


eyes, lid_start, lid_end, centres = face(FACE)
eyes_obj = eyes.build("Eyes", armature=armature)
basis = eyes_obj.shape_key_add(name="Basis", from_mix=False)
blink = eyes_obj.shape_key_add(name="Blink", from_mix=False)
per_eye = (lid_end - lid_start) // 2
for i in range(lid_start, lid_end):
    centre = centres[(i - lid_start) // per_eye]
    co = blink.data[i].co
    game = (co.x, co.z, co.y)
    moved = hd.blink_point(game, centre)
    blink.data[i].co = Vector(bd.to_blender(moved))
for shape_name, change in FACE_SHAPES:
    variant, _, _, _ = face(dict(FACE, **change))
    if len(variant.verts) != len(eyes.verts):
        raise SystemExit("customer.py: face shape %s has %d vertices, the face %d" % (shape_name, len(variant.verts),
                                                                                    len(eyes.verts)))
    shape = eyes_obj.shape_key_add(name=shape_name, from_mix=False)
    for i, co in enumerate(variant.verts):
        shape.data[i].co = Vector(co)
eyes_obj.data.shape_keys.use_relative = True

# The payment in the right hand.
pay = MeshBuilder()
pay.bone = "Hand.R"
pay.box((0.21 * 1.0 + 0.05, 0.84, 0.08), (0.01, 0.055, 0.085), card)
pay.build("Card#CardCashLayer", armature=armature)
cash = MeshBuilder()
cash.bone = "Hand.R"
cash.box((0.21 * 1.0 + 0.05, 0.83, 0.09), (0.006, 0.07, 0.14), banknote)
cash.build("Cash#CardCashLayer", armature=armature)

# Spare materials must be used by something to be exported.
swatches = MeshBuilder()
swatches.bone = "Hips"
for i, mat in enumerate(clothing + trousers + hair_colors):
    swatches.face([(i * 0.001, 0, 0), (i * 0.001 + 0.0005, 0, 0), (i * 0.001, 0.0005, 0)], (0, 0, 1), mat)
swatches.build("ClothingSwatches", armature=armature)

# Head-aim sources: empties riding on the neck and the head.
for name, bone, at in (("AimSource0", "Neck", (0, 1.55, 0)), ("AimSource1", "Head", (0, 1.7, 0))):
    empty = bd.marker(name, at)
    world = empty.matrix_world.copy()
    empty.parent = armature
    empty.parent_type = "BONE"
    empty.parent_bone = bone
    bpy.context.view_layer.update()
    empty.matrix_world = world

# ---------------------------------------------------------------------------------------
# Clips. Poses are given per bone as rotations about the game's axes relative to the
# parent (pitch about x: positive swings a hanging limb forward; yaw about y: positive
# turns right) and converted into each bone's own frame.

rest = {b.name: b.matrix_local.to_quaternion() for b in armature_data.bones}


def world_rotation(pitch=0.0, yaw=0.0, roll=0.0):
    """Game pitch (x), yaw (y, positive turns right) and roll (z) as a Blender rotation."""
    # Blender x = game x; a forward swing of a hanging limb turns -Z towards +Y: positive about x.
    # Game yaw turns +z towards +x, which is negative about Blender's z.
    return Euler((math.radians(pitch), math.radians(roll), -math.radians(yaw)), "XYZ").to_quaternion()


def key(action_pose, frame):
    """action_pose: {bone: (pitch, yaw, roll) or ((pitch, yaw, roll), (dx, dy, dz))}."""
    for pose_bone in armature.pose.bones:
        value = action_pose.get(pose_bone.name, (0.0, 0.0, 0.0))
        offset = (0.0, 0.0, 0.0)
        if isinstance(value[0], tuple):
            value, offset = value
        r = rest[pose_bone.name]
        pose_bone.rotation_mode = "QUATERNION"
        pose_bone.rotation_quaternion = r.inverted() @ world_rotation(*value) @ r
        pose_bone.location = r.inverted() @ Vector(bd.to_blender(offset))
        pose_bone.keyframe_insert("rotation_quaternion", frame=frame)
        pose_bone.keyframe_insert("location", frame=frame)


def clip(name, keys, seconds):
    """keys: [(fraction of the clip, pose)]."""
    action = bpy.data.actions.new(name)
    armature.animation_data_create()
    armature.animation_data.action = action
    for fraction, pose in keys:
        key(pose, round(fraction * seconds * scene.render.fps))
    for curve in action.fcurves:
        for point in curve.keyframe_points:
            point.interpolation = "LINEAR"
    track = armature.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, action)
    strip.name = name
    armature.animation_data.action = None
    return action


STAND = {}


def breathe(base, amount):
    pose = dict(base)
    pose["Chest"] = (-amount, 0, 0)
    pose["Neck"] = (amount * 0.5, 0, 0)
    return pose


WALK_STRIDE = 1.1  # metres the hips travel forward in one walking cycle: the animator's root motion


def stride(phase, swing=26.0, turn=0.0, travel=0.0, spine_turn=None):
    """One walking pose; phase 0..1 over the cycle; the hips move `travel` metres forward
    over the whole cycle (root motion, which the animator takes out of the pose)."""
    s = math.sin(phase * 2 * math.pi)
    knee_l = -max(0.0, -math.sin(phase * 2 * math.pi + 0.6)) * 40.0
    knee_r = -max(0.0, math.sin(phase * 2 * math.pi + 0.6)) * 40.0
    bob = 0.025 * abs(math.cos(phase * 2 * math.pi))
    return {
        "Hips": ((0, turn, 0), (0, -bob, travel * phase)),
        "Spine": (3, -turn * 0.3 if spine_turn is None else spine_turn, 0),
        "UpperLeg.L": (swing * s, 0, 0), "UpperLeg.R": (-swing * s, 0, 0),
        "LowerLeg.L": (knee_l, 0, 0), "LowerLeg.R": (knee_r, 0, 0),
        "Foot.L": (-knee_l * 0.3, 0, 0), "Foot.R": (-knee_r * 0.3, 0, 0),
        "UpperArm.L": (-swing * 0.7 * s, 0, 0), "UpperArm.R": (swing * 0.7 * s, 0, 0),
        "LowerArm.L": (15, 0, 0), "LowerArm.R": (15, 0, 0),
    }


clip("Idle", [(0, breathe(STAND, 0)), (0.5, breathe(STAND, 2.5)), (1, breathe(STAND, 0))], 2.0)
# The walk: each foot planted on the floor while the hips pass over it (rolling from the
# heel to the ball), then swung forward to its next step. The legs are solved for where the
# feet must be (two-bone IK in the side view), so the feet neither slide nor sink.
THIGH, SHIN = 0.43, 0.41  # hip to knee, knee to ankle, as the skeleton stands
HIP_JOINT = 0.93          # the thighs' top at rest, 0.02 under the hips' pivot
ANKLE = 0.09
HEEL = (-0.06, 0.012)     # (z, y) of the shoe's heel and ball on the floor, standing
BALL = (0.11, 0.006)
STANCE = 0.62             # share of the cycle a foot is down
STRIKE_PITCH, OFF_PITCH = math.radians(14), math.radians(-24)  # toes up at the heel strike, heel up at toe-off


def rotate(v, a):
    """(z, y) turned by a (positive lifts +z towards +y, as a pitch lifts the toes)."""
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def planted_ankle(contact_z, pitch):
    """The ankle's (z, y) when the foot, pitched by `pitch`, rests on the floor with its heel
    (toes up) or ball (heel up) at contact_z plus where that point stands at rest."""
    pivot = HEEL if pitch >= 0 else BALL
    arm = rotate((-pivot[0], ANKLE - pivot[1]), pitch)
    return (contact_z + pivot[0] + arm[0], pivot[1] + arm[1])


def stance_pitch(u):
    """The foot's pitch over its stance, 0..1: down from the heel, flat, up onto the ball."""
    if u < 0.18:
        return STRIKE_PITCH * (1.0 - hd.smooth(0.0, 0.18, u))
    if u < 0.62:
        return 0.0
    return OFF_PITCH * hd.smooth(0.62, 1.0, u)


def foot_at(phase, travel):
    """The ankle (z relative to the hips, y) and the foot's pitch of a foot whose heel strikes
    at phase 0; the hips move `travel` a cycle. The stance is centred under the hips."""
    reach = travel * STANCE * 0.5  # the hips travel past the planted foot from +reach to -reach
    phase %= 1.0
    if phase < STANCE:
        u = phase / STANCE
        pitch = stance_pitch(u)
        ankle = planted_ankle(0.0, pitch)
        return (ankle[0] + reach - travel * phase - 0.02, ankle[1]), pitch
    # The swing: from where the toe left to where the heel comes down, lifted in between.
    u = (phase - STANCE) / (1.0 - STANCE)
    off, on = foot_at(STANCE - 1e-6, travel), foot_at(0.0, travel)
    k = hd.smooth(0.0, 1.0, u)
    # Along the floor from the toe-off's place to the next strike's, less the hips' travel.
    leave, land = off[0][0] + travel * STANCE, on[0][0] + travel
    z = leave + (land - leave) * k - travel * phase
    y = off[0][1] + (on[0][1] - off[0][1]) * k + 0.075 * math.sin(math.pi * u) ** 1.5
    pitch = off[1] + (on[1] - off[1]) * k + math.radians(8) * math.sin(math.pi * u)
    return (z, y), pitch


def leg_angles(hip_y, ankle, pitch):
    """Thigh, shin and foot pitches (relative to their parents) that put the ankle there."""
    dz, dy = ankle[0], ankle[1] - hip_y
    reach = min(math.hypot(dz, dy), (THIGH + SHIN) * 0.9995)
    down = math.atan2(dz, -dy)  # the hip-to-ankle line's swing forward from hanging straight down
    bend_hip = math.acos(hd.clamp((THIGH ** 2 + reach ** 2 - SHIN ** 2) / (2 * THIGH * reach), -1.0, 1.0))
    bend_ankle = math.acos(hd.clamp((SHIN ** 2 + reach ** 2 - THIGH ** 2) / (2 * SHIN * reach), -1.0, 1.0))
    thigh = down + bend_hip  # the knee goes forward
    shin = down - bend_ankle
    return math.degrees(thigh), math.degrees(shin - thigh), math.degrees(pitch - shin)


def walk(phase, travel=WALK_STRIDE):
    feet = [foot_at(phase, travel), foot_at(phase + 0.5, travel)]  # left, right
    # The hips as high as the planted legs let them, eased, and never above standing.
    hip = HIP_JOINT - 0.012
    for (z, y), _ in feet:
        hip = min(hip, y + math.sqrt(max(0.0, ((THIGH + SHIN) * 0.999) ** 2 - z * z)))
    pose = stride((phase + 0.25) % 1.0, travel=travel)  # its arms swing against the legs
    pose["Hips"] = ((0, 0, 0), (0, hip - HIP_JOINT, travel * phase))
    for suffix, ((z, y), pitch) in zip(("L", "R"), feet):
        thigh, knee, foot = leg_angles(hip, (z, y), pitch)
        pose["UpperLeg." + suffix] = (thigh, 0, 0)
        pose["LowerLeg." + suffix] = (knee, 0, 0)
        pose["Foot." + suffix] = (foot, 0, 0)
    return pose


WALK_KEYS = 30  # a key each frame at 30 fps: linear between them, the feet stay put
clip("Walk", [(k / WALK_KEYS, walk(k / WALK_KEYS)) for k in range(WALK_KEYS + 1)], 1.0)
# Turning on the spot: the hips turn a quarter each cycle (root motion, like the walk's
# travel) while the feet step round them: each foot stands where it came down as the hips
# turn over it, then lifts and swings a quarter round to stand again (left, then right).
TURN = 144.0       # degrees the hips turn in one cycle: 180 a second, the walkers' stationary turn speed
TURN_SWING = 0.4   # share of the cycle a foot is in the air
TURN_LIFT = 0.05


def turn_foot(phase):
    """A foot whose swing starts at phase 0: its yaw about the body's centre relative to the
    hips (the stance runs from +reach to -reach as the hips turn) and its lift."""
    reach = math.radians(TURN) * (1.0 - TURN_SWING) * 0.5
    phase %= 1.0
    if phase < TURN_SWING:
        u = phase / TURN_SWING
        return -reach + 2 * reach * hd.smooth(0.0, 1.0, u), TURN_LIFT * math.sin(math.pi * u)
    u = (phase - TURN_SWING) / (1.0 - TURN_SWING)
    return reach - 2 * reach * u, 0.0


def turn_pose(phase, direction):
    hip = HIP_JOINT - 0.02
    pose = {"Hips": ((0, direction * TURN * phase, 0), (0, hip - HIP_JOINT, 0.0)), "Spine": (2, 0, 0)}
    for suffix, x, start in (("L", -0.1, 0.0), ("R", 0.1, 0.5)):
        yaw, lift = turn_foot(phase - start)
        yaw *= direction
        # The ankle turned about the body's centre, from under its hip joint; the thigh
        # takes the yaw, a roll for the little sideways, the knee and ankle the rest.
        side = yaw  # game yaw: positive turns +z towards +x
        ax, az = x * math.cos(side), -x * math.sin(side)
        dx, dz = ax - x, az
        ux = dx * math.cos(side) - dz * math.sin(side)   # into the yawed leg's frame
        uz = dx * math.sin(side) + dz * math.cos(side)
        dy = ANKLE + lift - hip
        down = math.hypot(ux, dy)
        roll = math.degrees(math.atan2(-ux, -dy))
        thigh, knee, foot = leg_angles(hip, (uz, hip - down), 0.0)
        pose["UpperLeg." + suffix] = (thigh, math.degrees(side), roll)
        pose["LowerLeg." + suffix] = (knee, 0, 0)
        pose["Foot." + suffix] = (foot, 0, 0)
    swing = 6.0 * math.sin(2 * math.pi * phase)
    pose["UpperArm.L"], pose["UpperArm.R"] = (swing, 0, 0), (-swing, 0, 0)
    pose["LowerArm.L"] = pose["LowerArm.R"] = (15, 0, 0)
    return pose


TURN_KEYS = 24
TURN_SECONDS = 0.8
clip("TurnLeft", [(k / TURN_KEYS, turn_pose(k / TURN_KEYS, -1.0)) for k in range(TURN_KEYS + 1)], TURN_SECONDS)
clip("TurnRight", [(k / TURN_KEYS, turn_pose(k / TURN_KEYS, 1.0)) for k in range(TURN_KEYS + 1)], TURN_SECONDS)

# Seated: the thighs rest on the seat (their undersides a little into its cushion), the
# feet flat on what is under them; the legs are solved for both. The shop's sofa cushions
# are 0.51 m up with the floor under the feet; the barber chair's seat is 0.58 m up with
# its footrest (0.155 m) a hand's breadth forward. The root stands on the floor.
THIGH_UNDER = 0.06   # the hip joint over the seat it sits on
SEAT_BACK = -0.05    # the hips' pivot behind the root


def seated(seat_top, foot_y, foot_z):
    hip = seat_top + THIGH_UNDER
    pose = {
        "Hips": ((0, 0, 0), (0, hip - HIP_JOINT, SEAT_BACK)),
        "Spine": (-4, 0, 0),
        "UpperArm.L": (25, 0, 0), "UpperArm.R": (25, 0, 0),
        "LowerArm.L": (35, 0, 0), "LowerArm.R": (35, 0, 0),
    }
    for suffix in ("L", "R"):
        thigh, knee, foot = leg_angles(hip, (foot_z - SEAT_BACK, foot_y + ANKLE), 0.0)
        pose["UpperLeg." + suffix] = (thigh, 0, 0)
        pose["LowerLeg." + suffix] = (knee, 0, 0)
        pose["Foot." + suffix] = (foot, 0, 0)
    return pose


SOFA_SEAT, CHAIR_SEAT, FOOTREST = 0.51, 0.58, 0.155
SEATED = seated(SOFA_SEAT, 0.0, 0.4)
CHAIR_SEATED = seated(CHAIR_SEAT, FOOTREST, 0.57)


def blend(a, b, t):
    out = {}
    for bone in set(a) | set(b):
        va, vb = a.get(bone, (0, 0, 0)), b.get(bone, (0, 0, 0))
        ra, oa = (va if isinstance(va[0], tuple) else (va, (0, 0, 0)))
        rb, ob = (vb if isinstance(vb[0], tuple) else (vb, (0, 0, 0)))
        out[bone] = (tuple(x + (y - x) * t for x, y in zip(ra, rb)), tuple(x + (y - x) * t for x, y in zip(oa, ob)))
    return out


# Sitting down leans forward half-way, as people do.
LEAN = blend(STAND, SEATED, 0.5)
LEAN["Spine"] = (18, 0, 0)
clip("SitDown", [(0, blend(STAND, STAND, 0)), (0.5, LEAN), (1, blend(SEATED, SEATED, 0))], 1.2)
clip("SeatedIdle", [(0, breathe(SEATED, 0)), (0.5, breathe(SEATED, 2.0)), (1, breathe(SEATED, 0))], 2.5)
clip("ChairIdle", [(0, breathe(CHAIR_SEATED, 0)), (0.5, breathe(CHAIR_SEATED, 2.0)), (1, breathe(CHAIR_SEATED, 0))], 2.5)
clip("StandUp", [(0, blend(SEATED, SEATED, 0)), (0.5, LEAN), (1, blend(STAND, STAND, 0))], 1.2)
REACH = {"UpperArm.R": (70, 0, 0), "LowerArm.R": (25, 0, 0), "Hand.R": (-10, 0, 0), "Spine": (4, 0, 0)}
clip("HandOverPayment", [(0, STAND), (0.35, REACH), (0.7, REACH), (1, STAND)], 1.6)

# Sanity check of the pose convention: a forward swing of the right arm puts the hand in front.
armature.animation_data.action = bpy.data.actions["HandOverPayment"]
scene.frame_set(round(0.5 * 1.6 * scene.render.fps))
hand = armature.matrix_world @ armature.pose.bones["Hand.R"].head
if hand.y < 0.2:
    raise SystemExit("customer.py: the payment pose does not reach forward (hand at %s)" % (tuple(hand),))
armature.animation_data.action = None
scene.frame_set(1)

# The walk keeps its feet: a planted heel or ball stays where it came down (no sliding)
# and no part of a sole goes under the floor (no sinking).
sole = {name: [Vector(bd.to_blender((x, y, z))) for z, y in (HEEL, BALL)]
        for name, x in (("Foot.L", -0.1), ("Foot.R", 0.1))}


def feet_check(clip_name, frames):
    """The lowest sole point under its rest height and the most a planted one moved."""
    armature.animation_data.action = bpy.data.actions[clip_name]
    lowest, slide = 1.0, 0.0
    down = {}
    for frame in range(0, frames + 1):
        scene.frame_set(frame)
        for name, points in sole.items():
            bone = armature.pose.bones[name]
            to_pose = bone.matrix @ armature_data.bones[name].matrix_local.inverted()
            for i, rest_point in enumerate(points):
                at = armature.matrix_world @ to_pose @ rest_point
                lowest = min(lowest, at.z - rest_point.z)
                if at.z - rest_point.z < 0.004:  # this point bears the weight: it must stay put
                    first = down.setdefault((name, i), at.copy())
                    slide = max(slide, math.hypot(at.x - first.x, at.y - first.y))
                else:
                    down.pop((name, i), None)
    return lowest, slide


feet = {name: feet_check(name, frames) for name, frames in (("Walk", 30), ("TurnLeft", 24), ("TurnRight", 24))}
# Where the seated clips put the head's centre (the reference model, which does not follow
# the pose, is placed by the chair's) and the hips.
for clip_name in ("SeatedIdle", "ChairIdle"):
    armature.animation_data.action = bpy.data.actions[clip_name]
    scene.frame_set(0)
    bone = armature.pose.bones["Head"]
    centre = armature.matrix_world @ bone.matrix @ armature_data.bones["Head"].matrix_local.inverted() @ \
        Vector(bd.to_blender(HEAD))
    hips = armature.matrix_world @ armature.pose.bones["Hips"].head
    print("customer %s: head centre (%.3f, %.3f, %.3f), hips %.3f m up" % (clip_name, centre.x, centre.z, centre.y, hips.z))
for clip_name, (lowest, slide) in feet.items():
    print("customer %s: lowest sole point %.4f m under its rest height, planted points slide %.4f m" %
          (clip_name, -lowest, slide))
    if lowest < -0.004 or slide > 0.015:
        raise SystemExit("customer.py: the %s clip's feet sink %.3f m or slide %.3f m" % (clip_name, -lowest, slide))
armature.animation_data.action = None
scene.frame_set(1)

# Keep the keys as made (linear between them) instead of one sample per frame.
bd.export(bd.output_path(), export_force_sampling=False, export_morph_normal=False)
