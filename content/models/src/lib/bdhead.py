"""The one head every customer wears, and the hair that grows on it.

customer.py skins it to the Head bone; groom_head.py makes the same shell the tools glide
over and the hair, beard and foam pieces the tools take away, so what is groomed at the
chair is the head that walked in. Everything here is in head space: the game's axes, the
origin at the head's centre (HEAD_CENTRE in a standing customer's model space).

The shell is a stack of rounded rings from under the chin to the crown: each ring a
superellipse whose half-width and front and back depths come from the profile tables
below, so jaw, cheeks and skull are shaped by a few numbers rather than by sculpting.
"""
import math
import random

HEAD_CENTRE = (0.0, 1.69, 0.01)
BOTTOM, TOP = -0.125, 0.125
DOME = 0.06  # above this height the skull is a dome closing at the crown

# Height, half-width, front depth, back depth of the head below the dome.
PROFILE = [
    (-0.125, 0.030, 0.045, 0.030),
    (-0.115, 0.046, 0.070, 0.042),
    (-0.100, 0.058, 0.082, 0.055),
    (-0.080, 0.068, 0.089, 0.072),
    (-0.055, 0.075, 0.094, 0.086),
    (-0.030, 0.081, 0.098, 0.097),
    (0.000, 0.086, 0.100, 0.104),
    (0.030, 0.088, 0.101, 0.108),
    (0.060, 0.087, 0.097, 0.108),
]
SQUARE = 2.4  # superellipse exponent of the rings: a little squarer than an ellipse


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def gauss(dx, dy):
    return math.exp(-(dx * dx + dy * dy))


def _signed_pow(v, p):
    return math.copysign(abs(v) ** p, v)


def ring(y):
    """Half-width, front and back depth of the shell at height y."""
    if y >= DOME:
        _, w, f, b = PROFILE[-1]
        k = math.sqrt(max(0.0, 1.0 - ((y - DOME) / (TOP - DOME)) ** 2))
        return w * k, f * k, b * k
    y = max(y, BOTTOM)
    for (y0, w0, f0, b0), (y1, w1, f1, b1) in zip(PROFILE, PROFILE[1:]):
        if y <= y1:
            t = (y - y0) / (y1 - y0)
            t = t * t * (3 - 2 * t) * 0.5 + t * 0.5  # eases the joins between rows
            return w0 + (w1 - w0) * t, f0 + (f1 - f0) * t, b0 + (b1 - b0) * t
    return PROFILE[-1][1:]


def height_of(h):
    """h runs -1 (under the chin) to 1 (the crown); the dome is spaced by angle."""
    if h <= 0.0:
        return BOTTOM + (h + 1.0) * (DOME - BOTTOM)
    return DOME + (TOP - DOME) * math.sin(h * math.pi / 2)


def face_relief(x, y):
    """How far the face stands out of (or sinks into) the rounded rings, at the front."""
    r = 0.0
    for side in (-1, 1):
        r -= 0.005 * gauss((x - side * 0.034) / 0.015, (y - 0.012) / 0.011)  # eye sockets
        r += 0.003 * gauss((x - side * 0.05) / 0.02, (y + 0.018) / 0.014)  # cheekbones
    r += 0.003 * gauss(x / 0.05, (y - 0.034) / 0.008)  # brow ridge
    r += 0.004 * gauss(x / 0.018, (y + 0.105) / 0.012)  # chin
    r -= 0.003 * gauss(x / 0.012, (y + 0.083) / 0.006)  # under the lower lip
    return r


def shell_point(h, u):
    """The point of the shell at height parameter h and angle u (0: the front, +x at pi/2)."""
    y = height_of(h)
    w, f, b = ring(y)
    s, c = math.sin(u), math.cos(u)
    x = w * _signed_pow(s, 2.0 / SQUARE)
    z = (f if c > 0 else b) * _signed_pow(c, 2.0 / SQUARE)
    if c > 0:
        z += face_relief(x, y) * smooth(0.3, 0.8, c)
    return (x, y, z)


