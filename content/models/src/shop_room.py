"""The barber shop room and the street in front of it: content/models/shop_room.glb.

Game coordinates (metres): x right, y up, z into the shop. The shop's inside runs
x -5..5, z -4..4, with the floor at y 0 and the ceiling at 3.2. The front wall (z -4)
holds the shop window and the sliding door; the street lies at z < -4.

Node names the game reads (scenes/room/ShopRoom.cpp):
  markers   PlayerStart, SofaA_Point0..2, SofaB_Point0..2, SeatPlace0..1, Door,
            OutsidePoint, QueuePoint0..2, FootstepStart, Footstep0..N, MirrorPlane
  meshes    DoorPanelL, DoorPanelR (slid by the door), MirrorSurface (filled by the
            reflection), SofaA, SofaB, BarberChair0..1, Register, Counter, ...
  boxes     Col_* solid colliders, Trigger_* triggers; a "#Tag" suffix gives the tag
            (Sofa, SeatCollider, outside, cashPlayer). A box's scale is half its size.
"""
import math
import os
import sys

import bpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import numpy as np  # noqa: E402

import bdmodel as bd  # noqa: E402
from bdmodel import MeshBuilder  # noqa: E402

bd.reset()

# ---------------------------------------------------------------------------------------
# Textures (small; tiled by world metres)


