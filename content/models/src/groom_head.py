"""The groomable head: content/models/groom_head.glb.

Sits on a seated customer's head (and the reference model's), centred on the head, facing
+z in the game. It is the customer's own head (lib/bdhead.py) less the face: the customer
shows its skin, eyes and lips, and the game turns these parts into what the tools work on:
  ThickCharacterHead      the skin shell and nose (not the ears, which would catch the
                          tools); its triangles are the face the tools glide over (the
                          game draws the customer's own head instead)
  FaceMask                a sheet over the face with 0..1 UVs, painted by the mask brush
  Stubble                 the shadow of a shaved beard and of cropped hair, under the pieces
  HairPieces/Hair.NNN#ShortBeard        tufts over the scalp, from the hairline to the nape
  BeardPieces/Beard.NNN#Beard           tufts on the jaw, the chin and the sideburns
  MoustachePieces/Moustache.NN#Beard    tufts above the lip
  FoamPieces/Foam.NN#Beard              blobs of shaving foam on the cheeks and jaw
Each piece is its own small mesh, so a tool takes it away (or paints it) on its own.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import bdhead as head  # noqa: E402
import bdmodel as bd  # noqa: E402
from bdmodel import MeshBuilder  # noqa: E402

bd.reset()

skin = bd.material("GroomSkin", 0xE0AC8A, 0.7)
hair = bd.material("GroomHair", 0x4A2E1E, 0.7)
beard = bd.material("GroomBeard", 0x3A2418, 0.75)
stubble = bd.material("GroomStubble", 0x3A2A22, 0.9, alpha=0.16)
scalp = bd.material("GroomScalp", 0x2E2018, 0.9, alpha=0.7)
foam = bd.material("GroomFoam", 0xF4F6FA, 0.4)
mask = bd.material("GroomMask", 0xFFFFFF, 0.5, alpha=0.0, double_sided=True)

shell = MeshBuilder()
head.add_shell(shell, skin)
head.add_nose(shell, skin)
shell.build("ThickCharacterHead")

# The mask sheet covers the face from the brows to the chin, just off the skin and nose.
panel = MeshBuilder()


def mask_depth(x, y):
    return head.front_z(x, y) + max(0.0, head.nose_height(x, y) - 0.002) + 0.003


head._patch(panel, mask, -0.07, 0.07, -0.105, 0.055, 20, 24, mask_depth, (0.0, 0.0, 0.0), uv=True, within=0.78)
panel.build("FaceMask", cast_shadows=False)

# Stubble: the shell's faces where the beard grows, a hair's breadth out.
COLUMNS, ROWS = 48, 36
grid = []
for r in range(ROWS + 1):
    h = -1.0 + 2.0 * r / ROWS
    line = []
    for k in range(COLUMNS):
        u = 2 * math.pi * k / COLUMNS
        p, _ = head.surface_at(h, u, 0.0012)
        line.append(p)
    grid.append(line)


def region(r, k):
    return head.hair_region(-1.0 + 2.0 * (r + 0.5) / ROWS, 2 * math.pi * (k + 0.5) / COLUMNS)


# Under the hair the scalp is shaded as cropped hair, which is also what a buzz cut leaves.
shade = MeshBuilder()
shade.surface(grid, stubble, closed=True, skip=lambda r, k: region(r, k) not in ("beard", "moustache"))
shade.surface(grid, scalp, closed=True, skip=lambda r, k: region(r, k) not in ("hair", "side"))
shade.build("Stubble", cast_shadows=False)


def pieces(group, prefix, tag, mat, items, digits):
    parent = bd.marker(group, (0, 0, 0))
    for index, (path, radii, flat) in enumerate(items):
        b = MeshBuilder()
        head.add_tuft(b, mat, path, radii, flat)
        b.build("%s.%0*d#%s" % (prefix, digits, index, tag), position=head.tuft_centre(path), parent=parent,
                cast_shadows=False, with_uv=False)
    return len(items)


grown = (head.tufts(("hair", "side"), 0.0135) + head.tufts(("beard",), 0.01, seed=11)
         + head.tufts(("moustache",), 0.006, seed=13))
counts = {}
counts["hair"] = pieces("HairPieces", "Hair", "ShortBeard", hair,
                        [(p, r, f) for kind, p, r, f in grown if kind in ("hair", "side")], 3)
counts["beard"] = pieces("BeardPieces", "Beard", "Beard", beard,
                         [(p, r, f) for kind, p, r, f in grown if kind == "beard"], 3)
counts["moustache"] = pieces("MoustachePieces", "Moustache", "Beard", beard,
                             [(p, r, f) for kind, p, r, f in grown if kind == "moustache"], 2)

# Foam: round blobs over the cheeks, between the sideburns, the nose and the beard.
rng = random.Random(3)
foam_parent = bd.marker("FoamPieces", (0, 0, 0))
index = 0
foam_centres = []
for lat, u in head.fibonacci_points(5000):
    h = head._to_h(lat)
    y = head.height_of(h)
    x = abs(head.shell_point(h, u)[0])
    if not (math.cos(u) > 0.3 and -0.034 < y < -0.005 and 0.024 < x < 0.05):
        continue
    centre, n = head.surface_at(h, u, 0.004)
    if any(math.dist(centre, other) < 0.011 for other in foam_centres):
        continue
    foam_centres.append(centre)
    b = MeshBuilder()
    r = 0.0085 * rng.uniform(0.8, 1.2)
    grid = []
    side = head._norm(head._cross(n, (0.0, 1.0, 0.0)))
    up = head._cross(side, n)
    for row in range(5):
        a = -math.pi / 2 + math.pi * row / 4
        line = []
        for k in range(8):
            b_ang = 2 * math.pi * k / 8
            rr = r * math.cos(a)
            d = r * 0.6 * math.sin(a)
            line.append(tuple(centre[i] + side[i] * rr * math.cos(b_ang) + up[i] * rr * math.sin(b_ang) + n[i] * d
                              for i in range(3)))
        grid.append(line if 0 < row < 4 else [line[0]])
    b.surface(grid, foam, closed=True, center=centre)
    b.build("Foam.%02d#Beard" % index, position=centre, parent=foam_parent, cast_shadows=False,
            with_uv=False)
    index += 1
counts["foam"] = index
print("groom_head pieces:", counts)

# A tool working one group must not take the next: hair, beard and foam keep apart.
centres = {"hair": [head.tuft_centre(p) for kind, p, r, f in grown if kind in ("hair", "side")],
           "beard": [head.tuft_centre(p) for kind, p, r, f in grown if kind == "beard"], "foam": foam_centres,
           "moustache": [head.tuft_centre(p) for kind, p, r, f in grown if kind == "moustache"]}
for a, b in (("hair", "beard"), ("hair", "foam"), ("beard", "foam"), ("beard", "moustache")):
    gap, near = min((math.dist(p, q), (p, q)) for p in centres[a] for q in centres[b])
    print("groom_head gap %s-%s: %.3f m" % (a, b, gap), near)
    if gap < 0.036:
        raise SystemExit("groom_head.py: %s and %s pieces come within %.3f m" % (a, b, gap))

bd.export(bd.output_path(), export_animations=False, export_skins=False, export_morph=False)