def shell_normal(h, u):
    e = 1e-3
    a, b = shell_point(h + e, u), shell_point(h - e, u)
    c, d = shell_point(h, u + e), shell_point(h, u - e)
    dh = (a[0] - b[0], a[1] - b[1], a[2] - b[2])
    du = (c[0] - d[0], c[1] - d[1], c[2] - d[2])
    n = (du[1] * dh[2] - du[2] * dh[1], du[2] * dh[0] - du[0] * dh[2], du[0] * dh[1] - du[1] * dh[0])
    if abs(h) > 0.999:
        n = (0.0, math.copysign(1.0, h), 0.0)
    length = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2) or 1.0
    n = (n[0] / length, n[1] / length, n[2] / length)
    p = shell_point(h, u)
    if n[0] * p[0] + n[1] * p[1] + n[2] * p[2] < 0:
        n = (-n[0], -n[1], -n[2])
    return n


def front_z(x, y):
    """The face's depth at (x, y), for features laid on it."""
    w, f, _ = ring(y)
    s = clamp(abs(x) / max(w, 1e-6)) ** (SQUARE / 2.0)
    c = math.sqrt(max(0.0, 1.0 - s * s))
    return f * c ** (2.0 / SQUARE) + face_relief(x, y) * smooth(0.3, 0.8, c)


def nose_height(x, y, size=1.0):
    """The nose, as a height over the face: a ridge from the brows growing to a round tip."""
    top, tip, base = 0.03, -0.032 * size, -0.044 * size
    if y > top or y < base - 0.004:
        return 0.0
    t = clamp((top - y) / (top - tip))
    ridge = 0.006 + 0.016 * size * t ** 1.4
    width = 0.008 + 0.008 * size * t
    if y < tip:  # the underside tucks back in towards the lip
        k = clamp((tip - y) / (tip - base + 0.004))
        ridge *= 1.0 - k * k
        width *= 1.0 + 0.3 * k
    bulb = 0.004 * size * gauss(x / (0.009 * size), (y - tip) / 0.007)
    wings = 0.0
    for side in (-1, 1):
        wings += 0.006 * size * gauss((x - side * 0.014 * size) / 0.006, (y - tip - 0.003) / 0.006)
    return max(ridge * math.exp(-(x / width) ** 2 * 1.6) + bulb, wings)


# ---------------------------------------------------------------------------------------
# Meshes


def add_shell(builder, mat, grow=0.0, offset=(0.0, 0.0, 0.0), rows=36, columns=48):
    """The skull and face, smooth; `grow` pushes it out along its normals."""
    grid = []
    for r in range(rows + 1):
        h = -1.0 + 2.0 * r / rows
        line = []
        for k in range(columns):
            u = 2 * math.pi * k / columns
            p = shell_point(h, u)
            n = shell_normal(h, u)
            line.append((p[0] + n[0] * grow + offset[0], p[1] + n[1] * grow + offset[1], p[2] + n[2] * grow + offset[2]))
        grid.append(line)
    builder.surface(grid, mat, closed=True, center=offset)


def _patch(builder, mat, x0, x1, y0, y1, nx, ny, depth, offset, uv=False, skip=None, within=1.0):
    """A patch over the face front, its depth at each (x, y) given by `depth`; its rows
    keep to `within` of the face's half-width at their height."""
    grid, uvs = [], []
    for j in range(ny + 1):
        y = y0 + (y1 - y0) * j / ny
        limit = within * ring(y)[0]
        line, uvline = [], []
        for i in range(nx + 1):
            x = max(-limit, min(limit, x0 + (x1 - x0) * i / nx))
            line.append((x + offset[0], y + offset[1], depth(x, y) + offset[2]))
            uvline.append((i / nx, j / ny))
        grid.append(line)
        uvs.append(uvline)
    builder.surface(grid, mat, closed=False, center=(offset[0], offset[1], offset[2] - 0.2),
                    uvs=uvs if uv else None, skip=skip)


