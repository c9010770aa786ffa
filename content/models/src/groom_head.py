"""The groomable head: content/models/groom_head.glb.

Sits on a seated customer's head (and the reference model's), centred on the head, facing
+z in the game. The game turns its parts into what the tools work on:
  ThickCharacterHead      the skin shell; its triangles are the face the tools glide over
  FaceMask                a thin front panel with 0..1 UVs, painted by the mask brush
  HairPieces/Hair.NN#ShortBeard        hair on the crown, forehead, sides and back
  BeardPieces/Beard.NN#Beard           beard on the jaw and along its sides
  MoustachePieces/Moustache.NN#Beard   the moustache above the lip
  FoamPieces/Foam.NN#Beard             shaving foam on the cheeks, rinsed by the shower
  Eyes, Nose                           the face's features
Each piece is its own small mesh, so a tool takes it away (or paints it) on its own.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import bdmodel as bd  # noqa: E402
from bdmodel import MeshBuilder  # noqa: E402

bd.reset()

# Half sizes of the shell: 0.21 wide, 0.25 tall, 0.23 deep.
HX, HY, HZ = 0.105, 0.125, 0.115
LIFT = 0.007  # pieces stand this far off the skin

skin = bd.material("GroomSkin", 0xE6B08A, 0.7)
hair = bd.material("GroomHair", 0x4A2E1E, 0.7)
beard = bd.material("GroomBeard", 0x3A2418, 0.7)
foam = bd.material("GroomFoam", 0xF4F6FA, 0.4)
eye_white = bd.material("GroomEyeWhite", 0xF8F8F2, 0.3)
pupil = bd.material("GroomPupil", 0x2A2420, 0.3)
mask = bd.material("GroomMask", 0xFFFFFF, 0.5, alpha=0.0, double_sided=True)

shell = MeshBuilder()
shell.box((0, 0, 0), (2 * HX, 2 * HY, 2 * HZ), skin)
shell.build("ThickCharacterHead")

features = MeshBuilder()
for x in (-0.05, 0.05):
    features.box((x, 0.02, HZ + 0.003), (0.045, 0.028, 0.006), eye_white)
    features.box((x, 0.018, HZ + 0.007), (0.018, 0.02, 0.004), pupil)
features.build("Eyes")
nose = MeshBuilder()
nose.box((0, -0.012, HZ + 0.014), (0.036, 0.05, 0.028), skin)
nose.build("Nose")

# The mask panel covers the face from the brows to the chin, just off the skin.
panel = MeshBuilder()
x0, x1, y0, y1, z = -0.1, 0.1, -0.12, 0.07, HZ + 0.002
panel.face([(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], (0, 0, 1), mask,
           uv=[(0, 0), (1, 0), (1, 1), (0, 1)])
panel.build("FaceMask")


def pieces(group, prefix, tag, mat, places):
    parent = bd.marker(group, (0, 0, 0))
    for index, (center, size) in enumerate(places):
        b = MeshBuilder()
        b.box(center, size, mat)
        b.build("%s.%02d#%s" % (prefix, index, tag), position=center, parent=parent)


def columns(count, low, high):
    step = (high - low) / (count - 1)
    return [low + i * step for i in range(count)]


hair_places = []
for x in columns(6, -0.085, 0.085):  # crown
    for z in columns(6, -0.095, 0.095):
        hair_places.append(((x, HY + LIFT, z), (0.032, 0.014, 0.036)))
for x in columns(6, -0.085, 0.085):  # forehead
    for y in (0.085, 0.11):
        hair_places.append(((x, y, HZ + LIFT), (0.032, 0.024, 0.012)))
for side in (-1, 1):  # sides, above the ears
    for y in (0.06, 0.1):
        for z in columns(4, -0.085, 0.07):
            hair_places.append(((side * (HX + LIFT), y, z), (0.012, 0.036, 0.04)))
for x in columns(6, -0.085, 0.085):  # back
    for y in (0.0, 0.05, 0.1):
        hair_places.append(((x, y, -(HZ + LIFT)), (0.032, 0.046, 0.012)))
pieces("HairPieces", "Hair", "ShortBeard", hair, hair_places)

beard_places = []
for x in columns(6, -0.085, 0.085):  # jaw, below the mouth
    for y in (-0.09, -0.113):
        beard_places.append(((x, y, HZ + LIFT), (0.032, 0.024, 0.012)))
for side in (-1, 1):  # along the jaw
    for y in (-0.105, -0.075):
        for z in (-0.005, 0.04, 0.085):
            beard_places.append(((side * (HX + LIFT), y, z), (0.012, 0.036, 0.045)))
pieces("BeardPieces", "Beard", "Beard", beard, beard_places)

moustache_places = [((x, -0.045, HZ + LIFT), (0.028, 0.014, 0.012)) for x in columns(4, -0.045, 0.045)]
pieces("MoustachePieces", "Moustache", "Beard", beard, moustache_places)

foam_places = []
for side in (-1, 1):
    for x, y in ((0.085, -0.025), (0.085, 0.0), (0.06, -0.005)):
        foam_places.append(((side * x, y, HZ + LIFT + 0.002), (0.024, 0.022, 0.012)))
    for y in (-0.025, 0.005):
        for z in (0.045, 0.09):
            foam_places.append(((side * (HX + LIFT + 0.002), y, z), (0.012, 0.026, 0.04)))
pieces("FoamPieces", "Foam", "Beard", foam, foam_places)

bd.export(bd.output_path(), export_animations=False, export_skins=False, export_morph=False)
