"""Shared helpers for the model scripts, run inside Blender (bpy).

Scripts place everything in the game's own coordinates: x right, y up, z forward
(left-handed). Blender is right-handed with z up; the glTF exporter and the game's
loader together map Blender's (x, y, z) to the game's (x, z, y), so `to_blender`
swaps y and z and every yaw turns the other way in Blender. Colours are given as the
sRGB hex values artists pick; materials store them linear, as glTF wants.
"""
import math
import sys

import bpy
import numpy as np


def to_blender(v):
    return (v[0], v[2], v[1])


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_rgb(value):
    return ((value >> 16 & 255) / 255.0, (value >> 8 & 255) / 255.0, (value & 255) / 255.0)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def output_path():
    """The .glb path after Blender's `--`."""
    argv = sys.argv
    if "--" not in argv or argv.index("--") + 1 >= len(argv):
        raise SystemExit("usage: blender -b --factory-startup -P script.py -- out.glb")
    return argv[argv.index("--") + 1]


# ---------------------------------------------------------------------------------------
# Images and materials


def image(name, width, height, pixels):
    """`pixels`: float array (height, width, 4), sRGB, row 0 at the bottom."""
    img = bpy.data.images.new(name, width, height, alpha=True)
    img.pixels.foreach_set(np.ascontiguousarray(pixels, dtype=np.float32).ravel())
    img.pack()
    return img