def add_nose(builder, mat, size=1.0, offset=(0.0, 0.0, 0.0)):
    # Sunk 2 mm at its edges, so it grows out of the face without a seam.
    _patch(builder, mat, -0.026, 0.026, -0.05, 0.034, 14, 22,
           lambda x, y: front_z(x, y) + nose_height(x, y, size) - 0.002, offset)


def _tube(builder, mat, path, radii, sides=6, flat=1.0, up=(0.0, 1.0, 0.0), closed_start=True):
    """A smooth tube along `path`; a radius of 0 closes it to a point. `flat` squashes the
    section along `up`, for lips, brows and tufts that lie on the skin."""
    rows = []
    for i, p in enumerate(path):
        a = path[max(i - 1, 0)]
        b = path[min(i + 1, len(path) - 1)]
        t = _norm((b[0] - a[0], b[1] - a[1], b[2] - a[2]))
        side = _norm(_cross(t, up))
        lift = _cross(side, t)
        r = radii[i]
        if r <= 0.0:
            rows.append([p])
            continue
        line = []
        for k in range(sides):
            ang = 2 * math.pi * k / sides
            cs, sn = math.cos(ang) * r, math.sin(ang) * r * flat
            line.append((p[0] + side[0] * cs + lift[0] * sn, p[1] + side[1] * cs + lift[1] * sn,
                         p[2] + side[2] * cs + lift[2] * sn))
        rows.append(line)
    if closed_start and len(rows[0]) > 1:
        rows.insert(0, [path[0]])
    builder.surface(rows, mat, closed=True, center=None, tube=True)


def _norm(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) or 1.0
    return (v[0] / length, v[1] / length, v[2] / length)


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k)


def add_ears(builder, mat, size=1.0, offset=(0.0, 0.0, 0.0)):
    for side in (-1, 1):
        # A rim curling from the top of the ear round to the lobe, and the bowl inside it.
        path, radii = [], []
        for i in range(9):
            t = i / 8.0
            a = math.pi * (0.15 + 1.05 * t)
            y = 0.006 + 0.03 * size * math.cos(a) * (1.0 if t < 0.7 else 0.9)
            z = -0.004 - 0.018 * size * math.sin(a)
            w, _, _ = ring(y)
            path.append(_add((side * (w + 0.004), y, z), offset))
            radii.append((0.0045 if t < 0.8 else 0.006) * size)
        _tube(builder, mat, path, radii, sides=6, flat=0.7, up=(side, 0.0, 0.0))
        bowl = []
        for i in range(5):
            t = i / 4.0
            y = 0.022 * size - 0.04 * size * t
            w, _, _ = ring(y)
            bowl.append(_add((side * (w + 0.0005), y, -0.008), offset))
        _tube(builder, mat, bowl, [0.0, 0.012 * size, 0.014 * size, 0.01 * size, 0.0], sides=8, flat=0.35,
              up=(side, 0.0, 0.0))


def add_lips(builder, mat, width=1.0, full=1.0, offset=(0.0, 0.0, 0.0)):
    for y, thick in ((-0.058, 0.0038 * full), (-0.068, 0.0048 * full)):
        path, radii = [], []
        n = 10
        for i in range(n + 1):
            t = -1.0 + 2.0 * i / n
            x = t * 0.024 * width
            yy = y + (0.0 if y < -0.06 else 0.002 * gauss(t / 0.35, 0.0)) - 0.002 * t * t
            path.append(_add((x, yy, front_z(x, yy) - 0.0005), offset))
            radii.append(thick * math.sqrt(max(0.0, 1.0 - t * t)) if 0 < i < n else 0.0)
        _tube(builder, mat, path, radii, sides=8, flat=0.8, up=(0.0, 0.0, 1.0), closed_start=False)


