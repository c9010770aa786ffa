#!/usr/bin/env python3
"""Writes the loader's test fixtures with exact, known values (no Blender needed).

fixture.glb: a node tree with a translated, rotated root; a two-primitive mesh (two
material slots) with a morph target; a skinned quad on a two-joint armature; one
animation clip; a 2x2 texture. malformed.glb: a GLB header that promises more than
the file holds. Run from this folder: python3 make_fixtures.py
"""
import json
import math
import struct
import zlib

blob = bytearray()
views = []
accessors = []


def add_view(data, target=None):
    while len(blob) % 4:
        blob.append(0)
    view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
    if target:
        view["target"] = target
    blob.extend(data)
    views.append(view)
    return len(views) - 1


def add_accessor(fmt, kind, component, rows, target=None, normalized=False, minmax=False):
    data = b"".join(struct.pack("<" + fmt, *(r if isinstance(r, (tuple, list)) else (r,))) for r in rows)
    accessor = {"bufferView": add_view(data, target), "componentType": component, "count": len(rows), "type": kind}
    if normalized:
        accessor["normalized"] = True
    if minmax:
        width = len(rows[0])
        accessor["min"] = [min(r[i] for r in rows) for i in range(width)]
        accessor["max"] = [max(r[i] for r in rows) for i in range(width)]
    accessors.append(accessor)
    return len(accessors) - 1


FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY, ELEMENTS = 34962, 34963


def vec3(rows):
    return add_accessor("3f", "VEC3", FLOAT, rows, ARRAY, minmax=True)