def material(name, color, roughness=0.6, metallic=0.0, emission=None, emission_strength=1.0, texture=None,
             alpha=1.0, nearest=False, double_sided=False):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = not double_sided
    nodes = mat.node_tree.nodes
    bsdf = nodes.get("Principled BSDF")
    r, g, b = hex_rgb(color) if isinstance(color, int) else color
    bsdf.inputs["Base Color"].default_value = (srgb_to_linear(r), srgb_to_linear(g), srgb_to_linear(b), 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emission is not None:
        er, eg, eb = hex_rgb(emission)
        bsdf.inputs["Emission"].default_value = (srgb_to_linear(er), srgb_to_linear(eg), srgb_to_linear(eb), 1.0)
        bsdf.inputs["Emission Strength"].default_value = emission_strength
    if texture is not None:
        tex = nodes.new("ShaderNodeTexImage")
        tex.image = texture
        tex.interpolation = "Closest" if nearest else "Linear"
        mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if alpha < 1.0:
            mat.node_tree.links.new(tex.outputs["Alpha"], bsdf.inputs["Alpha"])
    if alpha < 1.0:
        if texture is None:
            bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = "BLEND"
    return mat


# ---------------------------------------------------------------------------------------
# Geometry, built in game coordinates


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _rot_y(p, yaw_degrees):
    """Turns p about +y: a positive yaw turns +z towards +x, as the game's yaw does."""
    a = math.radians(yaw_degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def _frame(normal):
    """Right and up directions on a face seen from outside, for texture u and v."""
    if abs(normal[1]) > 0.9:
        return (1.0, 0.0, 0.0), (0.0, 0.0, 1.0)
    forward = (-normal[0], -normal[1], -normal[2])
    right = _cross((0.0, 1.0, 0.0), forward)  # the game's left-handed right
    return right, (0.0, 1.0, 0.0)


class MeshBuilder:
    """Collects faces with one material slot each, then makes one Blender object."""

    def __init__(self):
        self.verts = []
        self.faces = []
        self.uvs = []
        self.face_slot = []
        self.smooth = []
        self.slots = []
        self.face_bone = []
        self.bone = None  # faces added from now on follow this bone (skinned models)

    def slot(self, mat):
        if mat not in self.slots:
            self.slots.append(mat)
        return self.slots.index(mat)

    def face(self, points, normal, mat, uv=None, uv_scale=1.0, smooth=False):
        """A convex polygon in game coordinates whose front faces along `normal`."""
        if uv is None:
            right, up = _frame(normal)
            uv = [(_dot(p, right) / uv_scale, _dot(p, up) / uv_scale) for p in points]
        b = [to_blender(p) for p in points]
        n = _cross(_sub(b[1], b[0]), _sub(b[2], b[0]))
        if _dot(n, to_blender(normal)) < 0:
            b.reverse()
            uv = list(reversed(uv))
        base = len(self.verts)
        self.verts.extend(b)
        self.faces.append(tuple(range(base, base + len(b))))
        self.uvs.append(uv)
        self.face_slot.append(self.slot(mat))
        self.smooth.append(smooth)
        self.face_bone.append(self.bone)

    def box(self, center, size, mat, yaw=0.0, uv_scale=1.0, skip=(), mats=None):
        """An axis box turned by `yaw` about its centre. `mats` may give one material per
        side ("+x", "-x", "+y", "-y", "+z", "-z"); `skip` leaves sides out."""
        hx, hy, hz = size[0] / 2.0, size[1] / 2.0, size[2] / 2.0
        sides = {
            "+x": ((1, 0, 0), [(hx, -hy, -hz), (hx, -hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
            "-x": ((-1, 0, 0), [(-hx, -hy, hz), (-hx, -hy, -hz), (-hx, hy, -hz), (-hx, hy, hz)]),
            "+y": ((0, 1, 0), [(-hx, hy, -hz), (hx, hy, -hz), (hx, hy, hz), (-hx, hy, hz)]),
            "-y": ((0, -1, 0), [(-hx, -hy, hz), (hx, -hy, hz), (hx, -hy, -hz), (-hx, -hy, -hz)]),
            "+z": ((0, 0, 1), [(hx, -hy, hz), (-hx, -hy, hz), (-hx, hy, hz), (hx, hy, hz)]),
            "-z": ((0, 0, -1), [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, hy, -hz), (-hx, hy, -hz)]),
        }
        for key, (normal, corners) in sides.items():
            if key in skip:
                continue
            world = [tuple(c + o for c, o in zip(_rot_y(p, yaw), center)) for p in corners]
            side_mat = mats.get(key, mat) if mats else mat
            # Texture coordinates from world positions, so tiles and stripes line up across boxes.
            self.face(world, _rot_y(normal, yaw), side_mat, uv_scale=uv_scale)

    def cylinder(self, bottom, radius, height, mat, segments=16, top_radius=None, caps=True, cap_mat=None,
                 uv_scale=None):
        """Along +y from `bottom`; `top_radius` makes a cone or lamp shade. With `uv_scale`
        None the side's u runs once around (0..1) and v once up, for wrapped textures."""
        top_radius = radius if top_radius is None else top_radius
        ring = []
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            ring.append((math.sin(a), math.cos(a)))
        for i in range(segments):
            (s0, c0), (s1, c1) = ring[i], ring[i + 1]
            p = [
                (bottom[0] + s0 * radius, bottom[1], bottom[2] + c0 * radius),
                (bottom[0] + s1 * radius, bottom[1], bottom[2] + c1 * radius),
                (bottom[0] + s1 * top_radius, bottom[1] + height, bottom[2] + c1 * top_radius),
                (bottom[0] + s0 * top_radius, bottom[1] + height, bottom[2] + c0 * top_radius),
            ]
            mid = (math.sin(2 * math.pi * (i + 0.5) / segments), 0.0, math.cos(2 * math.pi * (i + 0.5) / segments))
            if uv_scale is None:
                uv = [(i / segments, 0.0), ((i + 1) / segments, 0.0), ((i + 1) / segments, 1.0), (i / segments, 1.0)]
            else:
                circumference = 2 * math.pi * radius
                uv = [(i / segments * circumference / uv_scale, 0), ((i + 1) / segments * circumference / uv_scale, 0),
                      ((i + 1) / segments * circumference / uv_scale, height / uv_scale),
                      (i / segments * circumference / uv_scale, height / uv_scale)]
            if radius < 1e-6:
                p = [p[0], p[2], p[3]]
                uv = [uv[0], uv[2], uv[3]]
            elif top_radius < 1e-6:
                p = p[:3]
                uv = uv[:3]
            self.face(p, mid, mat, uv=uv, smooth=True)
        if caps:
            cm = cap_mat or mat
            if top_radius > 1e-6:
                top = [(bottom[0] + s * top_radius, bottom[1] + height, bottom[2] + c * top_radius) for s, c in ring[:-1]]
                self.face(top, (0, 1, 0), cm)
            if radius > 1e-6:
                base = [(bottom[0] + s * radius, bottom[1], bottom[2] + c * radius) for s, c in ring[:-1]]
                self.face(base, (0, -1, 0), cm)

    def surface(self, rows, mat, closed=False, center=None, uvs=None, skip=None, tube=False, outward=None):
        """A smooth sheet through rows of points (game coordinates) that share their corners,
        so it shades round. A row of one point is a pole. `closed` joins each row's last
        point to its first. Faces turn away from `center`, from their rows' middle for a
        `tube`, or along `outward`. `skip(row, column)` leaves a face out."""
        index = []
        for row in rows:
            index.append(list(range(len(self.verts), len(self.verts) + len(row))))
            self.verts.extend(to_blender(p) for p in row)
        slot = self.slot(mat)
        longest = max(len(row) for row in rows)

        def uv_of(r, k):
            if uvs is not None:
                return uvs[r][k]
            return (k / max(longest, 1), r / max(len(rows) - 1, 1))

        for r in range(len(rows) - 1):
            a, b = index[r], index[r + 1]
            n = max(len(a), len(b))
            count = n if closed else n - 1
            if tube:
                pts = rows[r] + rows[r + 1]
                mid = tuple(sum(p[i] for p in pts) / len(pts) for i in range(3))
            for k in range(count):
                if skip is not None and skip(r, k):
                    continue
                k2 = (k + 1) % n
                if len(a) == 1:
                    corners = [(r, 0), (r + 1, k), (r + 1, k2)]
                elif len(b) == 1:
                    corners = [(r, k), (r, k2), (r + 1, 0)]
                else:
                    corners = [(r, k), (r, k2), (r + 1, k2), (r + 1, k)]
                ids = [index[rr][kk] for rr, kk in corners]
                pv = [self.verts[i] for i in ids]
                nrm = _cross(_sub(pv[1], pv[0]), _sub(pv[-1], pv[0]))
                centroid = tuple(sum(p[i] for p in pv) / len(pv) for i in range(3))
                if outward is not None:
                    ref = to_blender(outward)
                else:
                    origin = to_blender(mid if tube else (center if center is not None else (0.0, 0.0, 0.0)))
                    ref = _sub(centroid, origin)
                face_uv = [uv_of(rr, kk) for rr, kk in corners]
                if _dot(nrm, ref) < 0:
                    ids.reverse()
                    face_uv.reverse()
                self.faces.append(tuple(ids))
                self.uvs.append(face_uv)
                self.face_slot.append(slot)
                self.smooth.append(True)
                self.face_bone.append(self.bone)

    def panel(self, center, width, height, facing_yaw, mat, flip_u=False):
        """A flat picture facing along `facing_yaw` (0 = +z), texture upright and unmirrored
        for someone looking at it."""
        normal = _rot_y((0.0, 0.0, 1.0), facing_yaw)
        right = _cross((0.0, 1.0, 0.0), (-normal[0], -normal[1], -normal[2]))
        hw, hh = width / 2.0, height / 2.0
        corners = [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]
        points = [tuple(center[k] + right[k] * u + (0, 1, 0)[k] * v for k in range(3)) for u, v in corners]
        uv = [(1.0 - a if flip_u else a, b) for a, b in [(0, 0), (1, 0), (1, 1), (0, 1)]]
        self.face(points, normal, mat, uv=uv)

    def build(self, name, position=(0.0, 0.0, 0.0), yaw=0.0, parent=None, cast_shadows=True, armature=None,
              with_uv=True):
        """One object holding the faces, its origin at `position`; vertices were given in
        world terms, so they are moved to be relative to it. Untextured small pieces
        leave out `with_uv`, which keeps the file small."""
        mesh = bpy.data.meshes.new(name)
        origin = to_blender(position)
        verts = [(v[0] - origin[0], v[1] - origin[1], v[2] - origin[2]) for v in self.verts]
        mesh.from_pydata(verts, [], self.faces)
        for mat in self.slots:
            mesh.materials.append(mat)
        layer = mesh.uv_layers.new(name="UVMap") if with_uv else None
        for index, poly in enumerate(mesh.polygons):
            poly.material_index = self.face_slot[index]
            poly.use_smooth = self.smooth[index]
            for k in range(poly.loop_total if layer is not None else 0):
                layer.data[poly.loop_start + k].uv = self.uvs[index][k]
        mesh.validate()
        if armature is None:
            # Smooth surfaces share corners; the exporter splits them again only where normals or UVs differ.
            import bmesh
            work = bmesh.new()
            work.from_mesh(mesh)
            bmesh.ops.remove_doubles(work, verts=work.verts, dist=1e-5)
            work.to_mesh(mesh)
            work.free()
        mesh.update()
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.location = origin
        if parent is not None:
            obj.parent = parent
            obj.location = (origin[0] - parent.location[0], origin[1] - parent.location[1], origin[2] - parent.location[2])
        if not cast_shadows:
            obj["castShadows"] = 0
        if armature is not None:
            # Rigid skinning: every vertex follows the one bone its face was made under.
            groups = {}
            for index, poly in enumerate(mesh.polygons):
                bone = self.face_bone[index]
                if bone not in groups:
                    groups[bone] = obj.vertex_groups.new(name=bone)
                groups[bone].add(list(poly.vertices), 1.0, "REPLACE")
            obj.parent = armature
            modifier = obj.modifiers.new("Armature", "ARMATURE")
            modifier.object = armature
        return obj


# ---------------------------------------------------------------------------------------
# Empties: markers and collider boxes


def marker(name, position, yaw=0.0, parent=None):
    """A place the game reads; its forward (+z in the game) turned by `yaw`."""
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_type = "ARROWS"
    obj.empty_display_size = 0.3
    bpy.context.scene.collection.objects.link(obj)
    obj.location = to_blender(position)
    obj.rotation_euler = (0.0, 0.0, -math.radians(yaw))
    if parent is not None:
        obj.parent = parent
    return obj


def box_empty(name, center, size, yaw=0.0):
    """A box the game turns into a collider or trigger: the node's scale is half its size."""
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_type = "CUBE"
    obj.empty_display_size = 1.0
    bpy.context.scene.collection.objects.link(obj)
    obj.location = to_blender(center)
    obj.rotation_euler = (0.0, 0.0, -math.radians(yaw))
    obj.scale = to_blender((size[0] / 2.0, size[1] / 2.0, size[2] / 2.0))
    return obj


def export(path, **options):
    settings = dict(filepath=path, export_format="GLB", export_extras=True, export_yup=True, export_apply=False,
                    export_cameras=False, export_lights=False, export_animations=True, export_morph=True,
                    export_skins=True, export_texcoords=True, export_normals=True)
    settings.update(options)
    bpy.ops.export_scene.gltf(**settings)


# ---------------------------------------------------------------------------------------
# A 5x7 bitmap font for posters and signs: chunky, readable, and plainly reversed in a mirror.

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "$": ["00100", "01111", "10100", "01110", "00101", "11110", "00100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "&": ["01100", "10010", "10100", "01000", "10101", "10010", "01101"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def text_width(text, dot):
    return len(text) * 6 * dot - dot


def draw_text(pixels, text, x, y_top, dot, color):
    """Writes `text` into an (h, w, 4) array whose row 0 is the bottom; (x, y_top) is the
    top-left corner in image rows counted from the top."""
    height = pixels.shape[0]
    for i, ch in enumerate(text.upper()):
        glyph = FONT.get(ch, FONT[" "])
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x0 = x + (i * 6 + col) * dot
                    top = y_top + row * dot
                    pixels[height - top - dot:height - top, x0:x0 + dot] = color


def draw_centered(pixels, text, y_top, dot, color):
    draw_text(pixels, text, (pixels.shape[1] - text_width(text, dot)) // 2, y_top, dot, color)


def rgba(value, alpha=1.0):
    r, g, b = hex_rgb(value)
    return np.array([r, g, b, alpha], dtype=np.float32)


def canvas(width, height, value, alpha=1.0):
    out = np.zeros((height, width, 4), dtype=np.float32)
    out[:, :] = rgba(value, alpha)
    return out
