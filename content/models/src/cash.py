"""The cash the barber counts out at the register: five notes and five coins, one node
each, side by side along x so the file is easy to look at. Each piece has its origin at
the middle of its underside, so a stack grows from the counter up; notes are 16 x 7 cm,
coins a few millimetres thick.

  nodes  Cash50, Cash20, Cash10, Cash5, Cash1, Coin50c, Coin25c, Coin10c, Coin5c, Coin1c
         (the register's denomination order, largest first)
"""
import os
import sys

import bpy  # noqa: F401

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import bdmodel as bd  # noqa: E402
from bdmodel import MeshBuilder  # noqa: E402

bd.reset()

NOTE_W, NOTE_D, NOTE_H = 0.16, 0.07, 0.004
# name, paper colour, band colour (the darker stripe and corner mark tell notes apart)
NOTES = [
    ("Cash50", 0xE0A23A, 0x8A4F12),
    ("Cash20", 0x7FB069, 0x2F6A3A),
    ("Cash10", 0xD97B6C, 0x8E2F28),
    ("Cash5", 0x7FA7D9, 0x2C4F86),
    ("Cash1", 0xCFCBB8, 0x6B6A5A),
]
# name, metal colour, radius
COINS = [
    ("Coin50c", 0xD9B44A, 0.016),
    ("Coin25c", 0xC9CCD1, 0.014),
    ("Coin10c", 0xBFC3C9, 0.011),
    ("Coin5c", 0xC7A06A, 0.012),
    ("Coin1c", 0xB5653A, 0.0095),
]

x = 0.0
for name, paper, band in NOTES:
    mats = (bd.material(name + "Paper", paper, 0.9), bd.material(name + "Band", band, 0.8))
    note = MeshBuilder()
    note.box((x, NOTE_H / 2, 0), (NOTE_W, NOTE_H, NOTE_D), mats[0])
    # A band across the face and a mark in one corner, raised a hair above the paper.
    note.box((x - 0.035, NOTE_H + 0.0004, 0), (0.03, 0.0008, NOTE_D * 0.9), mats[1])
    note.box((x + 0.055, NOTE_H + 0.0004, 0.018), (0.03, 0.0008, 0.02), mats[1])
    note.box((x + 0.02, NOTE_H + 0.0004, -0.012), (0.05, 0.0008, 0.026), mats[1])
    note.build(name, position=(x, 0, 0))
    x += 0.2

for name, metal, radius in COINS:
    face = bd.material(name + "Metal", metal, 0.35, metallic=0.9)
    rim = bd.material(name + "Rim", metal, 0.5, metallic=0.9)
    coin = MeshBuilder()
    coin.cylinder((x, 0, 0), radius, 0.003, rim, segments=20, cap_mat=face)
    coin.cylinder((x, 0.003, 0), radius * 0.7, 0.0004, face, segments=20)
    coin.build(name, position=(x, 0, 0))
    x += 0.06

bd.export(bd.output_path())