def add_brows(builder, mat, arch=1.0, thick=1.0, offset=(0.0, 0.0, 0.0)):
    for side in (-1, 1):
        path, radii = [], []
        for i in range(7):
            t = i / 6.0
            x = side * (0.014 + 0.034 * t)
            y = 0.032 + 0.006 * arch * math.sin(t * math.pi * 0.9) - 0.004 * t
            path.append(_add((x, y, front_z(x, y) + 0.0008), offset))
            radii.append((0.0 if i in (0, 6) else 0.0042 * thick * (1.1 - 0.5 * t)))
        _tube(builder, mat, path, radii, sides=6, flat=0.35, up=(0.0, 0.0, 1.0), closed_start=False)


EYE_RADIUS = 0.0165
LID_OPEN = math.radians(10)     # the upper lid's edge, above the eye's middle
LID_CLOSED = math.radians(-80)  # where a blink brings it


def eye_centres(offset=(0.0, 0.0, 0.0)):
    out = []
    for side in (-1, 1):
        x, y = side * 0.034, 0.012
        out.append(_add((x, y, front_z(x, y) - EYE_RADIUS + 0.006), offset))
    return out


def _sphere_cap(builder, mat, centre, radius, lat0, lat1, rows, columns, lon0=-math.pi, lon1=math.pi, closed=False):
    grid = []
    for r in range(rows + 1):
        lat = lat0 + (lat1 - lat0) * r / rows
        line = []
        for k in range(columns + (0 if closed else 1)):
            lon = lon0 + (lon1 - lon0) * k / columns
            line.append((centre[0] + radius * math.cos(lat) * math.sin(lon), centre[1] + radius * math.sin(lat),
                         centre[2] + radius * math.cos(lat) * math.cos(lon)))
        grid.append(line)
    builder.surface(grid, mat, closed=closed, center=centre)


def add_eyes(builder, white, iris, pupil, lid, offset=(0.0, 0.0, 0.0)):
    """Eyeballs with an iris and pupil, a lower lid, and an upper lid whose rows `lid_rows`
    reports, for the blink. Returns the range of vertex rows of the upper lids."""
    for c in eye_centres(offset):
        _sphere_cap(builder, white, c, EYE_RADIUS, -math.pi / 2, math.pi / 2, 8, 12, closed=True)
        front = _add(c, (0.0, 0.0, EYE_RADIUS * 0.9))
        # The iris a disc bulging just off the white; the pupil in its middle.
        disc(builder, iris, front, 0.0085, EYE_RADIUS, c)
        disc(builder, pupil, _add(front, (0.0, 0.0, 0.0004)), 0.0042, EYE_RADIUS, c, lift=0.0008)
        # Lower lid: a rim of skin round the bottom of the eye.
        _sphere_cap(builder, lid, c, EYE_RADIUS * 1.08, -math.pi / 2, math.radians(-28), 3, 10,
                    lon0=-math.radians(80), lon1=math.radians(80))


def disc(builder, mat, front, radius, eye_radius, centre, lift=0.0004):
    """A round disc lying on the eyeball's front, curved with it."""
    grid = []
    for r in range(4):
        rr = radius * r / 3.0
        line = []
        for k in range(16):
            a = 2 * math.pi * k / 16
            x, y = rr * math.cos(a), rr * math.sin(a)
            z = math.sqrt(max(0.0, (eye_radius + lift) ** 2 - x * x - y * y))
            line.append((centre[0] + x, centre[1] + y, centre[2] + z))
        grid.append(line if r > 0 else [line[0]])
    builder.surface(grid, mat, closed=True, center=centre, tube=True, outward=(0, 0, 1))


def upper_lid_rows(lat):
    """Latitudes of the upper lid's rows with its edge at `lat`, crown first."""
    top = math.radians(88)
    return [top + (lat - top) * r / 4.0 for r in range(5)]


