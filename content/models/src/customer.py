"""The rigged customer: content/models/customer.glb.

One skeleton ("Armature", about 1.75 m, facing +z in the game) moves every part, each a
skinned mesh the game shows or hides:
  Body0, Body1     two body types (CharacterValue): slot 0 skin, slot 1 clothing
  Legs0, Legs1     two leg models (LegValue): trousers and shoes
  Hair, Beard#Beard, ShortBeard#ShortBeard   on the head; grooming removes or recolours them
  Eyes             whites, pupils and lids; blend shape 0 "Blink" closes the lids
  Card#CardCashLayer, Cash#CardCashLayer      the payment in the right hand
  AimSource0, AimSource1                      empties at the neck and the head for the head aim
  ClothingSwatches one tiny face per spare clothing and hair material, so they all ship
Clips: Idle, Walk, TurnLeft, TurnRight, SitDown, SeatedIdle, StandUp, HandOverPayment.
Seated clips put the pelvis 0.45 m up, thighs forward: the root stands on the floor at
the seat's front half.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import bpy  # noqa: E402
from mathutils import Euler, Quaternion, Vector  # noqa: E402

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
pupil = bd.material("Pupil", 0x2A1E18, 0.2)
card = bd.material("Card", 0x2E6FB8, 0.3)
banknote = bd.material("Banknote", 0x7FAE6A, 0.8)

# ---------------------------------------------------------------------------------------
# Bodies: torso and arms in clothing, head, neck and hands in skin.


def body(name, width, depth, belly, shirt):
    b = MeshBuilder()
    b.slot(skin)   # slot 0: skin
    b.slot(shirt)  # slot 1: clothing
    b.bone = "Hips"
    b.box((0, 1.02, 0), (0.34 * width, 0.18, 0.22 * depth), shirt)
    b.bone = "Spine"
    b.box((0, 1.2, 0.01 + 0.02 * belly), (0.36 * width, 0.22, (0.23 + 0.06 * belly) * depth), shirt)
    b.bone = "Chest"
    b.box((0, 1.38, 0), (0.4 * width, 0.2, 0.24 * depth), shirt)
    b.box((0, 1.45, -0.005), (0.3 * width, 0.06, 0.2 * depth), shirt)
    b.bone = "Neck"
    b.box((0, 1.53, 0), (0.1, 0.12, 0.1), skin)
    b.bone = "Head"
    b.box((0, 1.69, 0.01), (0.2, 0.24, 0.22), skin)
    b.box((0, 1.66, 0.125), (0.04, 0.06, 0.04), skin)  # nose
    b.box((-0.105, 1.68, 0.0), (0.02, 0.06, 0.04), skin)  # ears
    b.box((0.105, 1.68, 0.0), (0.02, 0.06, 0.04), skin)
    for side, suffix in ((-1, "L"), (1, "R")):
        shoulder = 0.21 * width
        b.bone = "UpperArm." + suffix
        b.box((side * (shoulder + 0.01), 1.31, 0), (0.1, 0.3, 0.1), shirt)
        b.bone = "LowerArm." + suffix
        b.box((side * (shoulder + 0.025), 1.05, 0.01), (0.08, 0.26, 0.08), skin)
        b.bone = "Hand." + suffix
        b.box((side * (shoulder + 0.03), 0.87, 0.02), (0.06, 0.11, 0.08), skin)
    return b.build(name, armature=armature)


body("Body0", 1.0, 1.0, 0.0, clothing[0])
body("Body1", 1.15, 1.15, 1.0, clothing[1])


def legs(name, trouser, cuff):
    b = MeshBuilder()
    b.slot(trouser)
    b.slot(shoes)
    for side, suffix in ((-1, "L"), (1, "R")):
        x = side * 0.1
        b.bone = "UpperLeg." + suffix
        b.box((x, 0.72, 0), (0.15, 0.44, 0.16), trouser)
        b.bone = "LowerLeg." + suffix
        b.box((x, 0.3, 0), (0.12 + cuff, 0.42, 0.13 + cuff), trouser)
        b.bone = "Foot." + suffix
        b.box((x, 0.045, 0.04), (0.11, 0.09, 0.26), shoes)
    return b.build(name, armature=armature)


legs("Legs0", trousers[0], 0.0)
legs("Legs1", trousers[1], 0.015)

# Hair and beards on the head.
hair = MeshBuilder()
hair.bone = "Head"
hair.box((0, 1.82, 0.0), (0.22, 0.05, 0.24), hair_colors[0])
hair.box((0, 1.73, -0.115), (0.22, 0.18, 0.03), hair_colors[0])
hair.box((-0.11, 1.76, -0.02), (0.03, 0.12, 0.2), hair_colors[0])
hair.box((0.11, 1.76, -0.02), (0.03, 0.12, 0.2), hair_colors[0])
hair.box((0, 1.795, 0.115), (0.2, 0.05, 0.03), hair_colors[0])
hair.build("Hair", armature=armature)

beard = MeshBuilder()
beard.bone = "Head"
beard.box((0, 1.585, 0.085), (0.2, 0.07, 0.08), hair_colors[0])
beard.box((-0.095, 1.63, 0.06), (0.03, 0.1, 0.1), hair_colors[0])
beard.box((0.095, 1.63, 0.06), (0.03, 0.1, 0.1), hair_colors[0])
beard.box((0, 1.63, 0.125), (0.09, 0.025, 0.02), hair_colors[0])
beard.build("Beard#Beard", armature=armature)

stubble = MeshBuilder()
stubble.bone = "Head"
stubble.box((0, 1.6, 0.1), (0.18, 0.05, 0.04), hair_colors[1])
stubble.build("ShortBeard#ShortBeard", armature=armature)

# Eyes: whites, pupils, and lids that the Blink shape brings down over them.
eyes = MeshBuilder()
eyes.bone = "Head"
for x in (-0.05, 0.05):
    eyes.box((x, 1.7, 0.118), (0.045, 0.03, 0.01), eye_white)
    eyes.box((x, 1.698, 0.124), (0.018, 0.02, 0.004), pupil)
    eyes.box((x, 1.7175, 0.127), (0.05, 0.005, 0.006), skin)  # lid, open: a thin line above the eye
eyes_obj = eyes.build("Eyes", armature=armature)
basis = eyes_obj.shape_key_add(name="Basis", from_mix=False)
blink = eyes_obj.shape_key_add(name="Blink", from_mix=False)
for i, v in enumerate(eyes_obj.data.vertices):
    co = v.co
    # Lid vertices sit in front of everything else; their lower edge drops over the eye.
    if co.y > bd.to_blender((0, 0, 0.1235))[1] and co.z < 1.7198 and co.z > 1.7140:
        blink.data[i].co = Vector((co.x, co.y, co.z - 0.032))
    elif co.y > bd.to_blender((0, 0, 0.1235))[1] and co.z >= 1.7198:
        blink.data[i].co = Vector((co.x, co.y, co.z - 0.004))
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
SEATED = {
    "Hips": ((0, 0, 0), (0, -0.45, -0.05)),
    "Spine": (-4, 0, 0),
    "UpperLeg.L": (88, 0, 0), "UpperLeg.R": (88, 0, 0),
    "LowerLeg.L": (-88, 0, 0), "LowerLeg.R": (-88, 0, 0),
    "UpperArm.L": (25, 0, 0), "UpperArm.R": (25, 0, 0),
    "LowerArm.L": (35, 0, 0), "LowerArm.R": (35, 0, 0),
}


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
clip("Walk", [(k / 8, stride(k / 8, travel=WALK_STRIDE)) for k in range(9)], 1.0)
# Turning on the spot: the hips turn a quarter each cycle (root motion, like the walk's travel).
clip("TurnLeft", [(k / 4, stride(k / 4, swing=12.0, turn=-90.0 * k / 4, spine_turn=0.0)) for k in range(5)], 0.8)
clip("TurnRight", [(k / 4, stride(k / 4, swing=12.0, turn=90.0 * k / 4, spine_turn=0.0)) for k in range(5)], 0.8)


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

# Keep the keys as made (linear between them) instead of one sample per frame.
bd.export(bd.output_path(), export_force_sampling=False, export_morph_normal=False)