def floor_tiles():
    size, tile, grout = 64, 32, 1
    px = bd.canvas(size, size, 0xE9DCC3)
    dark = bd.rgba(0x5A4037)
    for y in range(size):
        for x in range(size):
            if (x // tile + y // tile) % 2:
                px[y, x] = dark
            if x % tile < grout or y % tile < grout:
                px[y, x] = bd.rgba(0x9C8B7A)
    return bd.image("FloorTiles", size, size, px)


def wallpaper():
    w, h = 64, 8
    px = bd.canvas(w, h, 0xEBD9B4)
    for x in range(w):
        if x % 16 in (0, 1):
            px[:, x] = bd.rgba(0xD9BC8C)
        elif x % 16 == 8:
            px[:, x] = bd.rgba(0xE2CB9F)
    return bd.image("Wallpaper", w, h, px)


def wood_planks():
    w, h = 16, 64
    px = bd.canvas(w, h, 0x7A4A2C)
    for y in range(h):
        shade = 0.9 + 0.1 * math.sin(y * 0.7) + 0.05 * math.sin(y * 2.3)
        px[y, :, :3] *= shade
    px[:, 0] = bd.rgba(0x4E2E1A)
    return bd.image("WoodPlanks", w, h, px)


def pavement():
    size = 32
    px = bd.canvas(size, size, 0xB9B2A6)
    rng = np.random.default_rng(7)
    px[:, :, :3] *= (0.94 + 0.06 * rng.random((size, size)))[:, :, None]
    px[0, :] = bd.rgba(0x8A847A)
    px[:, 0] = bd.rgba(0x8A847A)
    return bd.image("Pavement", size, size, px)


def asphalt():
    size = 32
    px = bd.canvas(size, size, 0x3E3E42)
    rng = np.random.default_rng(3)
    px[:, :, :3] *= (0.85 + 0.15 * rng.random((size, size)))[:, :, None]
    return bd.image("Asphalt", size, size, px)


def bricks():
    w, h = 32, 32
    px = bd.canvas(w, h, 0xB0583F)
    rng = np.random.default_rng(11)
    for row in range(4):
        for col in range(3):
            shade = 0.85 + 0.2 * rng.random()
            x0 = (col * 11 + (row % 2) * 5) % w
            for x in range(x0, x0 + 11):
                px[row * 8:row * 8 + 8, x % w, :3] *= shade
    for y in range(h):
        if y % 8 == 0:
            px[y, :] = bd.rgba(0xD8CDBD)
    for row in range(4):
        for col in range(3):
            x = (col * 11 + (row % 2) * 5) % w
            px[row * 8:row * 8 + 8, x] = bd.rgba(0xD8CDBD)
    return bd.image("Bricks", w, h, px)


def barber_stripes():
    w, h = 32, 64
    px = bd.canvas(w, h, 0xF6F1E8)
    for y in range(h):
        for x in range(w):
            band = ((x + y) // 8) % 4
            if band == 1:
                px[y, x] = bd.rgba(0xC8202A)
            elif band == 3:
                px[y, x] = bd.rgba(0x1F4E9C)
    return bd.image("BarberStripes", w, h, px)


def awning():
    w, h = 32, 4
    px = bd.canvas(w, h, 0xF3EAD8)
    px[:, 0:8] = bd.rgba(0x2E6B5B)
    px[:, 16:24] = bd.rgba(0x2E6B5B)
    return bd.image("Awning", w, h, px)


def poster_shop():
    w, h = 128, 176
    px = bd.canvas(w, h, 0xF1E4C8)
    px[h - 8:h - 4, 6:w - 6] = bd.rgba(0x9C2A2A)
    px[4:8, 6:w - 6] = bd.rgba(0x9C2A2A)
    bd.draw_centered(px, "BARBER", 18, 3, bd.rgba(0x9C2A2A))
    bd.draw_centered(px, "SHOP", 48, 4, bd.rgba(0x1F3E6B))
    # A little pole in the middle.
    for y in range(84, 132):
        for x in range(56, 72):
            band = ((x + y) // 5) % 3
            px[h - 1 - y, x] = bd.rgba([0xF6F1E8, 0xC8202A, 0x1F4E9C][band])
    bd.draw_centered(px, "EST. 1962", 146, 2, bd.rgba(0x5A3A22))
    return bd.image("PosterShop", w, h, px)


def poster_prices():
    w, h = 136, 176
    px = bd.canvas(w, h, 0x1F3E3A)
    px[3:h - 3, 3:5] = bd.rgba(0xD9B45A)
    px[3:h - 3, w - 5:w - 3] = bd.rgba(0xD9B45A)
    px[3:5, 3:w - 3] = bd.rgba(0xD9B45A)
    px[h - 5:h - 3, 3:w - 3] = bd.rgba(0xD9B45A)
    bd.draw_centered(px, "PRICES", 12, 3, bd.rgba(0xD9B45A))
    lines = [("CUT", "$12"), ("SHAVE", "$8"), ("BEARD", "$10"), ("COLOUR", "$15"), ("MASK", "$9")]
    for i, (item, price) in enumerate(lines):
        y = 46 + i * 24
        bd.draw_text(px, item, 8, y, 2, bd.rgba(0xF1E4C8))
        bd.draw_text(px, price, w - 8 - bd.text_width(price, 2), y, 2, bd.rgba(0xE2B64A))
    return bd.image("PosterPrices", w, h, px)


def window_lettering():
    """Gold letters on the shop window, readable from the street (reversed inside)."""
    w, h = 256, 48
    px = bd.canvas(w, h, 0xBFD8E0, 0.0)
    bd.draw_centered(px, "BARBER DAY", 6, 4, bd.rgba(0xE2B64A, 1.0))
    bd.draw_centered(px, "HAIRCUTS  SHAVES", 38, 1, bd.rgba(0xF4EEDC, 1.0))
    return bd.image("WindowLettering", w, h, px)


def sign_board():
    w, h = 192, 32
    px = bd.canvas(w, h, 0x1E4A40)
    px[0:2, :] = bd.rgba(0xD9B45A)
    px[h - 2:h, :] = bd.rgba(0xD9B45A)
    bd.draw_centered(px, "BARBER DAY", 6, 3, bd.rgba(0xF1D98A))
    return bd.image("SignBoard", w, h, px)


def open_sign():
    w, h = 64, 24
    px = bd.canvas(w, h, 0x2A0C0C)
    bd.draw_centered(px, "OPEN", 5, 3, bd.rgba(0xFF5A4A))
    return bd.image("OpenSign", w, h, px)


def mirror_sheen():
    """A soft gradient with two diagonal streaks, so the glass reads as a mirror before any reflection fills it."""
    w, h = 64, 32
    px = np.zeros((h, w, 4), dtype=np.float32)
    for y in range(h):
        for x in range(w):
            t = y / (h - 1)
            base = 0.78 + 0.12 * t
            d = (x - y * 1.6) % w
            streak = 0.1 if 10 <= d < 16 else (0.06 if 22 <= d < 25 else 0.0)
            v = min(1.0, base + streak)
            px[y, x] = (v * 0.92, v * 0.97, v, 1.0)
    return bd.image("MirrorSheen", w, h, px)


def rug():
    w, h = 64, 96
    px = bd.canvas(w, h, 0x8E2F2A)
    border = bd.rgba(0xD9A441)
    inner = bd.rgba(0x2E4F5C)
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < 3:
                px[y, x] = inner
            elif edge < 5:
                px[y, x] = border
            elif edge > 9:
                # A lozenge in the middle and a diamond lattice around it.
                cx, cy = abs(x - w / 2) / (w / 2 - 10), abs(y - h / 2) / (h / 2 - 10)
                if cx + cy < 0.55:
                    px[y, x] = border if cx + cy > 0.45 else inner
                elif (x + y) % 12 == 0 or (x - y) % 12 == 0:
                    px[y, x] = bd.rgba(0xB2553F)
    return bd.image("Rug", w, h, px)


def footprint():
    w, h = 16, 32
    px = bd.canvas(w, h, 0x000000, 0.0)
    for y in range(h):
        for x in range(w):
            dx, dy = (x - 7.5) / 6.5, (y - 20) / 10.0
            heel = ((x - 7.5) / 5.0) ** 2 + ((y - 6) / 5.0) ** 2
            if dx * dx + dy * dy < 1.0 or heel < 1.0:
                px[y, x] = bd.rgba(0x5B4636, 0.55)
    return bd.image("Footprint", w, h, px)


# ---------------------------------------------------------------------------------------
# Materials

M = {}
M["tiles"] = bd.material("FloorTiles", 0xFFFFFF, 0.35, texture=floor_tiles(), nearest=True)
M["wallpaper"] = bd.material("Wallpaper", 0xFFFFFF, 0.85, texture=wallpaper())
M["wainscot"] = bd.material("Wainscot", 0x7A2E2A, 0.55)
M["walnut"] = bd.material("Walnut", 0x6A3F24, 0.45)
M["planks"] = bd.material("WoodPlanks", 0xFFFFFF, 0.6, texture=wood_planks())
M["trim"] = bd.material("Trim", 0x4E2E1A, 0.5)
# Nothing lights a ceiling from below but the lamps: a little glow stands in for their bounce.
M["ceiling"] = bd.material("Ceiling", 0xF2E8D6, 0.9, emission=0x6E6256)
M["beam"] = bd.material("CeilingBeam", 0x8A5A36, 0.7, emission=0x3A2A1E)
M["brass"] = bd.material("Brass", 0xD1A54A, 0.3, metallic=0.8)
M["chrome"] = bd.material("Chrome", 0xD4D8DE, 0.15, metallic=0.9)
M["leather"] = bd.material("RedLeather", 0xA8262B, 0.4)
M["teal"] = bd.material("TealVelvet", 0x2E6F73, 0.8)
M["teal_dark"] = bd.material("TealPiping", 0x1F4F52, 0.8)
M["marble"] = bd.material("Marble", 0xF0ECE4, 0.25)
M["black"] = bd.material("BlackEnamel", 0x1E1B1B, 0.35)
M["gold"] = bd.material("GildedFrame", 0xC99A3C, 0.3, metallic=0.7)
M["mirror"] = bd.material("MirrorGlass", 0xD6E0E6, 0.05, metallic=1.0, texture=mirror_sheen(), emission=0x222A2E)
M["rug"] = bd.material("Rug", 0xFFFFFF, 0.95, texture=rug())
M["glass"] = bd.material("WindowGlass", 0xBFD8E0, 0.05, alpha=0.18)
M["lettering"] = bd.material("WindowLettering", 0xFFFFFF, 0.1, texture=window_lettering(), alpha=0.5,
                              double_sided=True)
M["bulb"] = bd.material("WarmBulb", 0xFFE7B0, 0.5, emission=0xFFD98A, emission_strength=1.0)
M["shade"] = bd.material("LampShade", 0x2E5E4E, 0.5)
M["shade_in"] = bd.material("LampShadeInside", 0xFFF1D0, 0.5, emission=0xFFD98A, emission_strength=0.6)
M["poster_shop"] = bd.material("PosterShop", 0xFFFFFF, 0.8, texture=poster_shop())
M["poster_prices"] = bd.material("PosterPrices", 0xFFFFFF, 0.8, texture=poster_prices())
M["sign"] = bd.material("SignBoard", 0xFFFFFF, 0.6, texture=sign_board())
M["open"] = bd.material("OpenSign", 0xFFFFFF, 0.5, texture=open_sign(), emission=0xFF6A5A, emission_strength=0.8)
M["shopfront"] = bd.material("ShopFront", 0x1E4A40, 0.5)
M["stucco"] = bd.material("Stucco", 0xE8D8BC, 0.9)
M["bricks"] = bd.material("Bricks", 0xFFFFFF, 0.9, texture=bricks())
M["pavement"] = bd.material("Pavement", 0xFFFFFF, 0.9, texture=pavement())
M["kerb"] = bd.material("Kerb", 0xA9A49B, 0.9)
M["asphalt"] = bd.material("Asphalt", 0xFFFFFF, 0.95, texture=asphalt())
M["paint"] = bd.material("RoadPaint", 0xF2EFE6, 0.8)
M["dark_glass"] = bd.material("DarkGlass", 0x2B3A4A, 0.1, metallic=0.3)
M["cream"] = bd.material("CreamFrame", 0xF1E8D6, 0.6)
M["stripes"] = bd.material("BarberStripes", 0xFFFFFF, 0.3, texture=barber_stripes())
M["awning"] = bd.material("Awning", 0xFFFFFF, 0.8, texture=awning(), double_sided=True)
M["iron"] = bd.material("Iron", 0x2C2F33, 0.5, metallic=0.6)
M["terracotta"] = bd.material("Terracotta", 0xB8613C, 0.8)
M["leaf"] = bd.material("Leaf", 0x3F7A3A, 0.7)
M["leaf_dark"] = bd.material("LeafDark", 0x2C5A2C, 0.7)
M["towel"] = bd.material("Towel", 0xF4F1EA, 0.9)
M["towel_red"] = bd.material("TowelRed", 0xB8343A, 0.9)
M["screen"] = bd.material("RegisterScreen", 0x1E3A2E, 0.2, emission=0x6CE08A, emission_strength=0.5)
M["paper"] = bd.material("Magazine", 0xE9DFC9, 0.8)
M["footprint"] = bd.material("Footprint", 0xFFFFFF, 0.9, texture=footprint(), alpha=0.5)
BOTTLES = [bd.material("BottleAmber", 0xC7782A, 0.15), bd.material("BottleGreen", 0x3F8A55, 0.15),
           bd.material("BottleBlue", 0x3E6FB8, 0.15), bd.material("BottleRose", 0xC2566E, 0.15),
           bd.material("BottleClear", 0xD8E6E2, 0.1)]
M["cap"] = bd.material("BottleCap", 0x2A2626, 0.4)

# ---------------------------------------------------------------------------------------
# The room shell

X0, X1, Z0, Z1, H = -5.0, 5.0, -4.0, 4.0, 3.2
T = 0.2  # wall thickness
WIN_X0, WIN_X1, WIN_Y0, WIN_Y1 = -4.4, 1.4, 0.7, 2.7
DOOR_X0, DOOR_X1, DOOR_H = 2.1, 3.9, 2.4
DOOR_X = (DOOR_X0 + DOOR_X1) / 2

shell = MeshBuilder()
shell.box((0, -0.1, 0), (X1 - X0, 0.2, Z1 - Z0), M["tiles"], uv_scale=1.0, skip=("-y", "+x", "-x", "+z"))
# Side and back walls: wallpaper inside.
shell.box((X0 - T / 2, H / 2, 0), (T, H, Z1 - Z0 + 2 * T), M["wallpaper"], uv_scale=1.0, skip=("-x", "+y", "-y"))
shell.box((X1 + T / 2, H / 2, 0), (T, H, Z1 - Z0 + 2 * T), M["wallpaper"], uv_scale=1.0, skip=("+x", "+y", "-y"))
shell.box((0, H / 2, Z1 + T / 2), (X1 - X0, H, T), M["wallpaper"], uv_scale=1.0, skip=("+z", "+y", "-y", "+x", "-x"))
# The front wall around the window and the door; its street side is painted shop-front green.
front = {"-z": M["shopfront"]}
fz = Z0 - T / 2


def front_piece(x0, x1, y0, y1):
    shell.box(((x0 + x1) / 2, (y0 + y1) / 2, fz), (x1 - x0, y1 - y0, T), M["wallpaper"], mats=front)


front_piece(X0, WIN_X0, 0, H)
front_piece(WIN_X0, WIN_X1, 0, WIN_Y0)
front_piece(WIN_X0, WIN_X1, WIN_Y1, H)
front_piece(WIN_X1, DOOR_X0, 0, H)
front_piece(DOOR_X0, DOOR_X1, DOOR_H, H)
front_piece(DOOR_X1, X1, 0, H)
# Wainscot panels, chair rail and skirting along the inside walls.
for (cx, cz, sx, sz) in [(X0 + 0.02, 0, 0.04, Z1 - Z0), (X1 - 0.02, 0, 0.04, Z1 - Z0), (0, Z1 - 0.02, X1 - X0, 0.04)]:
    shell.box((cx, 0.5, cz), (sx, 1.0, sz), M["wainscot"], skip=("-y",))
    shell.box((cx, 1.02, cz), (sx + 0.04 if sx < 1 else sx, 0.06, sz + 0.04 if sz < 1 else sz), M["trim"])
    shell.box((cx, 0.06, cz), (sx + 0.02 if sx < 1 else sx, 0.12, sz + 0.02 if sz < 1 else sz), M["trim"])
for (x0, x1) in [(X0, WIN_X0), (WIN_X1, DOOR_X0), (DOOR_X1, X1)]:
    shell.box(((x0 + x1) / 2, 0.5, Z0 + 0.02), (x1 - x0, 1.0, 0.04), M["wainscot"], skip=("-y", "-z"))
    shell.box(((x0 + x1) / 2, 0.06, Z0 + 0.03), (x1 - x0, 0.12, 0.06), M["trim"])
# Wainscot vertical battens for a panelled look.
for z in np.arange(Z0 + 0.5, Z1, 0.8):
    shell.box((X0 + 0.045, 0.55, z), (0.03, 0.8, 0.05), M["trim"], skip=("-x", "-y", "+y"))
    shell.box((X1 - 0.045, 0.55, z), (0.03, 0.8, 0.05), M["trim"], skip=("+x", "-y", "+y"))
for x in np.arange(X0 + 0.5, X1, 0.8):
    shell.box((x, 0.55, Z1 - 0.045), (0.05, 0.8, 0.03), M["trim"], skip=("+z", "-y", "+y"))
# Crown moulding.
shell.box((X0 + 0.05, H - 0.06, 0), (0.1, 0.12, Z1 - Z0), M["trim"])
shell.box((X1 - 0.05, H - 0.06, 0), (0.1, 0.12, Z1 - Z0), M["trim"])
shell.box((0, H - 0.06, Z1 - 0.05), (X1 - X0, 0.12, 0.1), M["trim"])
shell.box((0, H - 0.06, Z0 + 0.05), (X1 - X0, 0.12, 0.1), M["trim"])

ceiling = MeshBuilder()
ceiling.box((0, H + 0.05, 0), (X1 - X0 + 2 * T, 0.1, Z1 - Z0 + 2 * T), M["ceiling"])
for x in (-2.5, 0.0, 2.5):
    ceiling.box((x, H - 0.08, 0), (0.22, 0.16, Z1 - Z0), M["beam"])
ceiling.build("Ceiling", cast_shadows=False)

# The shop window: frame, mullions, glass with lettering, an OPEN sign.
window = shell
wz = Z0 - T / 2
window.box(((WIN_X0 + WIN_X1) / 2, WIN_Y0 - 0.04, wz + 0.02), (WIN_X1 - WIN_X0 + 0.1, 0.08, T + 0.1), M["walnut"])
window.box(((WIN_X0 + WIN_X1) / 2, WIN_Y1 + 0.03, wz), (WIN_X1 - WIN_X0 + 0.1, 0.06, T + 0.04), M["walnut"])
for x in (WIN_X0, WIN_X1, (WIN_X0 + WIN_X1) / 2):
    window.box((x, (WIN_Y0 + WIN_Y1) / 2, wz), (0.08, WIN_Y1 - WIN_Y0, T + 0.04), M["walnut"])
window.box(((WIN_X0 + WIN_X1) / 2, WIN_Y0 + 0.55, wz), (WIN_X1 - WIN_X0, 0.04, 0.06), M["walnut"])
glass = MeshBuilder()
glass.box(((WIN_X0 + WIN_X1) / 2, (WIN_Y0 + WIN_Y1) / 2, wz), (WIN_X1 - WIN_X0, WIN_Y1 - WIN_Y0, 0.01), M["glass"])
glass.build("ShopWindowGlass", cast_shadows=False)
letters = MeshBuilder()
letters.panel(((WIN_X0 + WIN_X1) / 2, 1.95, wz - 0.012), 3.6, 0.675, 180.0, M["lettering"])
letters.build("WindowLettering", cast_shadows=False)
open_board = MeshBuilder()
open_board.box((0.6, 1.15, Z0 + 0.06), (0.5, 0.2, 0.02), M["open"], mats={"+z": M["open"], "-z": M["open"]})
open_board.build("OpenSign", cast_shadows=False)
# The door frame and its threshold.
door_frame = shell
door_frame.box((DOOR_X0 - 0.04, DOOR_H / 2, wz), (0.08, DOOR_H, T + 0.06), M["walnut"])
door_frame.box((DOOR_X1 + 0.04, DOOR_H / 2, wz), (0.08, DOOR_H, T + 0.06), M["walnut"])
door_frame.box((DOOR_X, DOOR_H + 0.04, wz), (DOOR_X1 - DOOR_X0 + 0.16, 0.08, T + 0.06), M["walnut"])
door_frame.box((DOOR_X, 0.01, wz), (DOOR_X1 - DOOR_X0, 0.02, T + 0.1), M["brass"])
shell.build("RoomShell")

# The two sliding door panels, each its own node about its centre.
PANEL_W = (DOOR_X1 - DOOR_X0) / 2 + 0.02
for name, cx in (("DoorPanelL", DOOR_X0 + PANEL_W / 2 - 0.01), ("DoorPanelR", DOOR_X1 - PANEL_W / 2 + 0.01)):
    panel = MeshBuilder()
    cz = Z0 + 0.06
    ph = DOOR_H - 0.04
    panel.box((cx, ph / 2, cz), (PANEL_W, 0.12, 0.05), M["walnut"])
    panel.box((cx, 0.36, cz), (PANEL_W, 0.12, 0.05), M["walnut"])
    panel.box((cx, ph - 0.06, cz), (PANEL_W, 0.12, 0.05), M["walnut"])
    panel.box((cx - PANEL_W / 2 + 0.05, ph / 2, cz), (0.1, ph, 0.05), M["walnut"])
    panel.box((cx + PANEL_W / 2 - 0.05, ph / 2, cz), (0.1, ph, 0.05), M["walnut"])
    panel.box((cx, 0.15, cz), (PANEL_W - 0.2, 0.3, 0.04), M["walnut"])
    handle_x = cx + (PANEL_W / 2 - 0.16) * (1 if name == "DoorPanelL" else -1)
    panel.box((handle_x, 1.05, cz + 0.05), (0.03, 0.4, 0.03), M["brass"])
    panel.box((handle_x, 1.05, cz - 0.05), (0.03, 0.4, 0.03), M["brass"])
    panel.box((cx, (0.42 + ph - 0.12) / 2 + 0.0, cz), (PANEL_W - 0.2, ph - 0.54, 0.01), M["glass"])
    panel.build(name, position=(cx, 0, cz))

# ---------------------------------------------------------------------------------------
# Barber stations: a long counter under one wall mirror, two chairs facing it.

station = MeshBuilder()
station.box((-1.0, 0.42, Z1 - 0.3), (5.6, 0.84, 0.56), M["walnut"])
station.box((-1.0, 0.87, Z1 - 0.3), (5.7, 0.06, 0.62), M["marble"])
for x in np.arange(-3.5, 1.6, 1.4):
    station.box((x, 0.45, Z1 - 0.585), (1.2, 0.6, 0.02), M["trim"])
    station.box((x, 0.62, Z1 - 0.6), (0.16, 0.03, 0.03), M["brass"])
# Tools on the counter: a jar of combs, clippers, a spray bottle.
for x in (-3.2, -0.2):
    station.cylinder((x, 0.9, Z1 - 0.3), 0.07, 0.22, M["glass"], segments=12)
    station.cylinder((x, 0.9, Z1 - 0.3), 0.065, 0.12, BOTTLES[2], segments=12)
    station.box((x + 0.4, 0.93, Z1 - 0.3), (0.08, 0.06, 0.2), M["black"])
    station.cylinder((x + 0.8, 0.9, Z1 - 0.25), 0.04, 0.2, BOTTLES[0], segments=10)
    station.cylinder((x + 0.8, 1.1, Z1 - 0.25), 0.015, 0.05, M["cap"], segments=8)
station.build("StationCounter")

frame = MeshBuilder()
MX0, MX1, MY0, MY1 = -3.7, 1.7, 1.15, 2.55
fzm = Z1 - 0.04
frame.box(((MX0 + MX1) / 2, MY0 - 0.06, fzm), (MX1 - MX0 + 0.24, 0.12, 0.08), M["gold"])
frame.box(((MX0 + MX1) / 2, MY1 + 0.06, fzm), (MX1 - MX0 + 0.24, 0.12, 0.08), M["gold"])
frame.box((MX0 - 0.06, (MY0 + MY1) / 2, fzm), (0.12, MY1 - MY0, 0.08), M["gold"])
frame.box((MX1 + 0.06, (MY0 + MY1) / 2, fzm), (0.12, MY1 - MY0, 0.08), M["gold"])
frame.box(((MX0 + MX1) / 2, MY1 + 0.16, fzm), (0.6, 0.1, 0.06), M["gold"])
frame.build("MirrorFrame")
mirror = MeshBuilder()
mirror.panel(((MX0 + MX1) / 2, (MY0 + MY1) / 2, Z1 - 0.05), MX1 - MX0, MY1 - MY0, 180.0, M["mirror"])
mirror.build("MirrorSurface", position=((MX0 + MX1) / 2, (MY0 + MY1) / 2, Z1 - 0.05))
bd.marker("MirrorPlane", ((MX0 + MX1) / 2, (MY0 + MY1) / 2, Z1 - 0.05), yaw=180.0)
# Wall lamps beside the mirror.
sconces = MeshBuilder()
for x in (MX0 - 0.45, MX1 + 0.45, (MX0 + MX1) / 2):
    y = 2.0 if x != (MX0 + MX1) / 2 else 2.85
    sconces.box((x, y, Z1 - 0.03), (0.12, 0.2, 0.04), M["brass"])
    sconces.box((x, y + 0.02, Z1 - 0.12), (0.03, 0.03, 0.16), M["brass"])
    sconces.cylinder((x, y - 0.05, Z1 - 0.22), 0.09, 0.16, M["shade_in"], segments=12, top_radius=0.06)
sconces.build("WallLamps")

CHAIRS = [(-2.6, 2.75), (0.6, 2.75)]
for i, (cx, cz) in enumerate(CHAIRS):
    chair = MeshBuilder()
    chair.cylinder((cx, 0, cz), 0.32, 0.05, M["chrome"], segments=20)
    chair.cylinder((cx, 0.05, cz), 0.08, 0.36, M["chrome"], segments=12)
    chair.cylinder((cx, 0.36, cz), 0.22, 0.06, M["chrome"], segments=16)
    chair.box((cx, 0.5, cz), (0.62, 0.16, 0.6), M["leather"])
    chair.box((cx, 0.95, cz - 0.3), (0.62, 0.78, 0.12), M["leather"])
    chair.box((cx, 1.44, cz - 0.32), (0.34, 0.16, 0.1), M["leather"])
    chair.box((cx, 1.33, cz - 0.32), (0.04, 0.1, 0.04), M["chrome"])
    for side in (-1, 1):
        chair.box((cx + side * 0.36, 0.74, cz + 0.02), (0.1, 0.07, 0.56), M["leather"])
        chair.box((cx + side * 0.36, 0.62, cz + 0.24), (0.04, 0.18, 0.04), M["chrome"])
        chair.box((cx + side * 0.36, 0.62, cz - 0.2), (0.04, 0.18, 0.04), M["chrome"])
    chair.box((cx, 0.28, cz + 0.42), (0.04, 0.3, 0.04), M["chrome"])
    chair.box((cx, 0.14, cz + 0.48), (0.44, 0.03, 0.18), M["chrome"])
    chair.build("BarberChair%d" % i, position=(cx, 0, cz))
    bd.marker("SeatPlace%d" % i, (cx, 0, cz - 0.75), yaw=0.0)
    bd.box_empty("Trigger_SeatCollider%d#SeatCollider" % i, (cx, 1.0, cz - 0.2), (1.2, 2.0, 1.6))
    bd.box_empty("Col_BarberChair%d" % i, (cx, 0.5, cz), (0.8, 1.0, 0.75))

# Pendant lamps over the chairs, the sofas and the counter.
lamps = MeshBuilder()
for (x, z) in [(-2.6, 2.3), (0.6, 2.3), (-3.6, -0.8), (3.6, 0.6)]:
    lamps.cylinder((x, 2.45, z), 0.008, H - 2.45 - 0.1, M["black"], segments=6, caps=False)
    lamps.cylinder((x, 2.2, z), 0.26, 0.26, M["shade"], segments=12, top_radius=0.08, caps=False)
    lamps.cylinder((x, 2.205, z), 0.25, 0.245, M["shade_in"], segments=12, top_radius=0.075, caps=False)
    lamps.cylinder((x, 2.25, z), 0.07, 0.1, M["bulb"], segments=10, top_radius=0.05)
    lamps.cylinder((x, H - 0.12, z), 0.06, 0.02, M["brass"], segments=10)
# Inside faces of the shades look down and in: flip them by building them reversed.
lamps.build("PendantLamps", cast_shadows=False)

# ---------------------------------------------------------------------------------------
# Waiting sofas along the left wall, facing into the shop (+x).

SOFAS = {"SofaA": -2.2, "SofaB": 0.6}
for name, zc in SOFAS.items():
    sofa = MeshBuilder()
    L = 2.1
    sx = X0 + 0.45
    sofa.box((sx, 0.25, zc), (0.8, 0.26, L), M["teal_dark"])
    for k in range(3):
        sofa.box((sx + 0.05, 0.44, zc + (k - 1) * (L - 0.3) / 3), (0.7, 0.14, (L - 0.3) / 3 - 0.03), M["teal"])
        sofa.box((X0 + 0.16, 0.78, zc + (k - 1) * (L - 0.3) / 3), (0.16, 0.5, (L - 0.3) / 3 - 0.03), M["teal"])
    sofa.box((X0 + 0.1, 0.62, zc), (0.16, 0.9, L), M["teal_dark"])
    for side in (-1, 1):
        sofa.box((sx, 0.5, zc + side * (L / 2 - 0.08)), (0.8, 0.42, 0.16), M["teal_dark"])
        sofa.box((sx + 0.02, 0.72, zc + side * (L / 2 - 0.08)), (0.82, 0.06, 0.2), M["walnut"])
        for dx in (-0.32, 0.32):
            sofa.cylinder((sx + dx, 0, zc + side * (L / 2 - 0.1)), 0.035, 0.12, M["walnut"], segments=8)
    sofa.build(name, position=(sx, 0, zc))
    for k in range(3):
        bd.marker("%s_Point%d" % (name, k), (X0 + 0.6, 0, zc + (k - 1) * (L - 0.3) / 3), yaw=90.0)
    bd.box_empty("Trigger_%s#Sofa" % name, (X0 + 1.2, 1.0, zc), (1.6, 2.0, 2.2))
    bd.box_empty("Col_%s" % name, (sx - 0.05, 0.45, zc), (0.9, 0.9, L))

# A side table between the sofas with magazines and a plant.
table = MeshBuilder()
tz = (SOFAS["SofaA"] + SOFAS["SofaB"]) / 2
table.cylinder((X0 + 0.4, 0, tz), 0.05, 0.55, M["walnut"], segments=8)
table.cylinder((X0 + 0.4, 0, tz), 0.2, 0.02, M["walnut"], segments=16)
table.cylinder((X0 + 0.4, 0.55, tz), 0.3, 0.04, M["walnut"], segments=20)
table.box((X0 + 0.35, 0.6, tz + 0.05), (0.22, 0.015, 0.3), M["paper"], yaw=15)
table.box((X0 + 0.38, 0.615, tz + 0.04), (0.2, 0.012, 0.28), M["towel_red"], yaw=-10)
table.build("SideTable", position=(X0 + 0.4, 0, tz))
bd.box_empty("Col_SideTable", (X0 + 0.4, 0.3, tz), (0.6, 0.6, 0.6))

# A rug in front of the sofas, and a coat stand by the door.
rug_mesh = MeshBuilder()
rug_mesh.box((X0 + 1.75, 0.006, -0.8), (1.6, 0.012, 3.6), M["rug"], skip=("-y",),
             mats={"+y": M["rug"]})
rug_mesh.build("Rug", position=(X0 + 1.75, 0, -0.8), cast_shadows=False)
# Whole-texture UVs on the rug's top: the builder's world UVs would tile it.
rug_obj = bpy.data.objects["Rug"]
for poly in rug_obj.data.polygons:
    if poly.normal.z > 0.9:
        for k, loop in enumerate(range(poly.loop_start, poly.loop_start + poly.loop_total)):
            co = rug_obj.data.vertices[rug_obj.data.loops[loop].vertex_index].co
            rug_obj.data.uv_layers[0].data[loop].uv = ((co.x + 0.8) / 1.6, (co.y + 1.8) / 3.6)
stand = MeshBuilder()
SX, SZ = 4.55, -3.55
stand.cylinder((SX, 0, SZ), 0.22, 0.03, M["walnut"], segments=10)
stand.cylinder((SX, 0.03, SZ), 0.025, 1.75, M["walnut"], segments=8)
stand.cylinder((SX, 1.78, SZ), 0.04, 0.06, M["brass"], segments=8)
for k in range(4):
    a = k * math.pi / 2 + 0.4
    stand.box((SX + math.sin(a) * 0.1, 1.66, SZ + math.cos(a) * 0.1), (0.03, 0.03, 0.2), M["brass"],
              yaw=math.degrees(a))
stand.box((SX + 0.12, 1.2, SZ), (0.08, 0.7, 0.34), M["towel_red"])  # a coat on a hook
stand.box((SX + 0.1, 1.67, SZ + 0.08), (0.22, 0.08, 0.22), M["black"])  # a hat
stand.build("CoatStand", position=(SX, 0, SZ))
bd.box_empty("Col_CoatStand", (SX, 0.9, SZ), (0.45, 1.8, 0.45))

# Potted plants: by the window inside and beside the door outside.


def plant(builder, x, z, scale=1.0):
    builder.cylinder((x, 0, z), 0.18 * scale, 0.4 * scale, M["terracotta"], segments=12, top_radius=0.22 * scale)
    builder.cylinder((x, 0.38 * scale, z), 0.2 * scale, 0.02, M["trim"], segments=12, caps=True)
    for k in range(7):
        a = k * 2 * math.pi / 7
        h = (0.5 + 0.25 * (k % 3)) * scale
        leaf = M["leaf"] if k % 2 else M["leaf_dark"]
        builder.cylinder((x + math.sin(a) * 0.08 * scale, 0.4 * scale, z + math.cos(a) * 0.08 * scale),
                         0.09 * scale, h, leaf, segments=5, top_radius=0.0, caps=False)


plants = MeshBuilder()
plant(plants, X0 + 0.4, Z0 + 0.45)
plants.build("Plants")
bd.box_empty("Col_PlantInside", (X0 + 0.4, 0.5, Z0 + 0.45), (0.5, 1.0, 0.5))

# ---------------------------------------------------------------------------------------
# The cash counter on the right; the barber stands behind it (between it and the wall).

counter = MeshBuilder()
CZ0, CZ1, CX0, CX1 = -0.5, 1.9, 3.2, 3.8
cz = (CZ0 + CZ1) / 2
counter.box(((CX0 + CX1) / 2, 0.5, cz), (CX1 - CX0, 1.0, CZ1 - CZ0), M["planks"], uv_scale=1.0)
counter.box(((CX0 + CX1) / 2, 1.03, cz), (CX1 - CX0 + 0.14, 0.06, CZ1 - CZ0 + 0.1), M["walnut"])
counter.box((CX0 - 0.01, 0.06, cz), (0.04, 0.12, CZ1 - CZ0), M["trim"])
counter.box((CX0 - 0.01, 0.95, cz), (0.03, 0.05, CZ1 - CZ0), M["brass"])
counter.build("Counter", position=((CX0 + CX1) / 2, 0, cz))
bd.box_empty("Col_Counter", ((CX0 + CX1) / 2, 0.53, cz), (CX1 - CX0 + 0.14, 1.06, CZ1 - CZ0 + 0.1))

register = MeshBuilder()
RX, RZ, RY = 3.5, 0.6, 1.06
register.box((RX, RY + 0.08, RZ), (0.4, 0.16, 0.44), M["brass"])
register.box((RX + 0.05, RY + 0.2, RZ), (0.28, 0.08, 0.4), M["brass"])
register.box((RX - 0.08, RY + 0.17, RZ), (0.16, 0.04, 0.36), M["black"], yaw=0)
for kz in (-0.12, -0.04, 0.04, 0.12):
    for kx in (-0.13, -0.07):
        register.cylinder((RX + kx, RY + 0.19, RZ + kz), 0.018, 0.02, M["cream"], segments=8)
register.box((RX + 0.12, RY + 0.34, RZ), (0.06, 0.2, 0.3), M["brass"])
register.box((RX + 0.085, RY + 0.36, RZ), (0.01, 0.1, 0.22), M["screen"])
register.box((RX, RY + 0.02, RZ + 0.32), (0.3, 0.04, 0.16), M["black"])
register.cylinder((RX - 0.05, RY, RZ - 0.5), 0.07, 0.15, M["glass"], segments=12)
register.cylinder((RX - 0.05, RY, RZ - 0.5), 0.065, 0.06, BOTTLES[0], segments=12)
register.build("Register", position=(RX, RY, RZ))
bd.box_empty("Trigger_RegisterZone#cashPlayer", (4.4, 1.0, cz), (1.1, 2.0, CZ1 - CZ0))
for k in range(3):
    bd.marker("QueuePoint%d" % k, (2.55, 0, RZ - k * 0.9), yaw=90.0)

# Shelves with bottles on the back wall beside the mirror, a cabinet with towels below.
shelves = MeshBuilder()
SX0, SX1 = 2.35, 4.75
shelves.box(((SX0 + SX1) / 2, 0.42, Z1 - 0.24), (SX1 - SX0, 0.84, 0.46), M["walnut"])
shelves.box(((SX0 + SX1) / 2, 0.87, Z1 - 0.24), (SX1 - SX0 + 0.06, 0.05, 0.5), M["marble"])
for x in np.arange(SX0 + 0.3, SX1, 0.6):
    shelves.box((x, 0.42, Z1 - 0.475), (0.5, 0.7, 0.02), M["trim"])
    shelves.box((x, 0.7, Z1 - 0.49), (0.1, 0.02, 0.02), M["brass"])
for k in range(3):
    shelves.box((SX0 + 0.35 + k * 0.26, 0.93, Z1 - 0.25), (0.24, 0.07, 0.34), [M["towel"], M["towel_red"], M["towel"]][k])
    shelves.box((SX0 + 0.35 + k * 0.26, 1.0, Z1 - 0.25), (0.24, 0.07, 0.34), [M["towel_red"], M["towel"], M["towel"]][k])
rng = np.random.default_rng(5)
for row, y in enumerate((1.35, 1.8, 2.25)):
    shelves.box(((SX0 + SX1) / 2, y, Z1 - 0.14), (SX1 - SX0, 0.04, 0.26), M["walnut"])
    for x in (SX0 + 0.15, SX1 - 0.15):
        shelves.box((x, y - 0.08, Z1 - 0.04), (0.04, 0.14, 0.06), M["brass"])
    x = SX0 + 0.18 + (row * 0.07)
    while x < SX1 - 0.15:
        mat = BOTTLES[int(rng.integers(0, len(BOTTLES)))]
        h = 0.12 + 0.12 * float(rng.random())
        r = 0.035 + 0.02 * float(rng.random())
        shelves.cylinder((x, y + 0.02, Z1 - 0.14), r, h, mat, segments=6, caps=False)
        shelves.cylinder((x, y + 0.02 + h, Z1 - 0.14), r, 0.06, M["cap"], segments=6, top_radius=r * 0.35)
        x += 2 * r + 0.09 + 0.08 * float(rng.random())
shelves.build("Shelves")
bd.box_empty("Col_Shelves", ((SX0 + SX1) / 2, 0.45, Z1 - 0.24), (SX1 - SX0, 0.9, 0.5))

# Posters on the left wall above the sofas, a clock on the right wall.
posters = MeshBuilder()
for zc, mat in ((SOFAS["SofaA"], M["poster_shop"]), (SOFAS["SofaB"], M["poster_prices"])):
    posters.box((X0 + 0.015, 2.05, zc), (0.02, 1.16, 0.86), M["walnut"])
    posters.panel((X0 + 0.03, 2.05, zc), 0.76, 1.05, 90.0, mat)
posters.build("Posters")
clock = MeshBuilder()
clock.cylinder((0, 0, 0), 0.24, 0.05, M["walnut"], segments=16)
clock.cylinder((0, 0.05, 0), 0.2, 0.005, M["cream"], segments=16, caps=True)
for k in range(12):
    a = k * math.pi / 6
    clock.box((math.sin(a) * 0.17, 0.056, math.cos(a) * 0.17), (0.02, 0.004, 0.03), M["black"], yaw=math.degrees(a))
clock.box((0.0, 0.058, 0.05), (0.015, 0.004, 0.11), M["black"])
clock.box((0.04, 0.06, 0.0), (0.08, 0.004, 0.012), M["black"])
clock_obj = clock.build("WallClock")
clock_obj.location = bd.to_blender((X1 - 0.03, 2.3, cz))
clock_obj.rotation_euler = (math.radians(90), 0, math.radians(-90))

# ---------------------------------------------------------------------------------------
# The street in front: pavement, kerb, road, the houses opposite and beside the shop.

street = MeshBuilder()
PZ0 = -8.0
street.box((0, -0.1, (Z0 - T + PZ0) / 2), (30, 0.2, Z0 - T - PZ0), M["pavement"], uv_scale=1.0, skip=("-y",))
street.box((0, -0.08, PZ0 - 0.1), (30, 0.16, 0.2), M["kerb"])
street.box((0, -0.25, -12.2), (30, 0.2, 8.2), M["asphalt"], uv_scale=2.0, skip=("-y",))
for x in np.arange(-14, 15, 3.0):
    street.box((x, -0.145, -12.2), (1.5, 0.01, 0.14), M["paint"])
street.box((0, -0.1, -18.0), (30, 0.2, 3.4), M["pavement"], uv_scale=1.0, skip=("-y",))
street.box((0, -0.08, -16.2), (30, 0.16, 0.2), M["kerb"])
street.build("Street")

far = MeshBuilder()
# Houses opposite: brick with windows, shop fronts with awnings.
far.box((0, 4.0, -19.9), (30, 8.0, 0.4), M["bricks"], uv_scale=1.2, skip=("-z", "-y"))
for i, x in enumerate(np.arange(-12.5, 13, 2.5)):
    for y in (4.2, 6.4):
        far.box((x, y, -19.68), (1.1, 1.4, 0.04), M["cream"], skip=("-z", "-y"))
        far.box((x, y, -19.65), (0.9, 1.2, 0.04), M["dark_glass"], skip=("-z", "-y"))
    if i % 3 != 1:
        far.box((x, 1.4, -19.68), (2.0, 2.4, 0.04), M["shopfront"] if i % 2 else M["walnut"], skip=("-z", "-y"))
        far.box((x, 1.5, -19.64), (1.7, 1.8, 0.04), M["dark_glass"])
        far.box((x, 2.95, -19.3), (2.3, 0.06, 0.8), M["awning"], yaw=0, mats={"+y": M["awning"], "-y": M["awning"]})
# Our own house above the shop and the neighbours on either side.
far.box((0, 5.1, Z0 - T / 2), (X1 - X0 + 2 * T, 3.8, T), M["stucco"])
for x in (-3.0, 0.0, 3.0):
    far.box((x, 5.2, Z0 - T - 0.02), (1.0, 1.5, 0.04), M["cream"], skip=("+z", "-y"))
    far.box((x, 5.2, Z0 - T - 0.04), (0.8, 1.3, 0.04), M["dark_glass"], skip=("+z", "-y"))
for side in (-1, 1):
    cx = side * 10.1
    far.box((cx, 3.5, Z0 - T / 2), (9.8, 7.0, T), M["bricks"], uv_scale=1.2, skip=("+z", "-y"))
    for x in np.arange(cx - 3.5, cx + 3.6, 2.3):
        far.box((x, 4.6, Z0 - T - 0.02), (1.0, 1.4, 0.04), M["cream"], skip=("+z", "-y"))
        far.box((x, 4.6, Z0 - T - 0.04), (0.8, 1.2, 0.04), M["dark_glass"], skip=("+z", "-y"))
        far.box((x, 1.5, Z0 - T - 0.02), (1.4, 2.0, 0.04), M["stucco"], skip=("+z", "-y"))
        far.box((x, 1.5, Z0 - T - 0.04), (1.2, 1.8, 0.04), M["dark_glass"], skip=("+z", "-y"))
far.build("StreetHouses", cast_shadows=False)

# The shop front outside: sign board, awning, barber pole, a bench, planters, a street lamp.
front_deco = MeshBuilder()
front_deco.box((-1.5, 3.5, Z0 - T - 0.06), (3.4, 0.62, 0.1), M["shopfront"])
front_deco.panel((-1.5, 3.5, Z0 - T - 0.115), 3.2, 0.53, 180.0, M["sign"])
front_deco.box((-1.5, WIN_Y1 + 0.15, Z0 - T - 0.55), (6.0, 0.04, 1.0), M["awning"],
               mats={"+y": M["awning"], "-y": M["awning"]})
front_deco.box((4.4, 1.9, Z0 - T - 0.1), (0.08, 0.08, 0.2), M["brass"])
front_deco.cylinder((4.4, 1.35, Z0 - T - 0.22), 0.09, 1.0, M["stripes"], segments=16, caps=False)
front_deco.cylinder((4.4, 1.25, Z0 - T - 0.22), 0.11, 0.1, M["brass"], segments=16)
front_deco.cylinder((4.4, 2.35, Z0 - T - 0.22), 0.11, 0.08, M["brass"], segments=16)
front_deco.cylinder((4.4, 2.43, Z0 - T - 0.22), 0.08, 0.08, M["brass"], segments=12, top_radius=0.0)
# Bench on the pavement.
front_deco.box((-2.0, 0.45, -7.2), (1.8, 0.05, 0.45), M["planks"])
front_deco.box((-2.0, 0.8, -7.42), (1.8, 0.3, 0.05), M["planks"])
for x in (-2.75, -1.25):
    front_deco.box((x, 0.22, -7.2), (0.06, 0.45, 0.4), M["iron"])
    front_deco.box((x, 0.65, -7.42), (0.06, 0.45, 0.06), M["iron"])
# Street lamp.
front_deco.cylinder((-6.5, 0, -7.6), 0.08, 0.3, M["iron"], segments=10)
front_deco.cylinder((-6.5, 0.3, -7.6), 0.05, 3.3, M["iron"], segments=10)
front_deco.cylinder((-6.5, 3.6, -7.6), 0.18, 0.4, M["bulb"], segments=10, top_radius=0.14)
front_deco.cylinder((-6.5, 4.0, -7.6), 0.22, 0.15, M["iron"], segments=10, top_radius=0.02)
plant(front_deco, 1.75, -4.6, 1.1)
plant(front_deco, 4.9, -4.6, 1.1)
front_deco.build("ShopFrontDecor")
bd.box_empty("Col_Bench", (-2.0, 0.5, -7.25), (1.9, 1.0, 0.6))
bd.box_empty("Col_StreetLamp", (-6.5, 1.5, -7.6), (0.3, 3.0, 0.3))
bd.box_empty("Col_PlanterLeft", (1.75, 0.5, -4.6), (0.55, 1.0, 0.55))
bd.box_empty("Col_PlanterRight", (4.9, 0.5, -4.6), (0.55, 1.0, 0.55))

# ---------------------------------------------------------------------------------------
# Footstep trail from the street to the door, markers, colliders.

bd.marker("Door", (DOOR_X, 0, Z0 - T / 2), yaw=0.0)
bd.box_empty("Trigger_Door", (DOOR_X, 1.2, Z0 - T / 2), (2.6, 2.4, 3.2))
bd.marker("PlayerStart", (1.0, 0, -2.4), yaw=20.0)
bd.marker("OutsidePoint", (9.0, 0, -6.2), yaw=90.0)
bd.box_empty("Trigger_Outside#outside", (9.0, 1.0, -6.2), (2.0, 2.0, 2.0))

trail = [(-3.5, -7.4), (-2.6, -7.0), (-1.5, -6.6), (-0.4, -6.2), (0.7, -5.8), (1.7, -5.4), (2.5, -5.0), (3.0, -4.6)]
bd.marker("FootstepStart", (trail[0][0], 0, trail[0][1]), yaw=70.0)
for i, (x, z) in enumerate(trail):
    nx, nz = trail[min(i + 1, len(trail) - 1)]
    px_, pz_ = trail[max(i - 1, 0)]
    yaw = math.degrees(math.atan2(nx - px_, nz - pz_))
    side = -1 if i % 2 == 0 else 1
    rx, rz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
    at = (x + rx * side * 0.12, 0.012, z + rz * side * 0.12)
    bd.marker("Footstep%d" % i, at, yaw=yaw)

# Colliders: walls (the window is solid), floor, and the bounds of the street.
bd.box_empty("Col_Floor", (0, -0.1, (Z1 + T - 8.2) / 2), (20, 0.2, Z1 + T + 8.2))
bd.box_empty("Col_WallLeft", (X0 - T / 2, H / 2, 0), (T, H, Z1 - Z0 + 2 * T))
bd.box_empty("Col_WallRight", (X1 + T / 2, H / 2, 0), (T, H, Z1 - Z0 + 2 * T))
bd.box_empty("Col_WallBack", (0, H / 2, Z1 + T / 2), (X1 - X0 + 2 * T, H, T))
bd.box_empty("Col_WallFrontLeft", ((X0 - T + DOOR_X0) / 2, H / 2, Z0 - T / 2), (DOOR_X0 - X0 + T, H, T))
bd.box_empty("Col_WallFrontRight", ((DOOR_X1 + X1 + T) / 2, H / 2, Z0 - T / 2), (X1 + T - DOOR_X1, H, T))
bd.box_empty("Col_DoorLintel", (DOOR_X, (DOOR_H + H) / 2, Z0 - T / 2), (DOOR_X1 - DOOR_X0, H - DOOR_H, T))
bd.box_empty("Col_StationCounter", (-1.0, 0.45, Z1 - 0.3), (5.7, 0.9, 0.62))
bd.box_empty("Col_NeighbourLeft", (-7.6, 1.5, Z0 - T / 2), (5.2, 3.0, T))
bd.box_empty("Col_NeighbourRight", (7.6, 1.5, Z0 - T / 2), (5.2, 3.0, T))
bd.box_empty("Col_StreetLeft", (-10.1, 1.5, -6.2), (0.2, 3.0, 4.4))
bd.box_empty("Col_StreetRight", (10.1, 1.5, -6.2), (0.2, 3.0, 4.4))
bd.box_empty("Col_Kerb", (0, 1.5, -8.3), (20.4, 3.0, 0.2))

bd.export(bd.output_path())