def png(width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


# Mesh 0, primitive 0: a triangle in the z = 0 plane, counter-clockwise seen from +z
# (glTF's front), normal +z. Primitive 1: the same triangle at z = 1.
tri_a = vec3([(0, 0, 0), (1, 0, 0), (0, 1, 0)])
tri_b = vec3([(0, 0, 1), (1, 0, 1), (0, 1, 1)])
tri_n = vec3([(0, 0, 1)] * 3)
tri_uv = add_accessor("2f", "VEC2", FLOAT, [(0, 0), (1, 0), (0, 1)], ARRAY)
tri_idx = add_accessor("H", "SCALAR", USHORT, [0, 1, 2], ELEMENTS)
blink_a = vec3([(0, 0, 0.5), (0, 0, 0), (0, 0, 0)])
blink_b = vec3([(0, 0, 0), (0, 0, 0), (0, 0.25, 0)])

# Mesh 1: a quad skinned to two joints; the bottom row follows joint 0, the top joint 1.
quad_p = vec3([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
quad_n = vec3([(0, 0, 1)] * 4)
quad_idx = add_accessor("I", "SCALAR", UINT, [0, 1, 2, 0, 2, 3], ELEMENTS)
quad_j = add_accessor("4B", "VEC4", UBYTE, [(0, 1, 0, 0), (0, 1, 0, 0), (1, 0, 0, 0), (1, 0, 0, 0)], ARRAY)
quad_w = add_accessor("4f", "VEC4", FLOAT, [(1, 0, 0, 0), (0.75, 0.25, 0, 0), (1, 0, 0, 0), (1, 0, 0, 0)], ARRAY)
# Inverse bind matrices (column-major): joint 0 at the origin, joint 1 one metre up and two forward.
ibm = add_accessor("16f", "MAT4", FLOAT, [
    (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
    (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, -2, 1),
])

# Animation "Wave": Spine turns about x, Hips rises and moves to +z, the triangle's blink weight goes 0 to 1.
times = add_accessor("f", "SCALAR", FLOAT, [0.0, 1.5])
accessors[times]["min"] = [0.0]
accessors[times]["max"] = [1.5]
half = math.sqrt(0.5)
spine_rot = add_accessor("4f", "VEC4", FLOAT, [(0, 0, 0, 1), (half, 0, 0, half)])
hips_pos = add_accessor("3f", "VEC3", FLOAT, [(0, 1, 2), (0, 1.5, 4)])
blink_w = add_accessor("f", "SCALAR", FLOAT, [0.0, 1.0])

image_view = add_view(png(2, 2, [[255, 0, 0, 255, 0, 255, 0, 255], [0, 0, 255, 255, 255, 255, 255, 255]]))

doc = {
    "asset": {"version": "2.0", "generator": "Barber Day test fixtures"},
    "scene": 0,
    "scenes": [{"nodes": [0, 2, 5, 6]}],
    "nodes": [
        {"name": "Root", "translation": [1, 2, 3], "rotation": [0, half, 0, half], "children": [1]},
        {"name": "Tri#Marker", "mesh": 0, "translation": [0, 0, 5], "extras": {"castShadows": 0}},
        {"name": "Armature", "children": [3]},
        {"name": "Hips", "translation": [0, 1, 2], "children": [4]},
        {"name": "Spine", "translation": [0, 0.5, 0], "extras": {"tag": "Bone"}},
        {"name": "Body", "mesh": 1, "skin": 0},
        # A matrix instead of TRS: the root's yaw (glTF +z turns to +x), a scale of 2, then a move.
        {"name": "ByMatrix", "matrix": [0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1]},
    ],
    "meshes": [
        {
            "name": "TwoSlots",
            "weights": [0.25],
            "extras": {"targetNames": ["Blink"]},
            "primitives": [
                {"attributes": {"POSITION": tri_a, "NORMAL": tri_n, "TEXCOORD_0": tri_uv}, "indices": tri_idx,
                 "material": 0, "targets": [{"POSITION": blink_a}]},
                {"attributes": {"POSITION": tri_b, "NORMAL": tri_n, "TEXCOORD_0": tri_uv}, "indices": tri_idx,
                 "material": 1, "targets": [{"POSITION": blink_b}]},
            ],
        },
        {"name": "SkinnedQuad", "primitives": [
            {"attributes": {"POSITION": quad_p, "NORMAL": quad_n, "JOINTS_0": quad_j, "WEIGHTS_0": quad_w},
             "indices": quad_idx, "material": 0}]},
    ],
    "skins": [{"name": "Armature", "joints": [3, 4], "inverseBindMatrices": ibm, "skeleton": 3}],
    "materials": [
        {"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1], "roughnessFactor": 0.25}},
        {"name": "Checker", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "roughnessFactor": 1.0},
         "emissiveFactor": [0.21404, 0.0, 1.0]},
    ],
    "textures": [{"source": 0, "sampler": 0}],
    "samplers": [{"magFilter": 9728, "minFilter": 9728, "wrapS": 33071, "wrapT": 33071}],
    "images": [{"name": "checker", "bufferView": image_view, "mimeType": "image/png"}],
    "animations": [{
        "name": "Wave",
        "samplers": [
            {"input": times, "output": spine_rot, "interpolation": "LINEAR"},
            {"input": times, "output": hips_pos, "interpolation": "LINEAR"},
            {"input": times, "output": blink_w, "interpolation": "LINEAR"},
        ],
        "channels": [
            {"sampler": 0, "target": {"node": 4, "path": "rotation"}},
            {"sampler": 1, "target": {"node": 3, "path": "translation"}},
            {"sampler": 2, "target": {"node": 1, "path": "weights"}},
        ],
    }],
    "accessors": accessors,
    "bufferViews": views,
    "buffers": [{"byteLength": 0}],
}

while len(blob) % 4:
    blob.append(0)
doc["buffers"][0]["byteLength"] = len(blob)
text = json.dumps(doc, separators=(",", ":")).encode()
while len(text) % 4:
    text += b" "
glb = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(blob))
glb += struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
with open("fixture.glb", "wb") as out:
    out.write(glb)

# A header that promises 4 kB the file does not have.
with open("malformed.glb", "wb") as out:
    out.write(struct.pack("<III", 0x46546C67, 2, 4096) + struct.pack("<II", 64, 0x4E4F534A) + b'{"asset":')