def add_upper_lids(builder, mat, offset=(0.0, 0.0, 0.0)):
    """The upper lids, open; each vertex's latitude is recorded for the blink."""
    lats = []
    for c in eye_centres(offset):
        grid = []
        for r, lat in enumerate(upper_lid_rows(LID_OPEN)):
            line = []
            for k in range(11):
                lon = -math.radians(85) + math.radians(170) * k / 10
                rad = EYE_RADIUS * 1.07
                line.append((c[0] + rad * math.cos(lat) * math.sin(lon), c[1] + rad * math.sin(lat),
                             c[2] + rad * math.cos(lat) * math.cos(lon)))
            grid.append(line)
        builder.surface(grid, mat, closed=False, center=c)
        lats.append(c)
    return lats


def blink_point(p, centre):
    """Where a blink moves an upper-lid vertex at p: down along the eyeball, its edge row to
    LID_CLOSED and the rows above in proportion (only ever down)."""
    rad = EYE_RADIUS * 1.07
    dx, dy, dz = p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]
    lat = math.asin(clamp(dy / rad, -1.0, 1.0))
    flat = math.hypot(dx, dz) or 1e-9
    top = math.radians(88)
    t = (top - lat) / (top - LID_OPEN)
    new_lat = top + (LID_CLOSED - top) * t
    k = math.cos(new_lat) * rad / flat
    # The edge tucks a little under the lower lid, so no white shows through a blink.
    return (centre[0] + dx * k, centre[1] + rad * math.sin(new_lat) - 0.006 * t, centre[2] + dz * k)


# ---------------------------------------------------------------------------------------
# Hair: tufts that follow the scalp and the jaw


def fibonacci_points(count):
    """Evenly spread directions on a sphere, as (h-like height sin, angle u)."""
    golden = math.pi * (3.0 - math.sqrt(5.0))
    for i in range(count):
        y = 1.0 - 2.0 * (i + 0.5) / count
        yield math.asin(y), (i * golden) % (2 * math.pi)


def _to_h(lat):
    """Maps a latitude on the unit sphere to the shell's height parameter, so points spread
    about evenly over the shell."""
    return lat / (math.pi / 2)


def surface_at(h, u, lift=0.0):
    p = shell_point(h, u)
    n = shell_normal(h, u)
    return _add(p, n, lift), n


def hair_region(h, u):
    """Which hair grows at (h, u): 'hair', 'side' (sideburns, cut with the hair), 'beard',
    'moustache' or None. Hair and beard keep a bare band of skin between them (a few
    centimetres), so a tool working one of them leaves the other be."""
    y = height_of(h)
    c = math.cos(u)
    x = abs(shell_point(h, u)[0])
    if c > 0.3:  # the face: the forehead's hairline, the moustache, the beard below the mouth
        if y > 0.076 - 0.03 * (1 - c):
            return "hair"
        if -0.046 > y > -0.056 and x < 0.024:
            return "moustache"
        if -0.113 < y < -0.088 or (-0.113 < y < -0.062 and x > 0.064):
            return "beard"
        return None
    if c > -0.15:  # the sides: hair above the ear, the sideburn in front of it, the jaw
        if y > 0.045:
            return "hair"
        if 0.3 > c > 0.1 and y > -0.012:
            return "side"
        if -0.113 < y < -0.06 and c > 0.0:
            return "beard"
        return None
    # The back, down to the nape.
    return "hair" if y > -0.008 else None


def comb(p, kind):
    """The way hair lies at p, before it is laid on the skin: down, and back over the top."""
    if kind == "hair":
        back = 0.9 * smooth(0.02, 0.09, p[1])
        return (0.25 * math.copysign(1.0, p[0]) * smooth(0.05, 0.1, p[1]), -1.0 + 0.6 * smooth(0.06, 0.12, p[1]), -back)
    if kind == "moustache":
        return (0.5 * math.copysign(1.0, p[0]), -1.0, 0.0)
    return (0.0, -1.0, 0.12)


def project(p):
    """The shell's (h, u) nearest above p: its height and its angle round the head."""
    y = clamp(p[1], BOTTOM, TOP)
    if y <= DOME:
        h = (y - BOTTOM) / (DOME - BOTTOM) - 1.0
    else:
        h = math.asin(clamp((y - DOME) / (TOP - DOME))) / (math.pi / 2)
    return min(h, 0.998), math.atan2(p[0], p[2])


def tuft_path(h, u, kind, length, lift, steps=4, rng=None):
    """The centre line of a tuft from its root: along the comb over the skin, rising off it."""
    jitter = (rng.uniform(-0.3, 0.3), rng.uniform(-0.2, 0.2), rng.uniform(-0.3, 0.3)) if rng else (0, 0, 0)
    path = []
    step = length / steps
    for i in range(steps + 1):
        t = i / steps
        p, n = surface_at(h, u, lift * (0.4 + 0.8 * math.sin(t * math.pi * 0.6)))
        path.append(p)
        g = comb(p, kind)
        g = (g[0] + jitter[0], g[1] + jitter[1], g[2] + jitter[2])
        d = g[0] * n[0] + g[1] * n[1] + g[2] * n[2]
        tan = _norm((g[0] - n[0] * d, g[1] - n[1] * d, g[2] - n[2] * d))
        h, u = project(_add(shell_point(h, u), tan, step))
    return path


KINDS = {
    # kind: length, radius, lift, flat
    "hair": (0.042, 0.0092, 0.003, 0.3),
    "side": (0.018, 0.0045, 0.003, 0.45),
    "beard": (0.02, 0.0055, 0.004, 0.5),
    "moustache": (0.014, 0.0042, 0.003, 0.55),
}


def roots(kinds, spacing, seed=7, rows=150, columns=220):
    """Roots spread evenly over the shell where `kinds` grow, about `spacing` metres apart:
    candidates on a fine grid, taken in a shuffled order when none is nearer than that."""
    rng = random.Random(seed)
    candidates = []
    for r in range(1, rows):
        for k in range(columns):
            h = -1.0 + 2.0 * (r + rng.random() - 0.5) / rows
            u = 2 * math.pi * (k + rng.random()) / columns
            kind = hair_region(h, u)
            if kind in kinds:
                candidates.append((h, u, kind))
    rng.shuffle(candidates)
    cells = {}
    out = []
    for h, u, kind in candidates:
        p = shell_point(h, u)
        key = tuple(int(math.floor(c / spacing)) for c in p)
        near = False
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    for q in cells.get((key[0] + dx, key[1] + dy, key[2] + dz), ()):
                        if math.dist(p, q) < spacing:
                            near = True
                            break
                    if near:
                        break
                if near:
                    break
            if near:
                break
        if not near:
            cells.setdefault(key, []).append(p)
            out.append((h, u, kind))
    # A stable order (crown to chin, front to back) keeps piece names from moving about.
    out.sort(key=lambda t: (-round(height_of(t[0]), 3), round(math.cos(t[1]), 2), t[1]))
    return out


def tufts(kinds, spacing, seed=7, scale=1.0):
    """Tufts rooted over the head where `kinds` grow: [(kind, path, radii, flat)]."""
    rng = random.Random(seed + 1)
    out = []
    for h, u, kind in roots(kinds, spacing, seed):
        length, radius, lift, flat = KINDS[kind]
        length *= scale * rng.uniform(0.85, 1.15)
        radius *= scale ** 0.8
        path = tuft_path(h, u, kind, length, lift, rng=rng)
        radii = [radius * k for k in (0.75, 1.0, 0.85, 0.5, 0.0)]
        out.append((kind, path, radii, flat))
    return out


def add_tuft(builder, mat, path, radii, flat, offset=(0.0, 0.0, 0.0), sides=3):
    n = _norm(path[0])  # about the skin's normal at the root: the section lies flat on it
    _tube(builder, mat, [_add(p, offset) for p in path], radii, sides=sides, flat=flat, up=n)


def tuft_centre(path):
    return path[len(path) // 2]
