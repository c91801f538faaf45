#!/usr/bin/env python3
"""Writes every static picture of Floorbound as SVG under assets/art/.

Run from anywhere: python3 scripts/gen_art.py

The pictures are drawn in code so they can be tweaked and remade. The look is
shared by everything: bold rounded shapes, a 6 px dark-brown outline, a warm
base fill with one shadow tone (bottom-right) and one highlight (top-left),
and a soft darker ellipse as the drop shadow.

The game loads these with nanosvg, which only understands plain attributes,
so this file never writes CSS, text, filters, masks or clip paths, and every
gradient uses percentages or user-space units.

The hero's and one slime's skeleton parts live in assets/art/hero and
assets/art/monsters/slime*; they are made elsewhere and never touched here.
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "assets", "art")

INK = "#3b2a20"  # the outline colour of every shape
SW = 6  # outline width
SHADOW = "#3b2a20"  # drop shadows are a translucent ink ellipse

# ---------------------------------------------------------------------------
# Colour helpers

from palette import _hex, _rgb, light, mix, shade  # noqa: E402,F401


# ---------------------------------------------------------------------------
# SVG writing


def num(v, places=1):
    if isinstance(v, str):
        return v
    r = round(float(v), places)
    if r == int(r):
        return str(int(r))
    return ("%.*f" % (places, r)).rstrip("0")


def el(tag, **a):
    parts = [tag]
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (k, num(v)))
    return "<" + " ".join(parts) + "/>"


def g(items, **a):
    attrs = "".join(' %s="%s"' % (k.rstrip("_").replace("_", "-"), num(v))
                    for k, v in a.items() if v is not None)
    return "<g%s>%s</g>" % (attrs, "".join(flat(items)))


def flat(items):
    out = []
    if isinstance(items, str):
        return [items]
    for it in items:
        if isinstance(it, str):
            out.append(it)
        else:
            out.extend(flat(it))
    return out


class Defs:
    """Collects gradients for one picture and hands out their ids."""

    def __init__(self):
        self.items = []
        self.n = 0

    def _stops(self, stops):
        s = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            s.append(el("stop", offset="%d%%" % off, stop_color=col, stop_opacity=op))
        return "".join(s)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100, user=None):
        """A linear gradient; coordinates are percentages unless user=(x1,y1,x2,y2)."""
        self.n += 1
        gid = "g%d" % self.n
        if user:
            ux1, uy1, ux2, uy2 = user
            head = ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" '
                    'x1="%s" y1="%s" x2="%s" y2="%s">' % (gid, num(ux1), num(uy1), num(ux2), num(uy2)))
        else:
            head = ('<linearGradient id="%s" x1="%d%%" y1="%d%%" x2="%d%%" y2="%d%%">'
                    % (gid, x1, y1, x2, y2))
        self.items.append(head + self._stops(stops) + "</linearGradient>")
        return "url(#%s)" % gid

    def radial(self, stops, cx=50, cy=50, r=50, user=None):
        """A radial gradient; percentages unless user=(cx,cy,r) in user space."""
        self.n += 1
        gid = "g%d" % self.n
        if user:
            ucx, ucy, ur = user
            head = ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
                    % (gid, num(ucx), num(ucy), num(ur)))
        else:
            head = '<radialGradient id="%s" cx="%d%%" cy="%d%%" r="%d%%">' % (gid, cx, cy, r)
        self.items.append(head + self._stops(stops) + "</radialGradient>")
        return "url(#%s)" % gid

    def render(self):
        return "<defs>%s</defs>" % "".join(self.items) if self.items else ""


def doc(w, h, items, defs=None, vb=None):
    vb = vb or (0, 0, w, h)
    body = "".join(flat(items))
    d = defs.render() if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">%s%s</svg>\n'
            % (num(w), num(h), " ".join(num(v) for v in vb), d, body))


# ---------------------------------------------------------------------------
# Shapes. A shape is (tag, attrs) so it can be drawn several times: once in
# the shadow tone, once shrunk toward its top-left in the base tone (which
# leaves a shadow rim bottom-right), and once as the outline on top.


def C(cx, cy, r):
    return ("circle", dict(cx=cx, cy=cy, r=r))


def E(cx, cy, rx, ry, rot=0):
    a = dict(cx=cx, cy=cy, rx=rx, ry=ry)
    if rot:
        a["transform"] = "rotate(%s %s %s)" % (num(rot), num(cx), num(cy))
    return ("ellipse", a)


def R(x, y, w, h, r=0):
    a = dict(x=x, y=y, width=w, height=h)
    if r:
        a["rx"] = r
    return ("rect", a)


def P(d):
    return ("path", dict(d=d))


def poly(pts):
    return ("polygon", dict(points=" ".join("%s,%s" % (num(x), num(y)) for x, y in pts)))


def _nums(s):
    out, cur = [], ""
    for ch in s:
        if ch.isdigit() or ch == "." or (ch == "-" and not cur):
            cur += ch
        elif ch == "-":
            out.append(float(cur))
            cur = "-"
        else:
            if cur and cur != "-":
                out.append(float(cur))
            cur = ""
    if cur and cur != "-":
        out.append(float(cur))
    return out


def bbox(shape):
    tag, a = shape
    if tag == "circle":
        return a["cx"] - a["r"], a["cy"] - a["r"], 2 * a["r"], 2 * a["r"]
    if tag == "ellipse":
        return a["cx"] - a["rx"], a["cy"] - a["ry"], 2 * a["rx"], 2 * a["ry"]
    if tag == "rect":
        return a["x"], a["y"], a["width"], a["height"]
    vals = _nums(a["d"] if tag == "path" else a["points"])
    xs, ys = vals[0::2], vals[1::2]
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def draw(shape, **extra):
    tag, a = shape
    a = dict(a)
    if "transform" in a and "transform" in extra:
        extra["transform"] = extra["transform"] + " " + a.pop("transform")
    a.update(extra)
    return el(tag, **a)


def outline(shape, w=SW):
    return draw(shape, fill="none", stroke=INK, stroke_width=w, stroke_linejoin="round",
                stroke_linecap="round")


def cel(shape, fill, hl=True, k=0.87, piv=(0.28, 0.2), hl_at=(0.32, 0.24), hl_size=(0.15, 0.075),
        line=SW, dark=None, lite=None):
    """A filled, outlined shape with one shadow rim and one highlight."""
    x, y, w, h = bbox(shape)
    px, py = x + w * piv[0], y + h * piv[1]
    out = [draw(shape, fill=dark or shade(fill))]
    m = "matrix(%s 0 0 %s %s %s)" % (num(k, 3), num(k, 3), num(px * (1 - k)), num(py * (1 - k)))
    out.append(draw(shape, fill=fill, transform=m))
    if hl:
        hx, hy = x + w * hl_at[0], y + h * hl_at[1]
        rx, ry = max(3, w * hl_size[0]), max(2, h * hl_size[1])
        out.append(el("ellipse", cx=hx, cy=hy, rx=rx, ry=ry, fill=lite or light(fill), opacity=0.85,
                      transform="rotate(-28 %s %s)" % (num(hx), num(hy))))
    if line:
        out.append(outline(shape, line))
    return out


def flatfill(shape, fill, line=SW, **extra):
    """A filled, outlined shape without shading, for small details."""
    if line:
        return draw(shape, fill=fill, stroke=INK, stroke_width=line, stroke_linejoin="round", **extra)
    return draw(shape, fill=fill, **extra)


def limb(pts, w, fill, cap="round", hl=True, line=SW):
    """A thick stroked limb with outline: drawn as a fat ink stroke under a fill stroke."""
    d = smooth(pts, closed=False) if len(pts) > 2 else "M%s %sL%s %s" % tuple(map(num, pts[0] + pts[1]))
    out = [el("path", d=d, fill="none", stroke=INK, stroke_width=w + 2 * line, stroke_linecap=cap,
              stroke_linejoin="round"),
           el("path", d=d, fill="none", stroke=shade(fill), stroke_width=w, stroke_linecap=cap,
              stroke_linejoin="round"),
           el("path", d=d, fill="none", stroke=fill, stroke_width=w * 0.62, stroke_linecap=cap,
              stroke_linejoin="round", transform="translate(%s %s)" % (num(-w * 0.12), num(-w * 0.12)))]
    return out


def smooth(pts, closed=True, t=1.0):
    """Catmull-Rom spline through the points, as a path of cubic curves."""
    n = len(pts)
    if n < 3:
        return "M%s %sL%s %s" % tuple(map(num, pts[0] + pts[-1]))
    d = ["M%s %s" % (num(pts[0][0]), num(pts[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 6, p1[1] + (p2[1] - p0[1]) * t / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 6, p2[1] - (p3[1] - p1[1]) * t / 6)
        d.append("C%s %s %s %s %s %s" % tuple(num(v) for v in (c1 + c2 + p2)))
    if closed:
        d.append("Z")
    return "".join(d)


def S(pts, t=1.0):
    """A closed smooth blob shape through the points."""
    return P(smooth(pts, True, t))


def drop(cx, cy, rx, ry=None, op=0.28):
    """The soft drop shadow under anything that stands on a floor."""
    ry = ry or rx * 0.16
    return [el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=SHADOW, opacity=op * 0.6),
            el("ellipse", cx=cx, cy=cy, rx=rx * 0.78, ry=ry * 0.72, fill=SHADOW, opacity=op)]


def eye(cx, cy, r, look=(-0.35, 0.05), white="#ffffff", pupil=INK, line=5, lid=None):
    """A big friendly cartoon eye; pupils look left, toward the incoming hero."""
    out = [el("ellipse", cx=cx, cy=cy, rx=r * 0.86, ry=r, fill=white, stroke=INK, stroke_width=line)]
    pr = r * 0.52
    px, py = cx + look[0] * r, cy + look[1] * r
    out.append(el("circle", cx=px, cy=py, r=pr, fill=pupil))
    out.append(el("circle", cx=px - pr * 0.35, cy=py - pr * 0.4, r=pr * 0.36, fill="#ffffff"))
    if lid:  # an angry brow line slanting down toward the nose
        x1, y1, x2, y2 = lid
        out.append(el("path", d="M%s %sL%s %s" % tuple(map(num, (x1, y1, x2, y2))), stroke=INK,
                      stroke_width=7, stroke_linecap="round", fill="none"))
    return out


def line(x1, y1, x2, y2, w=SW, col=INK, op=None):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=col, stroke_width=w, stroke_linecap="round",
              opacity=op)


def curve(d, w=SW, col=INK, op=None):
    return el("path", d=d, fill="none", stroke=col, stroke_width=w, stroke_linecap="round",
              stroke_linejoin="round", opacity=op)


def rot(deg, cx, cy):
    return "rotate(%s %s %s)" % (num(deg), num(cx), num(cy))


def star_pts(cx, cy, r1, r2, n=5, a0=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(a0 + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, col="#ffffff", op=0.95):
    """A four-point glint."""
    k = r * 0.22
    d = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % tuple(num(v) for v in (
        cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r, cx - k, cy + k, cx - r, cy,
        cx - k, cy - k, cx, cy - r)))
    return el("path", d=d, fill=col, opacity=op)


# ---------------------------------------------------------------------------
# Output


WRITTEN = []


def save(rel, text):
    path = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    WRITTEN.append(rel)

# ---------------------------------------------------------------------------
# Monsters. Each takes a palette so a look can come back later as a tougher
# recolour with an extra piece of gear. All face left, feet on y=244.

MW, MH = 240, 260


def mouth_grin(x1, y1, x2, y2, depth=14, teeth=3, col="#7a2a2a"):
    mx = (x1 + x2) / 2
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % tuple(num(v) for v in (
        x1, y1, mx, y1 + depth * 2, x2, y2, mx, y1 + depth * 0.5, x1, y1))
    out = [el("path", d=d, fill=col, stroke=INK, stroke_width=5, stroke_linejoin="round")]
    for i in range(teeth):
        tx = x1 + (x2 - x1) * (i + 1) / (teeth + 1)
        ty = y1 + (y2 - y1) * (i + 1) / (teeth + 1) + depth * 0.35
        out.append(el("polygon", points="%s,%s %s,%s %s,%s" % tuple(num(v) for v in (
            tx - 4, ty - 1, tx + 4, ty - 1, tx, ty + 7)), fill="#ffffff"))
    return out


def club(x1, y1, x2, y2, col="#a06a3a"):
    """A knobbly wooden club from grip (x1,y1) to head (x2,y2)."""
    ang = math.degrees(math.atan2(y2 - y1, x2 - x1))
    L = math.hypot(x2 - x1, y2 - y1)
    body = S([(0, -7), (L * 0.5, -10), (L * 0.85, -20), (L + 10, -16), (L + 14, 0), (L + 8, 16),
              (L * 0.8, 18), (L * 0.5, 10), (0, 7), (-6, 0)])
    return g([cel(body, col, hl_at=(0.7, 0.3), hl_size=(0.1, 0.12)),
              el("circle", cx=L * 0.78, cy=-6, r=3, fill=shade(col)),
              el("circle", cx=L * 0.95, cy=6, r=3, fill=shade(col))],
             transform="translate(%s %s) rotate(%s)" % (num(x1), num(y1), num(ang)))


def hand(x, y, r, col):
    return cel(C(x, y, r), col, hl_size=(0.2, 0.12))


def goblin(p):
    b, cl = p["body"], p["cloth"]
    out = [drop(120, 244, 74)]
    # ears stick out sideways behind the head
    for pts, inner in (([(74, 96), (14, 70), (24, 96), (70, 126)], [(64, 102), (30, 82), (36, 98), (64, 116)]),
                       ([(164, 94), (222, 64), (214, 94), (168, 124)], [(172, 100), (208, 78), (204, 96), (172, 114)])):
        out += cel(S(pts, 0.6), b, hl=False)
        out.append(draw(S(inner, 0.6), fill=p.get("ear", "#e88a8a"), opacity=0.8))
    out += limb([(102, 200), (98, 234)], 22, b)
    out += limb([(140, 200), (144, 234)], 22, b)
    out += cel(E(92, 238, 22, 11), "#6a4a32", hl=False)
    out += cel(E(150, 238, 22, 11), "#6a4a32", hl=False)
    out += limb([(160, 172), (178, 192), (172, 208)], 18, b)
    out += hand(172, 210, 12, b)
    out += cel(S([(86, 156), (154, 156), (172, 212), (120, 226), (68, 212)]), cl)
    out.append(draw(R(74, 196, 92, 12, 5), fill=shade(cl, 0.45)))
    out.append(flatfill(R(110, 194, 18, 16, 4), "#f2c94c", line=4))
    out += cel(E(120, 110, 58, 48), b)
    if p.get("hat"):
        out += p["hat"](120, 66)
    out += eye(96, 100, 15, lid=(80, 82, 106, 90))
    out += eye(136, 98, 13, lid=(126, 86, 150, 80))
    out += mouth_grin(94, 142, 142, 140, depth=8, teeth=2)
    out += cel(S([(116, 114), (90, 120), (70, 130), (88, 136), (114, 130)], 0.8), b, hl=False, line=5)
    out.append(el("ellipse", cx=150, cy=124, rx=8, ry=5, fill="#ff8a8a", opacity=0.5))
    out += limb([(86, 172), (70, 190)], 18, b)
    out.append(club(66, 196, 40, 118, p.get("weapon", "#a06a3a")))
    out += hand(66, 194, 13, b)
    return out


def bat(p):
    b, w = p["body"], p["wing"]
    out = [drop(120, 244, 46, op=0.18)]
    for sgn in (-1, 1):
        pts = [(120 + sgn * 30, 100), (120 + sgn * 70, 62), (120 + sgn * 108, 74), (120 + sgn * 104, 112),
               (120 + sgn * 88, 104), (120 + sgn * 78, 130), (120 + sgn * 62, 118), (120 + sgn * 48, 142),
               (120 + sgn * 32, 130)]
        shp = poly(pts)
        out += cel(shp, w, hl=False, piv=(0.5 - 0.3 * sgn, 0.1))
        for fx, fy in ((70, 66), (106, 76)):
            out.append(line(120 + sgn * 40, 110, 120 + sgn * (fx + 6), fy + 10, 4, shade(w, 0.4)))
    out += cel(S([(98, 84), (92, 42), (116, 72)], 0.5), b, hl=False)
    out += cel(S([(130, 72), (150, 40), (148, 86)], 0.5), b, hl=False)
    out += cel(E(120, 114, 46, 44), b)
    out.append(el("ellipse", cx=124, cy=132, rx=26, ry=20, fill=light(b, 0.3)))
    out += eye(102, 104, 14, white=p.get("eye", "#fff4a0"))
    out += eye(136, 102, 12, white=p.get("eye", "#fff4a0"))
    out.append(curve("M96 128Q114 140 134 128", 5))
    out.append(el("polygon", points="104,131 112,134 107,146", fill="#ffffff", stroke=INK, stroke_width=3))
    out.append(el("polygon", points="122,134 130,131 127,146", fill="#ffffff", stroke=INK, stroke_width=3))
    out += limb([(110, 156), (106, 172)], 8, shade(b, 0.2))
    out += limb([(132, 156), (136, 172)], 8, shade(b, 0.2))
    if p.get("hat"):
        out += p["hat"](120, 72)
    return out


def skeleton(p):
    bone, dark = p["bone"], p.get("socket", "#3b2a20")
    out = [drop(120, 244, 66)]
    out += limb([(108, 192), (104, 234)], 11, bone)
    out += limb([(134, 192), (140, 234)], 11, bone)
    out += cel(E(98, 238, 18, 9), bone, hl=False)
    out += cel(E(146, 238, 18, 9), bone, hl=False)
    out += limb([(150, 136), (168, 168), (160, 196)], 10, bone)
    out += hand(160, 198, 9, bone)
    out += limb([(122, 124), (122, 190)], 12, bone)
    for i, yy in enumerate((140, 156, 172)):
        wdt = 30 - i * 4
        out += limb([(122 - wdt, yy + 4), (122, yy - 4), (122 + wdt, yy + 4)], 8, bone)
    out += cel(E(121, 194, 26, 12), bone, hl=False)
    if p.get("armor"):
        out += p["armor"]()
    out += cel(R(96, 96, 48, 34, 12), bone, hl=False)
    for tx in (106, 116, 126, 136):
        out.append(line(tx, 116, tx, 128, 3, shade(bone, 0.4)))
    out += cel(S([(78, 80), (92, 44), (130, 36), (160, 56), (164, 92), (146, 112), (92, 112)]), bone)
    out += cel(E(100, 84, 14, 16), dark, hl=False, line=4)
    out += cel(E(136, 82, 12, 14), dark, hl=False, line=4)
    out.append(el("circle", cx=97, cy=86, r=5, fill=p["glow"]))
    out.append(el("circle", cx=133, cy=84, r=4.5, fill=p["glow"]))
    out.append(el("polygon", points="114,96 120,106 110,106", fill=dark))
    if p.get("hat"):
        out += p["hat"](122, 48)
    # rusty sword held forward
    out.append(g([cel(poly([(-6, 0), (6, 0), (5, -84), (0, -96), (-5, -84)]), p.get("blade", "#c8ccd6"),
                      hl=False, line=5),
                  line(0, -8, 0, -80, 3, "#ffffff", 0.6),
                  flatfill(R(-18, -2, 36, 9, 4), "#8a5a3a", line=4),
                  flatfill(R(-5, 6, 10, 20, 3), "#6a4a32", line=4)],
                 transform="translate(62 186) rotate(-18)"))
    out += limb([(96, 136), (76, 162), (64, 186)], 10, bone)
    out += hand(64, 188, 9, bone)
    return out


def mushroom(p):
    cap, stem = p["cap"], p["stem"]
    out = [drop(120, 244, 62)]
    out += cel(E(98, 236, 20, 11), shade(stem, 0.35), hl=False)
    out += cel(E(144, 236, 20, 11), shade(stem, 0.35), hl=False)
    out += limb([(160, 204), (182, 212)], 12, stem)
    out += hand(186, 214, 10, stem)
    out += cel(S([(84, 128), (156, 128), (168, 196), (120, 228), (72, 196)]), stem)
    out += limb([(80, 204), (58, 214)], 12, stem)
    out += hand(54, 216, 10, stem)
    out += cel(S([(22, 124), (46, 66), (120, 34), (194, 66), (218, 124), (120, 140)]), cap,
               hl_at=(0.3, 0.22), hl_size=(0.12, 0.07))
    for cx, cy, r in ((62, 96, 12), (106, 62, 14), (150, 84, 11), (186, 110, 9), (96, 112, 8), (150, 52, 7)):
        out.append(el("ellipse", cx=cx, cy=cy, rx=r, ry=r * 0.8, fill=p["spot"], stroke=INK,
                      stroke_width=4))
    out += eye(100, 164, 11)
    out += eye(132, 162, 10)
    out.append(curve("M100 190Q114 200 128 188", 5))
    out.append(el("ellipse", cx=88, cy=182, rx=8, ry=5, fill="#ff8a8a", opacity=0.55))
    out.append(el("ellipse", cx=146, cy=180, rx=7, ry=4, fill="#ff8a8a", opacity=0.55))
    if p.get("hat"):
        out += p["hat"](120, 40)
    return out


def ghost(p):
    b = p["body"]
    out = [drop(120, 244, 50, op=0.16)]
    body = S([(120, 38), (176, 62), (190, 130), (200, 204), (176, 190), (154, 214), (128, 194), (104, 216),
              (80, 194), (52, 210), (54, 130), (66, 64)], 0.9)
    tag, a = body
    out.append(draw(body, fill=shade(b, 0.2), opacity=0.95))
    out.append(draw(body, fill=b, opacity=0.95, transform="matrix(.88 0 0 .88 9 6)"))
    out.append(el("ellipse", cx=90, cy=70, rx=18, ry=9, fill="#ffffff", opacity=0.9, transform=rot(-30, 90, 70)))
    out.append(outline(body))
    out += cel(E(50, 136, 20, 12, -35), b, hl=False)
    out += cel(E(192, 140, 18, 11, 30), shade(b, 0.08), hl=False)
    out.append(el("ellipse", cx=96, cy=108, rx=11, ry=15, fill=INK))
    out.append(el("ellipse", cx=136, cy=106, rx=10, ry=14, fill=INK))
    out.append(el("circle", cx=92, cy=102, r=4, fill="#ffffff"))
    out.append(el("circle", cx=132, cy=100, r=3.5, fill="#ffffff"))
    out.append(el("ellipse", cx=114, cy=146, rx=13, ry=16, fill="#6a2a4a", stroke=INK, stroke_width=5))
    out.append(el("ellipse", cx=114, cy=154, rx=7, ry=6, fill="#ff7a8a"))
    out.append(el("ellipse", cx=80, cy=130, rx=9, ry=5, fill=p.get("blush", "#ff9ab0"), opacity=0.6))
    out.append(el("ellipse", cx=152, cy=128, rx=8, ry=5, fill=p.get("blush", "#ff9ab0"), opacity=0.6))
    if p.get("hat"):
        out += p["hat"](120, 46)
    return out


def orc(p):
    b, cl = p["body"], p["cloth"]
    out = [drop(120, 246, 80)]
    out += limb([(100, 200), (94, 234)], 26, b)
    out += limb([(146, 200), (152, 234)], 26, b)
    out += cel(E(88, 238, 24, 12), "#5a3e2a", hl=False)
    out += cel(E(158, 238, 24, 12), "#5a3e2a", hl=False)
    out += limb([(176, 140), (198, 176), (190, 200)], 26, b)
    out += hand(190, 202, 16, b)
    out += cel(S([(60, 132), (180, 132), (194, 200), (122, 222), (50, 200)]), b)
    out += cel(S([(66, 180), (178, 180), (186, 218), (122, 230), (58, 218)]), cl, hl=False)
    out.append(draw(R(60, 176, 124, 14, 6), fill=shade(cl, 0.5), stroke=INK, stroke_width=4))
    out.append(flatfill(C(122, 183, 10), "#c8ccd6", line=4))
    out.append(curve("M96 150Q110 162 122 150M124 150Q136 162 150 150", 4, shade(b, 0.45)))
    if p.get("armor"):
        out += p["armor"]()
    out += cel(S([(66, 86), (46, 72), (64, 104)], 0.5), b, hl=False)
    out += cel(S([(168, 82), (190, 66), (176, 102)], 0.5), b, hl=False)
    out += cel(S([(70, 92), (90, 56), (120, 50), (154, 56), (172, 94), (162, 132), (120, 144), (80, 132)]), b)
    out += eye(100, 90, 11, white=p.get("eye", "#fff2a0"), lid=(84, 76, 110, 84))
    out += eye(138, 88, 10, white=p.get("eye", "#fff2a0"), lid=(128, 82, 152, 74))
    out.append(curve("M90 124Q118 114 146 122", 6))
    for tx in (96, 136):
        out.append(el("polygon", points="%d,126 %d,124 %d,104" % (tx - 6, tx + 6, tx - 2), fill="#fff6dc",
                      stroke=INK, stroke_width=4, stroke_linejoin="round"))
    out.append(el("ellipse", cx=110, cy=106, rx=8, ry=5, fill=shade(b, 0.35)))
    if p.get("hat"):
        out += p["hat"](120, 56)
    # double-bladed axe in the front hand
    ax = p.get("blade", "#c8ccd6")
    out.append(g([flatfill(R(-6, -110, 12, 150, 5), "#8a5a3a", line=5),
                  cel(S([(6, -100), (30, -116), (36, -84), (30, -54), (6, -70)], 0.6), ax, hl=False, line=5),
                  cel(S([(-6, -100), (-30, -116), (-36, -84), (-30, -54), (-6, -70)], 0.6), ax, hl=False,
                      line=5),
                  line(-28, -106, -30, -64, 3, "#ffffff", 0.7)],
                 transform="translate(58 198) rotate(-5)"))
    out += limb([(72, 140), (56, 170), (58, 192)], 26, b)
    out += hand(58, 194, 16, b)
    return out


def wolf(p):
    b, belly = p["body"], p["belly"]
    out = [drop(124, 244, 90)]
    out += cel(S([(190, 160), (226, 118), (232, 86), (214, 118), (196, 140), (176, 150)], 0.7), b, hl=False)
    out += limb([(166, 190), (172, 232)], 20, shade(b, 0.15))
    out += limb([(98, 190), (92, 232)], 20, shade(b, 0.15))
    out += cel(S([(74, 146), (130, 136), (188, 146), (206, 178), (180, 204), (120, 206), (70, 196), (60, 170)]), b)
    out += limb([(180, 190), (190, 234)], 22, b)
    out += limb([(110, 194), (108, 234)], 22, b)
    for fx in (104, 186):
        out += cel(E(fx, 237, 17, 9), light(b, 0.2), hl=False)
    out += cel(S([(66, 150), (94, 156), (104, 192), (78, 210), (58, 184)], 0.7), belly, hl=False)
    # head: skull with a snout reaching left
    out += cel(S([(68, 62), (84, 30), (96, 66)], 0.4), b, hl=False)
    out += cel(S([(104, 64), (124, 30), (130, 74)], 0.4), b, hl=False)
    out.append(draw(S([(80, 60), (85, 42), (90, 62)], 0.4), fill="#e88a8a"))
    out += cel(S([(60, 70), (96, 56), (132, 76), (138, 118), (114, 150), (70, 150), (24, 128), (14, 108),
                  (34, 92)], 0.8), b)
    out.append(draw(S([(18, 112), (44, 108), (80, 128), (98, 150), (70, 152), (26, 130)], 0.8), fill=belly))
    out.append(outline(S([(60, 70), (96, 56), (132, 76), (138, 118), (114, 150), (70, 150), (24, 128), (14, 108),
                          (34, 92)], 0.8)))
    out += cel(E(16, 106, 10, 8), INK, hl=False, line=0)
    out.append(el("circle", cx=13, cy=103, r=3, fill="#ffffff", opacity=0.8))
    out += eye(62, 88, 11, white=p.get("eye", "#ffe066"), lid=(44, 76, 72, 82))
    out += eye(94, 86, 10, white=p.get("eye", "#ffe066"), lid=(86, 80, 110, 74))
    out.append(curve("M24 124Q50 138 76 130", 5))
    out.append(el("polygon", points="36,128 44,130 40,142", fill="#ffffff", stroke=INK, stroke_width=3))
    out.append(el("polygon", points="60,132 68,131 64,144", fill="#ffffff", stroke=INK, stroke_width=3))
    if p.get("hat"):
        out += p["hat"](96, 58)
    return out


def spider(p):
    b, mark = p["body"], p["mark"]
    out = [drop(120, 244, 100)]
    legs = []
    for i, (kx, fx) in enumerate(((70, 20), (90, 40), (140, 190), (162, 222))):
        side = -1 if fx < 120 else 1
        by = 176 + (i % 2) * 8
        legs.append([(120 + side * 20, by), (kx, 112 + (i % 2) * 14), (fx, 232 - (i % 2) * 4)])
    for lg in legs[1::2] + legs[0::2]:
        out += limb(lg, 13, shade(b, 0.1), hl=False)
    out += cel(E(154, 156, 62, 52), b)
    out += cel(S([(134, 138), (160, 126), (176, 148), (156, 172), (142, 158)], 0.8), mark, hl=False, line=4)
    out += cel(E(90, 178, 40, 36), b, hl_size=(0.18, 0.1))
    out += eye(76, 170, 11, white=p.get("eye", "#ff6a5a"), pupil="#3b0a0a")
    out += eye(102, 168, 10, white=p.get("eye", "#ff6a5a"), pupil="#3b0a0a")
    for cx, cy in ((72, 152), (90, 148), (108, 152)):
        out.append(el("circle", cx=cx, cy=cy, r=5, fill=p.get("eye", "#ff6a5a"), stroke=INK, stroke_width=3))
    out.append(el("path", d="M74 196Q78 214 70 220M98 196Q94 214 102 220", fill="none", stroke=INK,
                  stroke_width=7, stroke_linecap="round"))
    out.append(el("path", d="M74 196Q78 214 70 220M98 196Q94 214 102 220", fill="none", stroke="#f0f0e0",
                  stroke_width=3, stroke_linecap="round"))
    if p.get("hat"):
        out += p["hat"](154, 108)
    return out


GW, GH = 260, 300


def golem(p):
    st, glow = p["stone"], p["glow"]
    out = [drop(130, 286, 100)]
    out += cel(S([(84, 224), (112, 224), (116, 282), (74, 282)], 0.6), shade(st, 0.1))
    out += cel(S([(148, 224), (178, 224), (188, 282), (144, 282)], 0.6), shade(st, 0.1))
    out += cel(S([(196, 120), (236, 134), (244, 200), (232, 244), (196, 238), (190, 180)], 0.8), st)
    out += cel(S([(60, 130), (130, 98), (204, 124), (218, 208), (132, 240), (46, 212)], 0.9), st,
               hl_size=(0.12, 0.06))
    out.append(curve("M100 150L118 170L108 196M166 136L156 160", 5, shade(st, 0.45)))
    out.append(el("path", d="M120 178L132 164L144 178L132 192Z", fill=glow, stroke=INK, stroke_width=4))
    out.append(el("circle", cx=132, cy=178, r=20, fill=glow, opacity=0.25))
    for mx, my, mr in ((84, 116, 20), (182, 118, 16)):
        out.append(draw(S([(mx - mr, my + 4), (mx - mr * 0.3, my - mr * 0.5), (mx + mr * 0.6, my - mr * 0.4),
                           (mx + mr, my + 6), (mx, my + mr * 0.5)], 0.7), fill=p["moss"], stroke=INK,
                        stroke_width=4))
    out += cel(S([(98, 64), (128, 44), (166, 60), (172, 100), (132, 116), (94, 102)], 0.8), light(st, 0.1))
    if p.get("hat"):
        out += p["hat"](132, 50)
    out.append(el("path", d="M104 78L126 84L104 90Z", fill=glow, stroke=INK, stroke_width=4,
                  stroke_linejoin="round"))
    out.append(el("path", d="M138 84L158 78L158 90Z", fill=glow, stroke=INK, stroke_width=4,
                  stroke_linejoin="round"))
    out.append(line(112, 102, 146, 100, 5))
    out += cel(S([(38, 128), (76, 120), (84, 170), (70, 214), (30, 218), (18, 170)], 0.8), st)
    out += cel(S([(10, 206), (52, 194), (84, 214), (76, 256), (30, 262), (4, 240)], 0.8), shade(st, 0.05))
    out.append(curve("M30 222L40 238M54 214L60 232", 4, shade(st, 0.5)))
    return out


def imp(p):
    b = p["body"]
    out = [drop(120, 244, 60)]
    # wings behind
    for sgn in (-1, 1):
        pts = [(120 + sgn * 20, 140), (120 + sgn * 74, 92), (120 + sgn * 92, 110), (120 + sgn * 78, 130),
               (120 + sgn * 80, 150), (120 + sgn * 60, 152), (120 + sgn * 40, 168)]
        out += cel(poly(pts), p["wing"], hl=False, piv=(0.5 - 0.3 * sgn, 0.1))
    out.append(curve("M150 210Q196 214 196 176Q196 156 210 150", 9))
    out.append(curve("M150 210Q196 214 196 176Q196 156 210 150", 4, b))
    out += cel(poly([(204, 136), (224, 144), (214, 162), (206, 152)]), b, hl=False, line=4)
    out += limb([(106, 206), (102, 234)], 16, b)
    out += limb([(136, 206), (140, 234)], 16, b)
    out += cel(E(96, 238, 16, 8), shade(b, 0.5), hl=False)
    out += cel(E(146, 238, 16, 8), shade(b, 0.5), hl=False)
    out += cel(S([(94, 160), (146, 160), (156, 206), (120, 218), (84, 206)]), b)
    out.append(el("ellipse", cx=122, cy=194, rx=18, ry=14, fill=light(b, 0.25)))
    out += limb([(146, 170), (162, 190)], 12, b)
    out += cel(S([(84, 74), (74, 36), (100, 66)], 0.4), p["horn"], hl=False)
    out += cel(S([(138, 64), (156, 30), (156, 76)], 0.4), p["horn"], hl=False)
    out += cel(S([(62, 112), (76, 80), (120, 62), (164, 80), (176, 116), (160, 150), (120, 162), (78, 150)]), b)
    out += cel(S([(64, 114), (34, 100), (58, 128)], 0.5), b, hl=False)
    out += eye(98, 108, 14, white="#fff4a0", lid=(82, 90, 108, 98))
    out += eye(138, 106, 12, white="#fff4a0", lid=(128, 96, 152, 88))
    out += mouth_grin(94, 136, 140, 134, depth=8, teeth=2, col="#5a1a2a")
    if p.get("hat"):
        out += p["hat"](120, 66)
    # trident
    tr = p.get("fork", "#f2c94c")
    out.append(g([flatfill(R(-4, -130, 8, 160, 3), "#8a5a3a", line=4),
                  el("path", d="M-22 -150L-22 -124Q-22 -112 0 -112Q22 -112 22 -124L22 -150M0 -160L0 -112",
                     fill="none", stroke=INK, stroke_width=13, stroke_linecap="round", stroke_linejoin="round"),
                  el("path", d="M-22 -150L-22 -124Q-22 -112 0 -112Q22 -112 22 -124L22 -150M0 -160L0 -112",
                     fill="none", stroke=tr, stroke_width=6, stroke_linecap="round", stroke_linejoin="round")],
                 transform="translate(62 204) rotate(-10)"))
    out += limb([(94, 170), (70, 184)], 12, b)
    out += hand(66, 186, 10, b)
    return out


def beetle(p):
    sh, b = p["shell"], p["body"]
    out = [drop(122, 244, 96)]
    for x0, x1 in ((96, 66), (130, 124), (166, 186)):
        out += limb([(x0, 190), ((x0 + x1) / 2 - 6, 206), (x1, 236)], 10, b, hl=False)
    out += cel(S([(62, 150), (94, 100), (150, 88), (206, 112), (224, 166), (196, 206), (120, 214), (70, 198)]),
               sh, hl_size=(0.14, 0.06))
    out.append(curve("M150 92Q146 150 156 210", 6))
    out.append(curve("M100 120Q118 104 140 100M170 104Q196 114 208 140", 5, "#ffffff", 0.5))
    out += cel(E(62, 172, 34, 30), b)
    # the big horn reaches forward and up
    out += cel(S([(46, 160), (18, 132), (14, 96), (30, 120), (58, 142)], 0.6), p["horn"], hl=False)
    out += eye(54, 168, 10, white="#fff4a0")
    out += eye(76, 166, 9, white="#fff4a0")
    out.append(curve("M42 190Q52 196 64 190", 5))
    if p.get("hat"):
        out += p["hat"](150, 92)
    return out


def cyclops(p):
    b, cl = p["body"], p["cloth"]
    out = [drop(130, 286, 96)]
    out += limb([(108, 236), (102, 276)], 30, b)
    out += limb([(156, 236), (162, 276)], 30, b)
    out += cel(E(94, 280, 26, 12), "#6a4a32", hl=False)
    out += cel(E(170, 280, 26, 12), "#6a4a32", hl=False)
    out += limb([(190, 150), (214, 190), (206, 222)], 28, b)
    out += hand(206, 224, 17, b)
    out += cel(S([(62, 120), (130, 96), (198, 120), (214, 200), (130, 248), (48, 204)], 0.9), b)
    out.append(el("ellipse", cx=128, cy=184, rx=46, ry=36, fill=light(b, 0.25)))
    out += cel(S([(56, 210), (204, 210), (196, 254), (172, 240), (150, 258), (124, 242), (100, 258), (78, 240),
                  (62, 252)], 0.5), cl, hl=False)
    out.append(draw(R(52, 202, 156, 16, 7), fill=shade(cl, 0.5), stroke=INK, stroke_width=4))
    out += cel(S([(112, 52), (124, 18), (136, 52)], 0.4), p["horn"], hl=False)
    out += cel(S([(70, 92), (88, 54), (128, 42), (170, 56), (184, 96), (172, 136), (126, 150), (82, 138)]), b)
    out += eye(118, 92, 26, white="#ffffff", lid=(88, 62, 150, 60))
    out += mouth_grin(96, 128, 148, 126, depth=8, teeth=3, col="#5a1a2a")
    if p.get("hat"):
        out += p["hat"](128, 50)
    out.append(club(56, 230, 30, 120, p.get("weapon", "#a06a3a")))
    out += limb([(72, 140), (50, 190), (56, 226)], 28, b)
    out += hand(56, 228, 17, b)
    return out


def snake(p):
    b, belly = p["body"], p["belly"]
    out = [drop(124, 244, 90)]
    out += cel(E(132, 222, 84, 22), b, hl=False)
    out += cel(E(138, 198, 62, 20), shade(b, 0.05), hl=False)
    out.append(curve("M70 218Q130 236 200 216", 4, belly, 0.8))
    neck = [(150, 190), (176, 160), (150, 120), (112, 108)]
    out += limb(neck, 40, b)
    out.append(curve(smooth(neck, False), 8, belly, 0.9).replace("<path", '<path transform="translate(-8 10)"'))
    for i, (sx, sy) in enumerate(((166, 176), (164, 140), (136, 114))):
        out.append(el("ellipse", cx=sx, cy=sy, rx=7, ry=5, fill=p["spot"], opacity=0.9))
    head = S([(50, 92), (80, 74), (122, 80), (140, 104), (120, 128), (80, 130), (46, 118)], 0.8)
    out += cel(head, b)
    out.append(el("path", d="M48 116Q40 130 26 128M40 126Q34 140 24 142", fill="none", stroke="#e0405a",
                  stroke_width=4, stroke_linecap="round"))
    out += eye(76, 92, 11, white="#ffe066", lid=(60, 78, 90, 84))
    out += eye(104, 90, 10, white="#ffe066")
    out.append(curve("M50 112Q76 120 100 114", 4))
    if p.get("hat"):
        out += p["hat"](96, 76)
    return out


# Gear that turns a recolour into a visibly tougher monster.


def horned_helmet(col="#b8bcc8"):
    def f(cx, top):
        return ([cel(S([(cx - 40, top + 14), (cx - 64, top - 14), (cx - 58, top - 30), (cx - 30, top)], 0.5),
                     "#f4ecd8", hl=False, line=5),
                 cel(S([(cx + 40, top + 14), (cx + 64, top - 14), (cx + 58, top - 30), (cx + 30, top)], 0.5),
                     "#f4ecd8", hl=False, line=5),
                 cel(P("M%s %sQ%s %s %s %sZ" % tuple(num(v) for v in (
                     cx - 46, top + 18, cx, top - 40, cx + 46, top + 18))), col, line=5, hl=False),
                 el("ellipse", cx=cx - 18, cy=top - 2, rx=10, ry=5, fill=light(col), transform=rot(-25, cx - 18, top - 2)),
                 flatfill(R(cx - 48, top + 10, 96, 14, 6), shade(col, 0.25), line=5)])
    return f


def crown(col="#f2c94c"):
    def f(cx, top):
        pts = [(cx - 30, top + 6), (cx - 34, top - 26), (cx - 16, top - 10), (cx, top - 34), (cx + 16, top - 10),
               (cx + 34, top - 26), (cx + 30, top + 6)]
        return [cel(poly(pts), col, hl=False, line=5),
                el("circle", cx=cx, cy=top - 6, r=5, fill="#e0405a", stroke=INK, stroke_width=3)]
    return f


def hood(col):
    def f(cx, top):
        return [cel(P("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % tuple(num(v) for v in (
            cx - 52, top + 30, cx - 40, top - 30, cx + 20, top - 24, cx + 56, top + 30, cx, top + 4))), col,
            line=5)]
    return f


def shoulder_plates(col="#9aa2b8"):
    def f():
        return [cel(E(72, 138, 26, 18, -20), col, line=5), cel(E(172, 136, 26, 18, 20), col, line=5)]
    return f


MONSTERS = {
    1: (goblin, dict(body="#8cc84b", cloth="#b0703c")),
    2: (bat, dict(body="#8a62c8", wing="#6a48a8")),
    3: (skeleton, dict(bone="#f2ecd8", glow="#ffb02e")),
    4: (mushroom, dict(cap="#e8453c", stem="#f6e6c6", spot="#fff8ec")),
    5: (ghost, dict(body="#e6f0ff")),
    6: (orc, dict(body="#6fa860", cloth="#7a5a3a")),
    7: (wolf, dict(body="#8f94a8", belly="#e6e2d8")),
    8: (spider, dict(body="#5a4670", mark="#e8453c")),
    9: (golem, dict(stone="#b0a894", glow="#5ee0f0", moss="#7cc04a")),
    10: (imp, dict(body="#e8553c", wing="#8a2a3a", horn="#f4ecd8")),
    11: (beetle, dict(shell="#2fa0a8", body="#3a4a6a", horn="#f2c94c")),
    12: (cyclops, dict(body="#8aa0e0", cloth="#b0703c", horn="#f4ecd8")),
    13: (snake, dict(body="#a8c83c", belly="#f4e8a0", spot="#5a7a20")),
    14: (wolf, dict(body="#a8d4f0", belly="#ffffff", eye="#9af0ff", hat=hood("#4a6ab0"))),
    15: (skeleton, dict(bone="#d8d0c0", glow="#5ef0a0", socket="#2a1a3a", blade="#9a8ad0",
                        hat=horned_helmet("#6a6a8a"))),
    16: (golem, dict(stone="#7a5a5a", glow="#ffb02e", moss="#e8553c", hat=crown())),
    17: (orc, dict(body="#9a78c0", cloth="#3a3a5a", eye="#ff9a5a", blade="#e0e4ee",
                   hat=horned_helmet("#8a8fa0"), armor=shoulder_plates())),
    18: (bat, dict(body="#d04a5a", wing="#7a1a3a", eye="#ffe066", hat=crown())),
    19: (cyclops, dict(body="#e07a5a", cloth="#5a3a6a", horn="#f2c94c", weapon="#7a6a6a", hat=crown())),
}


def monster_svg(n):
    fn, pal = MONSTERS[n]
    big = fn in (golem, cyclops)
    w, h = (GW, GH) if big else (MW, MH)
    body = fn(pal)
    if fn is golem:  # the fist reaches far forward; keep it on the canvas
        body = g(body, transform="translate(8 0)")
    return doc(w, h, body)

# ---------------------------------------------------------------------------
# Named fighters that stand on enemy floors.

SKIN = "#f6c8a0"


def dunpai():
    """A foot soldier hiding behind a big tower shield, spear held upright."""
    out = [drop(130, 286, 96)]
    steel, red, gold = "#c8ccd6", "#d8473a", "#f2c94c"
    # spear behind everything
    out += limb([(198, 40), (198, 276)], 10, "#a06a3a")
    out += cel(S([(188, 46), (198, 8), (208, 46), (198, 56)], 0.6), steel, hl=False, line=5)
    out.append(flatfill(R(188, 54, 20, 10, 4), red, line=4))
    out += limb([(122, 236), (116, 274)], 24, "#6a6a8a")
    out += limb([(160, 236), (166, 274)], 24, "#6a6a8a")
    out += cel(E(110, 278, 22, 11), "#6a4a32", hl=False)
    out += cel(E(172, 278, 22, 11), "#6a4a32", hl=False)
    out += cel(S([(100, 150), (176, 150), (192, 226), (140, 248), (92, 226)]), red)
    out += cel(S([(108, 154), (170, 154), (176, 204), (138, 214), (104, 204)], 0.8), steel, hl_size=(0.16, 0.1))
    out.append(draw(R(96, 210, 94, 12, 5), fill="#6a4a32", stroke=INK, stroke_width=4))
    out += limb([(176, 166), (196, 188)], 20, red)
    out += hand(198, 192, 12, SKIN)
    # head and helmet
    out += cel(E(140, 112, 40, 38), SKIN)
    out += eye(122, 124, 10, lid=(110, 114, 130, 117))
    out += eye(148, 122, 9, lid=(142, 115, 158, 112))
    out.append(curve("M124 142Q132 146 140 140", 5))
    out.append(el("ellipse", cx=162, cy=136, rx=7, ry=4, fill="#ff8a8a", opacity=0.55))
    out += cel(P("M96 108Q98 62 140 60Q182 62 184 108L172 108Q168 84 140 84Q112 84 108 108Z"), steel, hl=False)
    out.append(el("ellipse", cx=118, cy=76, rx=12, ry=6, fill="#ffffff", opacity=0.8, transform=rot(-25, 118, 76)))
    out += cel(S([(134, 64), (130, 36), (150, 20), (170, 30), (160, 44), (148, 64)], 0.7), red, hl=False, line=5)
    out.append(flatfill(R(94, 100, 92, 12, 6), gold, line=5))
    # the big shield in front
    sh = S([(36, 160), (84, 148), (132, 160), (134, 236), (84, 282), (34, 236)], 0.8)
    out += cel(sh, gold, hl=False)
    inner = S([(48, 170), (84, 160), (120, 170), (121, 232), (84, 268), (46, 232)], 0.8)
    out += cel(inner, "#3a78c8", line=4, hl_at=(0.3, 0.18), hl_size=(0.12, 0.06))
    out += cel(poly(star_pts(84, 212, 27, 12)), gold, hl=False, line=5)
    out += hand(112, 170, 11, SKIN)
    for rx_, ry_ in ((44, 166), (124, 166), (42, 238), (126, 238)):
        out.append(flatfill(C(rx_, ry_, 4), "#fff6c0", line=3))
    return out


def huwan():
    """A tiger warrior in a studded vest with a broad curved sabre."""
    fur, white, stripe = "#f08a2c", "#fff6e8", "#3b2a20"
    out = [drop(130, 286, 92)]
    out.append(curve("M178 236Q232 238 230 196Q228 170 244 160", 16))
    out.append(curve("M178 236Q232 238 230 196Q228 170 244 160", 8, fur))
    for tx, ty in ((222, 226), (230, 196), (236, 172)):
        out.append(line(tx - 6, ty - 4, tx + 6, ty + 4, 4, stripe))
    out += limb([(118, 236), (114, 274)], 26, fur)
    out += limb([(158, 236), (164, 274)], 26, fur)
    out += cel(E(108, 278, 22, 10), white, hl=False)
    out += cel(E(170, 278, 22, 10), white, hl=False)
    out += limb([(178, 160), (198, 196), (190, 222)], 24, fur)
    out += hand(190, 224, 14, white)
    out += cel(S([(92, 148), (180, 148), (196, 226), (138, 248), (84, 226)]), fur)
    out.append(draw(S([(116, 160), (158, 160), (160, 220), (138, 236), (114, 220)], 0.8), fill=white))
    out += cel(S([(88, 150), (118, 150), (118, 232), (86, 226)], 0.5), "#3a6ab0", hl=False, line=5)
    out += cel(S([(158, 150), (186, 150), (194, 226), (160, 232)], 0.5), "#3a6ab0", hl=False, line=5)
    for sx, sy in ((100, 172), (102, 204), (176, 172), (178, 204)):
        out.append(flatfill(C(sx, sy, 4), "#f2c94c", line=3))
    out.append(draw(R(84, 214, 112, 14, 6), fill="#d8473a", stroke=INK, stroke_width=4))
    # head
    out += cel(C(104, 64, 16), fur, hl=False)
    out += cel(C(168, 60, 16), fur, hl=False)
    out.append(el("circle", cx=104, cy=66, r=8, fill="#ff9a9a"))
    out.append(el("circle", cx=168, cy=62, r=8, fill="#ff9a9a"))
    head = S([(84, 100), (100, 66), (138, 54), (176, 66), (190, 104), (176, 136), (136, 148), (94, 138)])
    out += cel(head, fur)
    for d in ("M130 58L134 72L138 58", "M112 64L120 76", "M160 62L152 76", "M186 98L174 102",
              "M186 114L172 114"):
        out.append(curve(d, 5, stripe))
    out.append(draw(S([(84, 112), (104, 100), (126, 110), (134, 130), (116, 144), (90, 136)], 0.8), fill=white))
    out.append(draw(S([(132, 114), (150, 104), (172, 114), (168, 136), (144, 140)], 0.8), fill=white))
    out.append(outline(head))
    out += eye(112, 94, 11, white="#ffe066", lid=(98, 82, 122, 86))
    out += eye(150, 92, 10, white="#ffe066", lid=(142, 84, 164, 78))
    out.append(el("path", d="M118 110L132 110L125 120Z", fill="#e0606a", stroke=INK, stroke_width=4,
                  stroke_linejoin="round"))
    out.append(curve("M112 126Q118 132 125 124Q132 132 140 126", 4))
    out.append(el("polygon", points="112,128 118,129 114,138", fill="#ffffff", stroke=INK, stroke_width=2.5))
    # broad sabre in the front paw
    out.append(g([cel(P("M-6 0L-8 -96Q-10 -130 14 -150Q30 -112 10 -96L8 0Z"), "#d8dce6", hl=False, line=5),
                  curve("M-2 -10L-3 -96Q-4 -122 10 -138", 3, "#ffffff", 0.7),
                  flatfill(R(-22, -2, 44, 10, 5), "#f2c94c", line=4),
                  flatfill(R(-6, 8, 12, 26, 4), "#6a4a32", line=4)],
                 transform="translate(64 206) rotate(-16)"))
    out += limb([(96, 160), (74, 190), (66, 206)], 24, fur)
    out += hand(64, 208, 14, white)
    return out


def bear():
    """A big brown bear rearing up, one paw raised to swipe."""
    fur, belly, muzzle = "#a86a3c", "#e8c08a", "#f2d8b0"
    out = [drop(130, 286, 100)]
    out += limb([(110, 238), (104, 274)], 34, shade(fur, 0.05))
    out += limb([(164, 238), (170, 274)], 34, shade(fur, 0.05))
    out += cel(E(98, 278, 26, 12), shade(fur, 0.25), hl=False)
    out += cel(E(176, 278, 26, 12), shade(fur, 0.25), hl=False)
    out += limb([(184, 150), (206, 190), (198, 226)], 32, fur)
    out += hand(198, 228, 18, fur)
    out += cel(S([(72, 140), (132, 116), (196, 140), (214, 220), (136, 256), (58, 220)], 0.9), fur)
    out.append(draw(S([(96, 170), (136, 154), (176, 170), (180, 226), (136, 244), (92, 226)], 0.9), fill=belly))
    out += cel(C(92, 50, 18), fur, hl=False)
    out += cel(C(164, 46, 18), fur, hl=False)
    out.append(el("circle", cx=92, cy=52, r=9, fill=belly))
    out.append(el("circle", cx=164, cy=48, r=9, fill=belly))
    out += cel(S([(78, 84), (96, 54), (130, 44), (168, 54), (184, 90), (174, 128), (128, 142), (84, 128)]), fur)
    out += cel(E(112, 112, 30, 22), muzzle, hl=False, line=5)
    out += cel(E(100, 100, 11, 8), INK, hl=False, line=0)
    out.append(el("ellipse", cx=97, cy=97, rx=4, ry=2.5, fill="#ffffff", opacity=0.8))
    out.append(curve("M100 108L102 118M90 122Q102 128 114 120", 4))
    out += eye(104, 80, 9, lid=(92, 68, 112, 74))
    out += eye(140, 78, 9, lid=(132, 70, 152, 66))
    out.append(curve("M156 58L150 72M162 62L158 76", 4, shade(fur, 0.4)))
    # the raised front paw with claws
    out += limb([(86, 150), (56, 128), (46, 92)], 32, fur)
    out += cel(C(44, 84, 22), fur)
    for cx_, cy_ in ((28, 66), (40, 60), (54, 62)):
        out.append(el("path", d="M%s %sL%s %sL%s %sZ" % tuple(num(v) for v in (
            cx_ - 5, cy_ + 8, cx_, cy_ - 8, cx_ + 5, cy_ + 8)), fill="#fff6dc", stroke=INK, stroke_width=4,
            stroke_linejoin="round"))
    out.append(el("ellipse", cx=44, cy=90, rx=10, ry=8, fill=belly, opacity=0.8))
    return out


def kappa():
    """A turtle-like water imp: shell on its back, beak, a water dish on its head."""
    skin, shellc, beak = "#6cc06a", "#8a6a3a", "#f2c94c"
    out = [drop(120, 244, 76)]
    out += cel(S([(120, 116), (176, 112), (214, 150), (208, 206), (164, 224), (132, 196)], 0.9), shellc)
    for d in ("M150 130L170 150L160 178L140 172M170 150L200 158M160 178L180 206", ):
        out.append(curve(d, 5, shade(shellc, 0.4)))
    out.append(draw(S([(126, 122), (140, 118), (136, 150), (126, 190)], 0.7), fill="#f2e0a0", stroke=INK,
                    stroke_width=4))
    out += limb([(108, 204), (102, 234)], 18, skin)
    out += limb([(138, 204), (144, 234)], 18, skin)
    for fx in (94, 152):
        out += cel(P("M%s 230L%s 230L%s 244L%s 238L%s 244L%s 238L%s 244Z" % tuple(num(v) for v in (
            fx - 14, fx + 14, fx + 18, fx + 8, fx, fx - 8, fx - 18))), skin, hl=False, line=5)
    out += cel(S([(88, 140), (148, 140), (160, 204), (120, 218), (80, 204)]), skin)
    out.append(draw(S([(96, 150), (140, 150), (146, 200), (120, 210), (92, 200)], 0.8), fill="#e8f0a0"))
    for yy in (164, 180, 196):
        out.append(line(98, yy, 142, yy, 3, shade("#e8f0a0", 0.3)))
    out += cel(S([(64, 90), (84, 60), (124, 54), (164, 62), (178, 94), (164, 128), (120, 140), (78, 128)]), skin)
    # hair tufts ringing the dish, then the dish with its water
    # a scalloped fringe of hair hangs down around the dish
    fringe = "M66 66Q70 44 122 42Q174 44 178 66"
    for i in range(7):
        x0 = 178 - i * 16
        fringe += "Q%s %s %s %s" % (num(x0 - 8), 84 if i % 2 else 80, num(x0 - 16), 66)
    fringe += "Z"
    out += cel(P(fringe), "#2f8a5a", hl=False, line=5)
    out += cel(E(122, 48, 42, 12), "#f4f4f0", hl=False)
    out.append(el("ellipse", cx=120, cy=46, rx=32, ry=7, fill="#6ac8f0"))
    out.append(el("ellipse", cx=108, cy=44, rx=10, ry=2.5, fill="#ffffff", opacity=0.9))
    out += eye(98, 98, 12)
    out += eye(134, 96, 11)
    out += cel(S([(96, 112), (62, 120), (56, 130), (94, 132)], 0.6), beak, hl=False, line=5)
    out.append(curve("M62 125L94 122", 4))
    out.append(el("ellipse", cx=148, cy=114, rx=8, ry=5, fill="#ff8a8a", opacity=0.55))
    out += limb([(88, 156), (64, 176)], 14, skin)
    out += cel(P("M52 170L66 166L72 180L62 186L52 184Z"), skin, hl=False, line=5)
    out += limb([(150, 160), (172, 178)], 14, skin)
    out += cel(C(176, 182, 10), skin, hl=False)
    return out


CHARACTERS = {"dunpai": dunpai, "huwan": huwan, "bear": bear}

# ---------------------------------------------------------------------------
# Pick-ups and props, 240x240, resting on y=214.

IW = 240
STEEL = "#cdd3de"
GOLD = "#f5c33b"
WOOD = "#b07a44"
RED = "#e0473c"


def held(items, deg=45, cx=120, cy=116):
    """Lays a weapon drawn pointing up around (0,0) diagonally across the tile."""
    return g(items, transform="translate(%s %s) rotate(%s)" % (num(cx), num(cy), num(deg)))


def sword():
    b = [cel(poly([(-13, 36), (-13, -70), (0, -96), (13, -70), (13, 36)]), STEEL, hl=False),
         el("path", d="M-3 30L-3 -70L0 -82", stroke="#ffffff", stroke_width=4, fill="none", opacity=0.8,
            stroke_linecap="round"),
         el("path", d="M7 30L7 -68", stroke=shade(STEEL, 0.25), stroke_width=4, fill="none"),
         cel(S([(-44, 36), (-36, 30), (36, 30), (44, 36), (36, 48), (-36, 48)], 0.5), GOLD, hl=False),
         cel(R(-8, 48, 16, 34, 6), "#7a4a2a", hl=False),
         line(-8, 60, 8, 56, 3, shade("#7a4a2a", 0.4)), line(-8, 72, 8, 68, 3, shade("#7a4a2a", 0.4)),
         cel(C(0, 90, 11), GOLD, hl=False),
         el("circle", cx=-3, cy=87, r=3.5, fill="#ffffff", opacity=0.8)]
    return [drop(120, 214, 78), held(b)]


def knife():
    b = [cel(P("M-10 22L-10 -30Q-8 -62 14 -78Q10 -40 10 22Z"), STEEL, hl=False),
         curve("M-3 16L-3 -30Q-2 -50 8 -64", 3.5, "#ffffff", 0.8),
         cel(R(-26, 20, 52, 12, 6), "#8a5a3a", hl=False),
         cel(R(-9, 32, 18, 40, 7), "#d8473a", hl=False),
         line(-9, 44, 9, 44, 3, shade("#d8473a", 0.4)), line(-9, 56, 9, 56, 3, shade("#d8473a", 0.4)),
         cel(C(0, 78, 9), GOLD, hl=False)]
    return [drop(120, 204, 58), held(b, 40, 120, 120)]


def shield():
    out = [drop(120, 216, 76)]
    outer = S([(40, 50), (120, 34), (200, 50), (202, 130), (120, 212), (38, 130)], 0.7)
    out += cel(outer, GOLD, hl=False)
    inner = S([(56, 62), (120, 50), (184, 62), (186, 128), (120, 192), (54, 128)], 0.7)
    out.append(draw(inner, fill="#f6ecd6"))
    out.append(el("path", d="M120 52L184 62L186 128L122 122Z", fill=RED))
    out.append(el("path", d="M120 122L56 126Q64 160 120 192Z", fill=RED))
    out.append(el("path", d="M122 122L186 128Q174 162 120 192Z", fill=shade("#f6ecd6", 0.18)))
    out.append(el("path", d="M120 52L56 62L54 126L120 122Z", fill="#f6ecd6"))
    out.append(outline(inner, 4))
    out.append(line(120, 52, 120, 192, 4))
    out.append(line(55, 124, 186, 126, 4))
    out.append(el("ellipse", cx=80, cy=70, rx=16, ry=7, fill="#ffffff", opacity=0.7, transform=rot(-15, 80, 70)))
    out += cel(C(120, 123, 20), GOLD)
    return out


def shuriken():
    pts = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        r = 92 if i % 2 == 0 else 26
        pts.append((r * math.cos(a), r * math.sin(a)))
    star = [cel(poly(pts), "#aab2c2", hl=False),
            el("polygon", points="0,-92 -18,-18 0,-26", fill="#ffffff", opacity=0.55),
            el("polygon", points="92,0 18,-18 26,0", fill="#ffffff", opacity=0.35),
            cel(C(0, 0, 16), "#5a6070", hl=False, line=5),
            el("circle", cx=0, cy=0, r=7, fill=INK)]
    return [drop(120, 214, 70), g(star, transform="translate(120 112) rotate(20)"),
            curve("M22 150Q30 176 52 190", 5, INK, 0.35), curve("M196 64Q212 84 214 108", 5, INK, 0.35)]


def mace():
    spikes = []
    for i in range(8):
        a = math.radians(i * 45)
        cx_, cy_ = 30 * math.cos(a), -60 + 30 * math.sin(a)
        tx, ty = 50 * math.cos(a), -60 + 50 * math.sin(a)
        px_, py_ = 9 * math.cos(a + math.pi / 2), 9 * math.sin(a + math.pi / 2)
        spikes.append(el("polygon", points="%s,%s %s,%s %s,%s" % tuple(num(v) for v in (
            cx_ + px_, cy_ + py_, tx, ty, cx_ - px_, cy_ - py_)), fill=STEEL, stroke=INK, stroke_width=5,
            stroke_linejoin="round"))
    b = [cel(R(-9, -40, 18, 120, 7), "#8a5a3a", hl=False),
         cel(R(-13, 44, 26, 10, 4), GOLD, hl=False, line=4)] + spikes + [
         cel(C(0, -60, 34), "#8a92a6"), cel(C(0, 84, 10), GOLD, hl=False)]
    return [drop(120, 214, 70), held(b, 40, 122, 124)]


def pollaxe():
    b = [cel(R(-7, -90, 14, 190, 6), "#8a5a3a", hl=False),
         cel(R(-10, 60, 20, 12, 4), GOLD, hl=False, line=4),
         cel(poly([(-6, -92), (0, -118), (6, -92)]), STEEL, hl=False, line=5),
         cel(P("M6 -90Q52 -104 66 -60Q52 -18 6 -32Z"), STEEL, hl=False),
         curve("M18 -84Q46 -88 56 -60", 4, "#ffffff", 0.8),
         cel(P("M-6 -76L-30 -70L-22 -60L-6 -58Z"), STEEL, hl=False, line=5),
         cel(R(-10, -90, 20, 52, 5), GOLD, hl=False, line=5),
         el("circle", cx=0, cy=-64, r=5, fill=RED, stroke=INK, stroke_width=3)]
    return [drop(120, 216, 80), held(b, 38, 118, 124)]


def sword2():
    blade = "#b9c6e8"
    b = [cel(P("M-22 30L-22 -64L-16 -86L0 -104L16 -86L22 -64L22 30Z"), blade, hl=False),
         el("path", d="M-4 24L-4 -72L0 -84L4 -72L4 24Z", fill=shade(blade, 0.25)),
         curve("M-14 24L-14 -64L-6 -84", 3.5, "#ffffff", 0.8),
         cel(P("M-58 22Q-40 40 -16 34L16 34Q40 40 58 22Q50 50 20 50L-20 50Q-50 50 -58 22Z"), "#7a55c8",
             hl=False),
         cel(R(-9, 48, 18, 34, 6), "#3b3450", hl=False),
         cel(E(0, 40, 10, 9), RED, hl=False, line=4),
         el("circle", cx=-3, cy=37, r=3, fill="#ffffff"),
         cel(poly([(0, 82), (12, 92), (0, 104), (-12, 92)]), GOLD, hl=False, line=5)]
    return [drop(120, 216, 80), held(b, 45, 120, 114)]


def glove():
    """A red boxing glove, punching up and toward the left."""
    red = "#e0473c"
    b = [cel(R(-34, 30, 68, 64, 14), "#fff6e8", hl=False),
         line(-30, 52, 30, 52, 4, shade("#fff6e8", 0.3)),
         line(-30, 70, 30, 70, 4, shade("#fff6e8", 0.3)),
         cel(S([(-56, -20), (-40, -72), (10, -92), (56, -66), (62, -10), (44, 34), (-30, 40), (-56, 16)], 0.9),
             red, hl_at=(0.3, 0.18), hl_size=(0.14, 0.07)),
         curve("M-22 -78Q-30 -50 -26 -34M6 -88Q0 -60 4 -38M34 -76Q30 -54 34 -36", 4, shade(red, 0.4)),
         cel(S([(-62, -8), (-44, -34), (-16, -26), (-14, 6), (-36, 22), (-60, 14)], 0.8), red, hl=False),
         flatfill(R(-38, 28, 76, 14, 6), GOLD, line=5)]
    return [drop(120, 214, 74), held(b, -24, 124, 116)]


def food():
    out = [drop(120, 214, 92)]
    out += cel(E(120, 190, 100, 26), "#f4f0e6", hl=False)
    out.append(el("ellipse", cx=120, cy=186, rx=76, ry=15, fill=shade("#f4f0e6", 0.12)))
    # drumstick: meat then the bone poking out
    meat = "#c8662c"
    out += limb([(150, 120), (206, 64)], 16, "#fbf3e2", hl=False)
    out += cel(C(206, 56, 12), "#fbf3e2", hl=False)
    out += cel(C(216, 70, 12), "#fbf3e2", hl=False)
    out += cel(S([(30, 146), (50, 96), (104, 70), (150, 88), (166, 128), (140, 176), (80, 186), (38, 174)], 0.9),
               meat, hl_at=(0.3, 0.2), hl_size=(0.16, 0.07))
    out.append(curve("M64 112Q76 104 88 108M96 148Q110 140 124 146", 4, shade(meat, 0.35)))
    out += cel(S([(46, 180), (70, 160), (100, 172), (92, 190), (58, 194)], 0.7), "#6cc04a", hl=False, line=5)
    out += cel(C(160, 176, 14), "#e8453c", hl=False, line=5)
    out.append(el("circle", cx=156, cy=171, r=4, fill="#ffffff", opacity=0.8))
    return out


def key():
    k = [cel(R(-9, -30, 18, 120, 7), GOLD, hl=False),
         cel(P("M9 50L32 50L32 62L22 62L22 72L32 72L32 84L9 84Z"), GOLD, hl=False),
         cel(C(0, -56, 36), GOLD),
         el("circle", cx=0, cy=-56, r=14, fill="#a0601a", stroke=INK, stroke_width=5),
         el("circle", cx=20, cy=-72, r=5, fill=RED, stroke=INK, stroke_width=3),
         line(-2, -18, -2, 80, 4, "#fff6c0", 0.8)]
    return [drop(120, 214, 64), held(k, 40, 120, 112), sparkle(60, 60, 16), sparkle(186, 180, 11)]


def padlock(open_):
    out = [drop(120, 214, 74)]
    if open_:
        out.append(g([el("path", d="M-34 0L-34 -36Q-34 -76 0 -76Q34 -76 34 -36L34 -14", fill="none",
                         stroke=INK, stroke_width=30, stroke_linecap="round"),
                      el("path", d="M-34 0L-34 -36Q-34 -76 0 -76Q34 -76 34 -36L34 -14", fill="none",
                         stroke="#aab2c2", stroke_width=18, stroke_linecap="round")],
                     transform="translate(154 96) rotate(28)"))
    else:
        out.append(el("path", d="M82 110L82 82Q82 40 120 40Q158 40 158 82L158 110", fill="none", stroke=INK,
                      stroke_width=30, stroke_linecap="round"))
        out.append(el("path", d="M82 110L82 82Q82 40 120 40Q158 40 158 82L158 110", fill="none",
                      stroke="#aab2c2", stroke_width=18, stroke_linecap="round"))
        out.append(curve("M86 84Q88 52 112 48", 5, "#ffffff", 0.7))
    out += cel(R(58, 100, 124, 104, 26), GOLD, hl_at=(0.22, 0.16), hl_size=(0.12, 0.06))
    out.append(el("circle", cx=120, cy=142, r=14, fill=INK))
    out.append(el("path", d="M113 146L127 146L131 178L109 178Z", fill=INK))
    for bx, by in ((74, 116), (166, 116), (74, 188), (166, 188)):
        out.append(el("circle", cx=bx, cy=by, r=4, fill=shade(GOLD, 0.35)))
    if open_:
        out += [sparkle(60, 70, 16), sparkle(196, 60, 12)]
    return out


def chest(open_):
    wood, band = "#b8743a", GOLD
    out = [drop(120, 216, 102)]
    if open_:
        out.append(el("ellipse", cx=120, cy=96, rx=92, ry=56, fill="#fff3a0", opacity=0.35))
        # lid thrown back
        out += cel(P("M30 104L44 40Q120 20 196 40L210 104Z"), wood, hl=False)
        out.append(draw(P("M46 96L56 50Q120 34 184 50L194 96Z"), fill=shade(wood, 0.45)))
        out += cel(R(28, 96, 184, 18, 6), band, hl=False, line=5)
        out.append(el("ellipse", cx=120, cy=124, rx=82, ry=22, fill="#5a2e18", stroke=INK, stroke_width=5))
        for i, (cx_, cy_) in enumerate(((78, 120), (104, 112), (132, 116), (160, 122), (92, 128), (146, 108),
                                        (120, 124), (176, 116))):
            out.append(el("ellipse", cx=cx_, cy=cy_, rx=15, ry=8, fill=GOLD, stroke=INK, stroke_width=4))
            out.append(el("ellipse", cx=cx_ - 3, cy=cy_ - 2, rx=6, ry=2.5, fill="#fff6c0"))
        out.append(flatfill(C(136, 100, 10), "#4ac0f0", line=4))
        out.append(flatfill(poly([(96, 96), (106, 88), (114, 98), (104, 108)]), "#e0406a", line=4))
    else:
        out += cel(P("M28 118L28 86Q28 46 120 46Q212 46 212 86L212 118Z"), wood,
                   hl_at=(0.25, 0.3), hl_size=(0.12, 0.08))
        for x in (60, 180):
            out.append(flatfill(P("M%s 118L%s 52Q%s 49 %s 48L%s 118Z" % (x - 12, x - 12, x, x + 12, x + 12)),
                                band, line=5))
    out += cel(R(28, 118, 184, 86, 10), wood, hl=False)
    for yy in (146, 176):
        out.append(line(34, yy, 206, yy, 4, shade(wood, 0.4)))
    for x in (60, 180):
        out.append(flatfill(R(x - 12, 118, 24, 86, 3), band, line=5))
    out.append(flatfill(R(28, 112, 184, 14, 5), band, line=5))
    out += cel(R(102, 110 if not open_ else 118, 36, 40, 8), "#f5d96a", hl=False, line=5)
    out.append(el("circle", cx=120, cy=128 if not open_ else 134, r=6, fill=INK))
    if open_:
        out += [sparkle(56, 50, 18), sparkle(190, 40, 14), sparkle(150, 70, 9)]
    return out


def gold_pile():
    out = [drop(120, 212, 100)]
    out += cel(P("M22 204Q40 120 120 96Q200 120 218 204Z"), GOLD, hl=False)
    out.append(draw(P("M40 200Q60 140 120 120Q100 150 92 200Z"), fill=light(GOLD, 0.35), opacity=0.7))
    rows = [(40, 196), (72, 200), (108, 202), (144, 200), (180, 196), (56, 172), (92, 170), (132, 168),
            (168, 174), (76, 146), (112, 140), (148, 146), (98, 118), (132, 116)]
    for cx_, cy_ in rows:
        out.append(el("ellipse", cx=cx_, cy=cy_, rx=18, ry=9, fill=GOLD, stroke=INK, stroke_width=4))
        out.append(el("ellipse", cx=cx_ - 4, cy=cy_ - 2, rx=8, ry=3, fill="#fff6c0"))
    # a little upright coin stack on top
    for i in range(4):
        y = 112 - i * 12
        out += [el("rect", x=150, y=y - 6, width=44, height=14, rx=7, fill=shade(GOLD, 0.15), stroke=INK,
                   stroke_width=4)]
    out.append(el("ellipse", cx=172, cy=70, rx=22, ry=8, fill=GOLD, stroke=INK, stroke_width=4))
    out += [sparkle(70, 96, 16), sparkle(206, 132, 12), sparkle(124, 84, 9)]
    return out


def muzhuang():
    wood = "#c08848"
    out = [drop(120, 218, 80)]
    out += cel(P("M52 218L72 186L168 186L188 218Z"), "#8a6a4a", hl=False)
    out += cel(R(94, 22, 52, 176, 24), wood, hl_at=(0.3, 0.12), hl_size=(0.14, 0.04))
    for yy in (50, 128, 170):
        out.append(curve("M100 %dQ120 %d 140 %d" % (yy, yy + 6, yy), 3, shade(wood, 0.35)))
    # wooden arms jutting toward the hero, and one low leg
    out += limb([(100, 80), (40, 64)], 16, wood, hl=False)
    out += limb([(100, 100), (42, 112)], 16, wood, hl=False)
    out += limb([(140, 90), (196, 78)], 16, shade(wood, 0.1), hl=False)
    out += limb([(100, 150), (64, 160), (56, 184)], 18, wood, hl=False)
    for cx_, cy_ in ((120, 40), (120, 200)):
        out.append(flatfill(R(90, cy_ - 7, 60, 14, 6), "#6a6a7a", line=4))
    out.append(el("circle", cx=112, cy=116, r=12, fill=RED, stroke=INK, stroke_width=4))
    out.append(el("circle", cx=112, cy=116, r=5, fill="#fff6e8"))
    return out


def trap(sprung):
    steel, plate = "#b8c0cc", "#7a7f8e"
    out = [drop(120, 206, 108)]
    out += cel(P("M14 194L36 156L204 156L226 194Z"), plate, hl=False)
    out.append(draw(R(14, 190, 212, 16, 6), fill=shade(plate, 0.3), stroke=INK, stroke_width=SW))
    for i in range(7):
        x = 30 + i * 30
        out.append(el("path", d="M%s 178L%s 188" % (x, x + 6), stroke="#ffcf3a" if i % 2 == 0 else INK,
                      stroke_width=6, opacity=0.9))
    spikes_back = [(60, 162), (100, 162), (140, 162), (180, 162)]
    spikes_front = [(44, 178), (82, 178), (120, 178), (158, 178), (196, 178)]
    if not sprung:
        for row, hgt in ((spikes_back, 72), (spikes_front, 86)):
            for x, y in row:
                out += cel(poly([(x - 13, y), (x, y - hgt), (x + 13, y)]), steel, hl=False, line=5)
                out.append(el("path", d="M%s %sL%s %s" % (x - 3, y - 8, x - 1, y - hgt + 14), stroke="#ffffff",
                              stroke_width=3, opacity=0.9))
        out += [sparkle(120, 76, 12), sparkle(62, 98, 8)]
    else:
        for row in (spikes_back, spikes_front):
            for x, y in row:
                out.append(el("ellipse", cx=x, cy=y - 2, rx=11, ry=5, fill=INK))
        out += cel(poly([(60, 176), (30, 128), (74, 170)]), steel, hl=False, line=5)
        out += cel(poly([(150, 176), (196, 140), (166, 180)]), steel, hl=False, line=5)
        out.append(curve("M96 170L112 160L124 168L136 158", 4))
        for cx_, cy_, r in ((56, 142, 20), (84, 128, 16), (170, 132, 18), (196, 150, 13)):
            out.append(el("circle", cx=cx_, cy=cy_, r=r, fill="#d8d4cc", opacity=0.55))
    return out


def princess():
    """The captive panda in a small round cage, paws gripping the bars, face in the wide middle gap."""
    out = [drop(120, 224, 104)]
    bar, black, white = "#c89a4a", "#3b3440", "#ffffff"
    out.append(el("ellipse", cx=120, cy=208, rx=94, ry=20, fill="#8a5a3a", stroke=INK, stroke_width=SW))
    for x in (60, 120, 180):  # bars at the back of the cage
        out.append(line(x, 66, x, 204, 6, shade(bar, 0.45)))
    out += cel(R(170, 120, 12, 86, 5), "#7cc04a", hl=False, line=4)
    out.append(line(170, 146, 182, 146, 3, INK))
    out.append(line(170, 174, 182, 174, 3, INK))
    out += cel(E(190, 126, 13, 6, -30), "#7cc04a", hl=False, line=4)
    out += cel(E(120, 172, 50, 38), white, dark="#dcdce6")
    out += cel(E(94, 198, 19, 12), black, hl=False)
    out += cel(E(146, 198, 19, 12), black, hl=False)
    out.append(el("ellipse", cx=94, cy=199, rx=7, ry=5, fill="#ff9aaa"))
    out += cel(C(88, 88, 15), black, hl=False)
    out += cel(C(152, 86, 15), black, hl=False)
    out += cel(E(120, 122, 46, 40), white, dark="#dcdce6")
    out.append(el("ellipse", cx=102, cy=120, rx=12, ry=15, fill=black, transform=rot(25, 102, 120)))
    out.append(el("ellipse", cx=136, cy=118, rx=11, ry=14, fill=black, transform=rot(-25, 136, 118)))
    out.append(el("circle", cx=100, cy=120, r=6, fill=white))
    out.append(el("circle", cx=133, cy=118, r=5.5, fill=white))
    out.append(el("circle", cx=99, cy=121, r=3.5, fill=INK))
    out.append(el("circle", cx=132, cy=119, r=3.2, fill=INK))
    out.append(el("ellipse", cx=116, cy=136, rx=7, ry=5, fill=INK))
    out.append(el("ellipse", cx=116, cy=148, rx=6, ry=7, fill="#c8405a", stroke=INK, stroke_width=3.5))
    out.append(el("ellipse", cx=88, cy=138, rx=7, ry=4, fill="#ff9aaa", opacity=0.7))
    out.append(el("ellipse", cx=150, cy=136, rx=7, ry=4, fill="#ff9aaa", opacity=0.7))
    out.append(el("path", d="M86 108Q82 118 87 122Q92 118 86 108Z", fill="#7ad0ff", stroke=INK, stroke_width=3))
    # front bars leave a wide gap for the face; the paws grip the two middle ones
    for x in (40, 74, 166, 200):
        out.append(line(x, 66, x, 206, 10, INK))
        out.append(line(x, 66, x, 206, 5, bar))
    out += limb([(94, 170), (76, 154)], 20, black)
    out += limb([(146, 170), (164, 154)], 20, black)
    out += cel(C(74, 150, 12), black, hl=False, line=5)
    out += cel(C(166, 150, 12), black, hl=False, line=5)
    out.append(el("circle", cx=72, cy=148, r=4, fill="#ff9aaa"))
    out.append(el("circle", cx=164, cy=148, r=4, fill="#ff9aaa"))
    out += cel(P("M24 72Q36 26 120 20Q204 26 216 72Z"), bar, hl=False)
    out.append(flatfill(R(20, 64, 200, 16, 7), shade(bar, 0.2), line=SW))
    out.append(flatfill(R(20, 194, 200, 14, 6), shade(bar, 0.2), line=SW))
    out.append(el("circle", cx=120, cy=12, r=9, fill="none", stroke=INK, stroke_width=10))
    out.append(el("circle", cx=120, cy=12, r=9, fill="none", stroke=bar, stroke_width=4))
    out += cel(R(106, 58, 28, 26, 6), "#f5d96a", hl=False, line=5)
    out.append(el("circle", cx=120, cy=68, r=4, fill=INK))
    out.append(el("path", d="M118 70L122 70L123 78L117 78Z", fill=INK))
    return out


OCCUPANTS = {
    "sword": sword, "knife": knife, "shield": shield, "shuriken": shuriken, "mace": mace,
    "pollaxe": pollaxe, "sword2": sword2, "glove": glove, "food": food, "key": key,
    "lock": lambda: padlock(False), "lock_open": lambda: padlock(True),
    "chest": lambda: chest(False), "chest_open": lambda: chest(True), "gold": gold_pile,
    "muzhuang": muzhuang, "trap": lambda: trap(False), "trap_sprung": lambda: trap(True),
    "princess": princess,
}

# ---------------------------------------------------------------------------
# Towers. A floor is a 360x300 room frame with an open inside; floors stack
# on a base and under a roof, all sharing the 360 px wall width.

FW, FH = 360, 300


def stone_blocks(x, y, w, h, col, rows, off=0):
    """A column of stone blocks with staggered joints."""
    out = [cel(R(x, y, w, h, 8), col, hl=False)]
    rh = h / rows
    for i in range(1, rows):
        yy = y + i * rh
        out.append(line(x + 4, yy, x + w - 4, yy, 3.5, shade(col, 0.4)))
    for i in range(rows):
        yy = y + i * rh
        xx = x + w * (0.5 if (i + off) % 2 else 0.3)
        out.append(line(xx, yy + 4, xx, yy + rh - 4, 3.5, shade(col, 0.4)))
        out.append(line(x + 8, yy + 7, x + w * 0.25, yy + 7, 3, light(col, 0.35), 0.8))
    return out


def back_wall(col):
    """The room's own back wall: opaque, so nothing behind the tower shows through the room, and
    drawn inside the frame, so no box peeks out around it."""
    out = [el("rect", x=40, y=36, width=280, height=216, fill=col)]
    for i, yy in enumerate((82, 128, 174, 220)):
        out.append(line(46, yy, 314, yy, 3, shade(col, 0.22), 0.7))
        for k in range(4):
            xx = 46 + 268 * (k + (0.5 if i % 2 else 0.15)) / 4
            out.append(line(xx, yy - 44, xx, yy - 4, 3, shade(col, 0.22), 0.7))
    # light falls in from the front: the top of the room is a little darker
    out.append(el("rect", x=40, y=36, width=280, height=60, fill=INK, opacity=0.12))
    return out


def floor_frame(wall, slab, trim, deco, room):
    out = back_wall(room)
    # a faint shadow line where the open room meets the walls, so occupants sit "inside"
    out.append(el("rect", x=40, y=36, width=280, height=18, fill=INK, opacity=0.16))
    out.append(el("rect", x=40, y=36, width=10, height=214, fill=INK, opacity=0.12))
    out.append(el("rect", x=310, y=36, width=10, height=214, fill=INK, opacity=0.12))
    out += stone_blocks(6, 6, 40, 250, wall, 5)
    out += stone_blocks(314, 6, 40, 250, wall, 5, 1)
    out += cel(R(6, 6, 348, 36, 10), trim, hl=False)
    out.append(line(16, 16, 344, 16, 4, light(trim, 0.4), 0.8))
    # floor slab: planks on a stone lip
    out += cel(R(6, 246, 348, 48, 10), slab, hl=False)
    out.append(line(16, 256, 344, 256, 4, light(slab, 0.4), 0.9))
    for x in (80, 170, 260):
        out.append(line(x, 262, x, 286, 3.5, shade(slab, 0.4)))
    out += deco
    # corner brackets soften the room's inner corners
    for sx in (1, -1):
        x0 = 46 if sx == 1 else 314
        out.append(el("path", d="M%s 42L%s 42Q%s 42 %s 72Z" % (x0, x0 + sx * 30, x0 + sx * 4, x0),
                      fill=shade(trim, 0.1), stroke=INK, stroke_width=5, stroke_linejoin="round"))
    return out


def floor_svg(kind):
    if kind == "hero":
        deco = [flatfill(R(166, 12, 28, 24, 5), "#f5c33b", line=4),
                el("circle", cx=180, cy=24, r=5, fill="#3a78c8")]
        return doc(FW, FH, floor_frame("#e0c49a", "#b07a44", "#3a78c8", deco, "#cbb690"))
    if kind == "enemy":
        deco = [flatfill(R(166, 12, 28, 24, 5), "#c8ccd6", line=4),
                el("circle", cx=180, cy=24, r=5, fill="#d8473a")]
        return doc(FW, FH, floor_frame("#aaa0a6", "#8a6a50", "#7a6a8a", deco, "#7a7084"))
    # selected: a bright glowing ring the same size as a floor
    d = Defs()
    out = []
    for w, op in ((40, 0.14), (28, 0.25), (16, 0.5)):
        out.append(el("rect", x=24, y=24, width=312, height=252, rx=28, fill="none", stroke="#ffd23a",
                      stroke_width=w, opacity=op))
    out.append(el("rect", x=24, y=24, width=312, height=252, rx=28, fill="none", stroke="#fff6b0",
                  stroke_width=7))
    out.append(el("rect", x=40, y=40, width=280, height=220, rx=18,
                  fill=d.radial([(60, "#fff3a0", 0), (100, "#fff3a0", 0.35)])))
    for cx_, cy_, r in ((24, 24, 20), (336, 24, 16), (24, 276, 14), (336, 276, 20)):
        out.append(sparkle(cx_, cy_, r, "#ffffff"))
    return doc(FW, FH, out, d)


def tower_base(hero):
    """The plinth a tower stands on: steps of stone and a grassy foot, 400x220."""
    wall = "#e0c49a" if hero else "#aaa0a6"
    accent = "#3a78c8" if hero else "#d8473a"
    out = [el("ellipse", cx=200, cy=200, rx=196, ry=20, fill=SHADOW, opacity=0.22)]
    out += cel(R(8, 120, 384, 84, 14), shade(wall, 0.1), hl=False)
    out += cel(R(26, 6, 348, 124, 12), wall, hl=False)
    for yy in (46, 88):
        out.append(line(32, yy, 368, yy, 3.5, shade(wall, 0.4)))
    for i, yy in enumerate((6, 46, 88)):
        for k in range(4):
            xx = 26 + 348 * (k + (0.5 if i % 2 else 0.25)) / 4
            out.append(line(xx, yy + 5, xx, yy + 36, 3.5, shade(wall, 0.4)))
    out.append(line(36, 14, 364, 14, 4, light(wall, 0.4), 0.8))
    out.append(line(18, 130, 382, 130, 4, light(wall, 0.3), 0.8))
    # a little arched door and two banners
    out += cel(P("M172 130L172 76Q172 50 200 50Q228 50 228 76L228 130Z"), "#6a4a32", hl=False)
    out.append(line(200, 56, 200, 128, 4, shade("#6a4a32", 0.5)))
    out.append(el("circle", cx=212, cy=96, r=4, fill="#f5c33b"))
    for x in (80, 320):
        out += cel(P("M%s 20L%s 20L%s 96L%s 84L%s 96Z" % (x - 24, x + 24, x + 24, x, x - 24)), accent, hl=False,
                   line=5)
        out.append(el("circle", cx=x, cy=50, r=9, fill="#f5c33b", stroke=INK, stroke_width=4))
    # grass tufts hide the line where the base meets the ground
    for x in range(12, 362, 34):
        out.append(el("path", d="M%s 204Q%s 180 %s 186Q%s 170 %s 186Q%s 182 %s 204Z" % (
            x, x + 4, x + 10, x + 16, x + 22, x + 28, x + 32), fill="#6cb84a", stroke=INK, stroke_width=4,
            stroke_linejoin="round"))
    return doc(400, 220, out)


def roof(hero):
    """A pointed roof with an overhang and a flag, 400x300; its eave sits on the top floor."""
    tile = "#3a78c8" if hero else "#c8473a"
    flag = "#f5c33b" if hero else "#7a3a8a"
    out = []
    out += limb([(200, 10), (200, 90)], 6, "#8a6a50", hl=False, line=4)
    out += cel(P("M204 14L262 28L204 46Z"), flag, hl=False, line=5)
    out += cel(P("M14 262L200 60L386 262Z"), tile, hl=False)
    for i, yy in enumerate((122, 172, 222)):
        half = 186 * (yy - 60) / 202
        out.append(line(200 - half + 6, yy, 200 + half - 6, yy, 4, shade(tile, 0.35)))
        for k in range(-3, 4):
            xx = 200 + k * half / 3.5 + (10 if i % 2 else 0)
            if abs(xx - 200) < half - 12:
                out.append(line(xx, yy - 24, xx, yy, 3, shade(tile, 0.3), 0.8))
    out.append(el("path", d="M36 250L200 72L126 250Z", fill=light(tile, 0.35), opacity=0.35))
    out += cel(R(4, 252, 392, 30, 12), shade(tile, 0.15), hl=False)
    out.append(line(16, 260, 384, 260, 4, light(tile, 0.4), 0.8))
    out += cel(C(200, 150, 26), "#f4ecd8", hl=False)
    out.append(el("path", d="M200 128L200 172M178 150L222 150", stroke=INK, stroke_width=5))
    out.append(el("circle", cx=200, cy=150, r=8, fill=flag, stroke=INK, stroke_width=4))
    out += cel(R(30, 278, 340, 16, 6), "#8a6a50", hl=False, line=5)
    return doc(400, 300, out)

# ---------------------------------------------------------------------------
# Backgrounds, 1080x1920. Soft shapes, no heavy outlines and low contrast so
# the towers and occupants stay the clearest things on screen.

BW, BH = 1080, 1920


def hill(y0, pts, fill, op=None, stroke=None):
    """A filled band from a wavy top line down to the bottom of the screen."""
    d = smooth(pts, closed=False)
    d += "L%s %sL%s %sZ" % (num(BW + 40), num(BH + 40), num(-40), num(BH + 40))
    return el("path", d=d, fill=fill, opacity=op, stroke=stroke, stroke_width=4 if stroke else None)


def rolling(y, amps):
    """A gently rolling horizon through a handful of points."""
    xs = [-60 + i * (BW + 120) / (len(amps) - 1) for i in range(len(amps))]
    return [(x, y + a) for x, a in zip(xs, amps)]


def cloud(cx, cy, s, col="#ffffff", op=0.85):
    parts = [(0, 0, 70), (-60, 14, 48), (62, 12, 52), (-24, -30, 46), (30, -34, 50)]
    out = [el("ellipse", cx=cx + 4 * s, cy=cy + 40 * s, rx=120 * s, ry=22 * s, fill="#000000", opacity=0.04)]
    g_ = [el("circle", cx=cx + dx * s, cy=cy + dy * s, r=r * s, fill=col) for dx, dy, r in parts]
    g_.append(el("rect", x=cx - 100 * s, y=cy, width=200 * s, height=50 * s, rx=25 * s, fill=col))
    out.append(g(g_, opacity=op))
    out.append(el("ellipse", cx=cx - 20 * s, cy=cy - 36 * s, rx=30 * s, ry=12 * s, fill="#ffffff", opacity=0.6))
    return out


def round_tree(x, y, s, leaf, trunk="#8a6a50"):
    return [el("rect", x=x - 7 * s, y=y - 30 * s, width=14 * s, height=34 * s, rx=5 * s, fill=trunk),
            el("circle", cx=x, cy=y - 56 * s, r=36 * s, fill=leaf),
            el("circle", cx=x - 12 * s, cy=y - 66 * s, r=14 * s, fill=light(leaf, 0.25), opacity=0.7)]


def bg_meadow():
    d = Defs()
    sky = d.linear([(0, "#6cc4f0"), (60, "#bfe8f8"), (100, "#eaf8ee")])
    out = [el("rect", x=0, y=0, width=BW, height=BH, fill=sky)]
    out.append(el("circle", cx=830, cy=300, r=260, fill=d.radial([(0, "#fffbe0", 0.9), (100, "#fffbe0", 0)])))
    out.append(el("circle", cx=830, cy=300, r=90, fill="#fff6c8", opacity=0.9))
    out += cloud(230, 330, 1.3)
    out += cloud(760, 620, 1.0, op=0.75)
    out += cloud(420, 860, 0.8, op=0.6)
    out.append(hill(0, rolling(1180, [40, -30, 20, -60, 10, -20, 30]), "#b8e0c8"))
    out.append(hill(0, rolling(1300, [0, -80, -10, 40, -50, 10]), "#9ed49a"))
    for x, y, s in ((150, 1250, 0.9), (230, 1262, 0.7), (860, 1246, 0.8), (940, 1256, 1.0)):
        out += round_tree(x, y, s, "#6cb86a")
    out.append(hill(0, rolling(1460, [20, -40, 30, -30, 20]), "#86c662"))
    out.append(hill(0, rolling(1620, [0, 30, -20, 20, 0]), "#74b84e"))
    # a dirt path winding away, narrowing with distance
    out.append(el("path", d="M380 1960Q470 1800 600 1730Q700 1676 820 1640Q760 1660 640 1700Q520 1760 520 1960Z",
                  fill="#e6d29a", opacity=0.6))
    for x, y, c in ((120, 1700, "#ffffff"), (180, 1760, "#ffd95a"), (300, 1820, "#ff9ab8"),
                    (880, 1740, "#ffffff"), (960, 1820, "#ffd95a"), (720, 1860, "#ff9ab8")):
        out.append(el("circle", cx=x, cy=y, r=9, fill=c, opacity=0.85))
    return doc(BW, BH, out, d)


def bg_desert():
    d = Defs()
    sky = d.linear([(0, "#f5a66a"), (55, "#fcd9a0"), (100, "#fff1cc")])
    out = [el("rect", x=0, y=0, width=BW, height=BH, fill=sky)]
    out.append(el("circle", cx=300, cy=520, r=320, fill=d.radial([(0, "#fff6d0", 0.8), (100, "#fff6d0", 0)])))
    out.append(el("circle", cx=300, cy=520, r=120, fill="#fff3c4", opacity=0.95))
    for y, w in ((380, 340), (430, 220)):
        out.append(el("rect", x=640, y=y, width=w, height=18, rx=9, fill="#ffffff", opacity=0.35))
    out.append(el("polygon", points="700,1230 810,1080 920,1230", fill="#f0c48a", opacity=0.8))
    out.append(el("polygon", points="860,1230 930,1134 1000,1230", fill="#eab87e", opacity=0.8))
    out.append(hill(0, rolling(1220, [20, -40, 10, -20, 30]), "#f4cc90"))
    out.append(hill(0, rolling(1360, [-30, 50, -60, 20, -10]), "#f0b870"))
    for x, y, s in ((170, 1330, 1.0), (930, 1380, 0.8)):
        col = "#7aa860"
        out.append(el("rect", x=x - 14 * s, y=y - 110 * s, width=28 * s, height=110 * s, rx=14 * s, fill=col))
        out.append(el("path", d="M%s %sQ%s %s %s %s" % tuple(num(v) for v in (
            x - 10 * s, y - 50 * s, x - 48 * s, y - 50 * s, x - 46 * s, y - 86 * s)), stroke=col,
            stroke_width=20 * s, fill="none", stroke_linecap="round"))
        out.append(el("path", d="M%s %sQ%s %s %s %s" % tuple(num(v) for v in (
            x + 10 * s, y - 66 * s, x + 44 * s, y - 66 * s, x + 42 * s, y - 96 * s)), stroke=col,
            stroke_width=18 * s, fill="none", stroke_linecap="round"))
    out.append(hill(0, rolling(1520, [40, -20, 30, -40, 10]), "#e8a85e"))
    out.append(hill(0, rolling(1680, [-10, 30, -10, 20, -20]), "#dc9a52"))
    for x, y in ((240, 1780), (620, 1720), (860, 1840)):
        out.append(el("path", d="M%s %sQ%s %s %s %s" % (x - 60, y, x, y - 24, x + 60, y), fill="none",
                      stroke="#f4c488", stroke_width=8, opacity=0.7, stroke_linecap="round"))
    return doc(BW, BH, out, d)


def pine(x, y, s, col="#2f5a6a", snow="#f4f8ff"):
    out = [el("rect", x=x - 8 * s, y=y - 24 * s, width=16 * s, height=26 * s, fill="#4a3a4a")]
    for i, (w, h) in enumerate(((70, 70), (56, 60), (40, 52))):
        top = y - 20 * s - (i + 1) * 46 * s
        out.append(el("polygon", points="%s,%s %s,%s %s,%s" % tuple(num(v) for v in (
            x - w * s, top + h * s + 20 * s, x, top - 10 * s, x + w * s, top + h * s + 20 * s)), fill=col))
        out.append(el("polygon", points="%s,%s %s,%s %s,%s" % tuple(num(v) for v in (
            x - w * 0.45 * s, top + 22 * s, x, top - 10 * s, x + w * 0.45 * s, top + 22 * s)), fill=snow))
    return out


def bg_snow():
    d = Defs()
    sky = d.linear([(0, "#1e2a5a"), (55, "#3e4a8a"), (100, "#8a90c8")])
    out = [el("rect", x=0, y=0, width=BW, height=BH, fill=sky)]
    out.append(el("circle", cx=780, cy=360, r=280, fill=d.radial([(0, "#e8f0ff", 0.55), (100, "#e8f0ff", 0)])))
    out.append(el("circle", cx=780, cy=360, r=100, fill="#f6f4e6"))
    for cx_, cy_, r in ((750, 330, 18), (816, 392, 12), (800, 320, 8)):
        out.append(el("circle", cx=cx_, cy=cy_, r=r, fill="#dcd8c8"))
    stars = [(90, 180), (260, 120), (420, 260), (160, 460), (560, 150), (980, 200), (940, 560), (300, 660),
             (620, 520), (70, 800), (1010, 820), (480, 880)]
    for i, (x, y) in enumerate(stars):
        out.append(el("circle", cx=x, cy=y, r=4 if i % 3 else 6, fill="#ffffff", opacity=0.8))
    out.append(sparkle(260, 120, 18, "#ffffff", 0.9))
    out.append(sparkle(940, 560, 14, "#ffffff", 0.8))
    out.append(hill(0, rolling(1200, [30, -50, 20, -80, 10, -20]), "#7e88c0"))
    out.append(hill(0, rolling(1330, [-20, 30, -40, 20, -30]), "#b8c4e8"))
    for x, y, s in ((110, 1350, 1.0), (200, 1370, 0.75), (890, 1330, 0.9), (980, 1360, 1.1)):
        out += pine(x, y, s)
    out.append(hill(0, rolling(1500, [30, -30, 20, -20, 30]), "#d6e0f6"))
    out.append(hill(0, rolling(1680, [-10, 20, -30, 10, 0]), "#eef3fc"))
    for x, y in ((140, 1000), (420, 1120), (700, 960), (960, 1100), (300, 1560), (820, 1600), (560, 1780)):
        out.append(el("circle", cx=x, cy=y, r=7, fill="#ffffff", opacity=0.7))
    return doc(BW, BH, out, d)

# ---------------------------------------------------------------------------
# Interface pieces. Buttons carry no text: labels are drawn by the game.

BUTTONS = {"green": "#5cc23a", "blue": "#3a9ae0", "orange": "#f59a2a", "red": "#e5483c"}


def pill_button(col, w=400, h=140):
    """A chunky pill: a darker lip underneath, a face with a soft top glow, a shine stripe."""
    d = Defs()
    r = (h - 20) / 2
    face = d.linear([(0, light(col, 0.2)), (100, col)])
    out = [el("rect", x=6, y=18, width=w - 12, height=h - 24, rx=r, fill=INK, opacity=0.25),
           el("rect", x=4, y=12, width=w - 8, height=h - 22, rx=r, fill=shade(col, 0.3), stroke=INK,
              stroke_width=SW),
           el("rect", x=4, y=4, width=w - 8, height=h - 32, rx=r - 6, fill=face, stroke=INK, stroke_width=SW),
           el("rect", x=r * 0.6, y=16, width=w - r * 1.2, height=(h - 32) * 0.26, rx=(h - 32) * 0.13,
              fill="#ffffff", opacity=0.4),
           el("circle", cx=r * 0.55, cy=30, r=7, fill="#ffffff", opacity=0.7)]
    return doc(w, h, out, d)


def round_button(col="#f5c33b", size=140):
    d = Defs()
    c = size / 2
    face = d.linear([(0, light(col, 0.2)), (100, col)])
    out = [el("circle", cx=c, cy=c + 8, r=c - 6, fill=shade(col, 0.3), stroke=INK, stroke_width=SW),
           el("circle", cx=c, cy=c - 2, r=c - 8, fill=face, stroke=INK, stroke_width=SW),
           el("ellipse", cx=c - 16, cy=c - 30, rx=c * 0.36, ry=c * 0.16, fill="#ffffff", opacity=0.45,
              transform=rot(-20, c - 16, c - 30))]
    return doc(size, size, out, d)


def panel(w, h):
    """A parchment sheet in a rounded wooden frame with brass studs."""
    d = Defs()
    wood, paper = "#b8743a", "#fbeccb"
    out = [el("rect", x=10, y=22, width=w - 20, height=h - 28, rx=48, fill=INK, opacity=0.25),
           el("rect", x=6, y=6, width=w - 12, height=h - 18, rx=48, fill=shade(wood, 0.2), stroke=INK,
              stroke_width=SW),
           el("rect", x=6, y=6, width=w - 12, height=h - 30, rx=48, fill=wood, stroke=INK, stroke_width=SW),
           el("rect", x=24, y=18, width=w - 48, height=14, rx=7, fill=light(wood, 0.35), opacity=0.7)]
    paper_fill = d.radial([(0, "#fff8e6"), (80, paper), (100, mix(paper, "#e8c890", 0.5))])
    out.append(el("rect", x=40, y=40, width=w - 80, height=h - 98, rx=28, fill=paper_fill, stroke=INK,
                  stroke_width=5))
    out.append(el("rect", x=46, y=h - 76, width=w - 92, height=12, rx=6, fill=mix(paper, "#c8a070", 0.5),
                  opacity=0.6))
    for cx_, cy_ in ((26, 26), (w - 26, 26), (26, h - 38), (w - 26, h - 38)):
        out.append(el("circle", cx=cx_, cy=cy_, r=10, fill=GOLD, stroke=INK, stroke_width=4))
        out.append(el("circle", cx=cx_ - 3, cy=cy_ - 3, r=3, fill="#fff6c0"))
    return doc(w, h, out, d)


def banner():
    red, fold = "#e5483c", shade("#e5483c", 0.35)
    out = [el("ellipse", cx=400, cy=170, rx=330, ry=8, fill=INK, opacity=0.2)]
    for sx in (1, -1):
        x0 = 400 - sx * 400
        pts = [(x0 + sx * 4, 60), (x0 + sx * 150, 60), (x0 + sx * 150, 150), (x0 + sx * 4, 150),
               (x0 + sx * 50, 105)]
        out += cel(poly(pts), shade(red, 0.12), hl=False)
        out.append(flatfill(poly([(x0 + sx * 110, 150), (x0 + sx * 150, 130), (x0 + sx * 150, 168)]), fold))
    out += cel(P("M110 30Q400 -4 690 30L690 140Q400 106 110 140Z"), red, hl=False)
    out.append(el("path", d="M130 44Q400 14 670 44L670 58Q400 28 130 58Z", fill="#ffffff", opacity=0.3))
    out.append(el("path", d="M122 120Q400 88 678 120", fill="none", stroke=shade(red, 0.3), stroke_width=5,
                  opacity=0.6))
    for x in (140, 660):
        out.append(el("circle", cx=x, cy=84, r=9, fill=GOLD, stroke=INK, stroke_width=4))
    return doc(800, 180, out)


def coin(size):
    c = size / 2
    r = c - 5
    d = Defs()
    out = [el("circle", cx=c, cy=c + size * 0.04, r=r, fill=shade(GOLD, 0.3), stroke=INK, stroke_width=SW * size / 160 + 2),
           el("circle", cx=c, cy=c, r=r * 0.96, fill=d.linear([(0, "#ffe27a"), (100, "#f0ae22")]),
              stroke=INK, stroke_width=SW * size / 160 + 2),
           el("circle", cx=c, cy=c, r=r * 0.7, fill="none", stroke=shade(GOLD, 0.25), stroke_width=size * 0.04),
           el("polygon", points=" ".join("%s,%s" % (num(x), num(y)) for x, y in star_pts(c, c, r * 0.46, r * 0.2)),
              fill="#fff1a8", stroke=shade(GOLD, 0.35), stroke_width=size * 0.025, stroke_linejoin="round"),
           el("ellipse", cx=c - r * 0.42, cy=c - r * 0.5, rx=r * 0.24, ry=r * 0.12, fill="#ffffff", opacity=0.8,
              transform=rot(-40, c - r * 0.42, c - r * 0.5))]
    if size >= 128:
        out.append(sparkle(c + r * 0.7, c - r * 0.7, r * 0.3))
    return doc(size, size, out, d)


def x5():
    """A 'x5' reward badge; the glyphs are drawn as thick strokes, not text."""
    out = []
    burst = star_pts(100, 64, 62, 48, 12)
    out += cel(poly(burst), "#f59a2a", hl=False)
    out.append(el("circle", cx=100, cy=64, r=40, fill=light("#f59a2a", 0.25)))
    glyphs = "M56 50L80 78M80 50L56 78M138 38L112 38L109 60Q120 54 132 60Q142 68 134 80Q124 90 108 84"
    out.append(el("path", d=glyphs, fill="none", stroke=INK, stroke_width=22, stroke_linecap="round",
                  stroke_linejoin="round"))
    out.append(el("path", d=glyphs, fill="none", stroke="#ffffff", stroke_width=10, stroke_linecap="round",
                  stroke_linejoin="round"))
    return doc(200, 128, out)


def goal_badge(icon, ring):
    out = [el("circle", cx=80, cy=86, r=70, fill=INK, opacity=0.22),
           el("circle", cx=80, cy=80, r=70, fill=ring, stroke=INK, stroke_width=SW),
           el("circle", cx=80, cy=80, r=56, fill="#fbeccb", stroke=INK, stroke_width=4),
           el("ellipse", cx=58, cy=40, rx=18, ry=7, fill="#ffffff", opacity=0.5, transform=rot(-30, 58, 40))]
    return doc(160, 160, out + [g(icon, transform="translate(80 82)")])


def goal_icons():
    skull = [cel(S([(-32, -8), (-24, -34), (0, -42), (24, -34), (32, -8), (20, 14), (-20, 14)]), "#f4ecd8"),
             flatfill(R(-16, 8, 32, 22, 7), "#f4ecd8", line=5),
             el("ellipse", cx=-12, cy=-10, rx=9, ry=10, fill=INK), el("ellipse", cx=12, cy=-10, rx=9, ry=10, fill=INK),
             el("polygon", points="0,0 5,8 -5,8", fill=INK),
             line(-6, 18, -6, 28, 3), line(6, 18, 6, 28, 3)]
    kill = [g(limb([(-36, 36), (34, -34)], 8, STEEL, hl=False, line=4)),
            g(limb([(36, 36), (-34, -34)], 8, STEEL, hl=False, line=4))] + [g(skull, transform="scale(.85)")]
    chest_ = [g(chest(False), transform="translate(-48 -54) scale(.4)")]
    panda = [cel(C(-24, -24, 12), "#3b3440", hl=False, line=4), cel(C(24, -24, 12), "#3b3440", hl=False, line=4),
             cel(E(0, 2, 40, 34), "#ffffff", dark="#dcdce6", line=5),
             el("ellipse", cx=-15, cy=-2, rx=10, ry=12, fill="#3b3440", transform=rot(25, -15, -2)),
             el("ellipse", cx=15, cy=-2, rx=10, ry=12, fill="#3b3440", transform=rot(-25, 15, -2)),
             el("circle", cx=-14, cy=-2, r=4, fill="#ffffff"), el("circle", cx=14, cy=-2, r=4, fill="#ffffff"),
             el("ellipse", cx=0, cy=12, rx=6, ry=4, fill=INK), curve("M-6 20Q0 25 6 20", 3.5),
             el("path", d="M-6 44Q0 32 6 44Q12 56 0 60Q-12 56 -6 44Z", fill="#ff6a8a", stroke=INK, stroke_width=4)]
    gold_ = [g(gold_pile(), transform="translate(-52 -56) scale(.44)")]
    return {"kill": (kill, "#e5483c"), "chest": (chest_, "#b8743a"), "princess": (panda, "#ff8ab0"),
            "gold": (gold_, GOLD)}


def icon(body, size=128):
    return doc(size, size, g(body, transform="translate(%s %s)" % (size / 2, size / 2)))


def bold(d, col="#ffffff", w=14):
    """A glyph drawn as a white stroke with a thick ink outline."""
    return [el("path", d=d, fill="none", stroke=INK, stroke_width=w + 12, stroke_linecap="round",
               stroke_linejoin="round"),
            el("path", d=d, fill="none", stroke=col, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")]


def bold_shape(shape, col="#ffffff"):
    return [draw(shape, fill=INK, stroke=INK, stroke_width=12, stroke_linejoin="round"),
            draw(shape, fill=col)]


def gear_path(r1, r2, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90)
        r = r1 if (i % 4) in (0, 1) else r2
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def icons():
    out = {}
    out["skip"] = bold_shape(poly([(-44, -30), (-6, 0), (-44, 30)])) + bold_shape(poly([(-4, -30), (34, 0), (-4, 30)])) \
        + bold("M44 -30L44 30", w=10)
    small_sword = [cel(poly([(-8, 20), (-8, -40), (0, -54), (8, -40), (8, 20)]), STEEL, hl=False, line=5),
                   cel(R(-24, 18, 48, 10, 5), GOLD, hl=False, line=4),
                   cel(R(-6, 28, 12, 18, 4), "#7a4a2a", hl=False, line=4)]
    out["hp"] = [g(small_sword, transform="translate(-12 4) rotate(35)")] + \
        bold("M30 44L30 -10M10 10L30 -14L50 10", col="#6ae04a", w=12)
    # a clockwise loop ending at the upper right with the head along the tangent
    r = 34
    e = (r * math.cos(math.radians(300)), r * math.sin(math.radians(300)))
    t, n = (0.866, 0.5), (-0.5, 0.866)
    head = [(e[0] + 30 * t[0], e[1] + 30 * t[1]), (e[0] - 6 * t[0] + 17 * n[0], e[1] - 6 * t[1] + 17 * n[1]),
            (e[0] - 6 * t[0] - 17 * n[0], e[1] - 6 * t[1] - 17 * n[1])]
    out["retry"] = bold("M%s 0A%s %s 0 1 1 %s %s" % (r, r, r, num(e[0] - 6 * t[0]), num(e[1] - 6 * t[1]))) + \
        bold_shape(poly(head))
    out["home"] = bold_shape(P("M-44 2L0 -40L44 2L32 2L32 40L10 40L10 14L-10 14L-10 40L-32 40L-32 2Z"))
    gp = gear_path(44, 32, 8)
    out["settings"] = [draw(poly(gp), fill=INK, stroke=INK, stroke_width=12, stroke_linejoin="round"),
                       draw(poly(gp), fill="#ffffff"), el("circle", cx=0, cy=0, r=14, fill=INK)]
    out["video"] = [el("rect", x=-50, y=-36, width=100, height=72, rx=18, fill="#e5483c", stroke=INK,
                       stroke_width=SW),
                    el("rect", x=-40, y=-28, width=80, height=14, rx=7, fill="#ffffff", opacity=0.3),
                    el("polygon", points="-12,-20 22,0 -12,20", fill="#ffffff", stroke=INK, stroke_width=5,
                       stroke_linejoin="round")]
    out["music"] = bold("M-14 26L-14 -34L34 -44L34 16", w=10) + bold_shape(E(-26, 28, 16, 12, -20)) + \
        bold_shape(E(22, 18, 16, 12, -20))
    out["sound"] = bold_shape(P("M-46 -14L-26 -14L-2 -36L-2 36L-26 14L-46 14Z")) + \
        bold("M14 -16Q24 0 14 16", w=9) + bold("M28 -30Q46 0 28 30", w=9)
    out["vibrate"] = [el("rect", x=-22, y=-42, width=44, height=84, rx=10, fill=INK),
                      el("rect", x=-16, y=-36, width=32, height=66, rx=6, fill="#ffffff"),
                      el("rect", x=-10, y=-28, width=20, height=40, rx=3, fill="#9ad0f0")] + \
        bold("M-36 -20L-44 -10L-36 0L-44 10L-36 20", w=6) + bold("M36 -20L44 -10L36 0L44 10L36 20", w=6)
    # a globe: the settings row that picks the language
    out["language"] = [el("circle", cx=0, cy=0, r=46, fill=INK), el("circle", cx=0, cy=0, r=39, fill="#5ab0f0"),
                       el("ellipse", cx=-10, cy=-14, rx=14, ry=8, fill="#ffffff", opacity=0.35),
                       el("ellipse", cx=0, cy=0, rx=16, ry=38, fill="none", stroke=INK, stroke_width=5),
                       line(-38, 0, 38, 0, 5), line(0, -38, 0, 38, 5),
                       curve("M-33 -19Q0 -10 33 -19M-33 19Q0 10 33 19", 5)]
    return out


def toggle(on):
    col = "#5cc23a" if on else "#b8b0a8"
    kx = 146 if on else 54
    out = [el("rect", x=6, y=14, width=188, height=82, rx=41, fill=shade(col, 0.3), stroke=INK, stroke_width=SW),
           el("rect", x=6, y=8, width=188, height=80, rx=40, fill=col, stroke=INK, stroke_width=SW),
           el("rect", x=30, y=20, width=140, height=14, rx=7, fill="#ffffff", opacity=0.3),
           el("circle", cx=kx, cy=54, r=34, fill=INK, opacity=0.25),
           el("circle", cx=kx, cy=48, r=34, fill="#ffffff", stroke=INK, stroke_width=SW),
           el("ellipse", cx=kx - 10, cy=36, rx=12, ry=6, fill="#ffffff"),
           el("circle", cx=kx, cy=48, r=24, fill="none", stroke=mix(col, "#ffffff", 0.5), stroke_width=4)]
    return doc(200, 104, out)


def hand_svg():
    """A white cartoon glove whose index fingertip, top-left near (34,22), marks the spot."""
    skin, dark = "#fff8ee", "#e0d4c8"
    out = [el("ellipse", cx=116, cy=208, rx=58, ry=9, fill=INK, opacity=0.18)]
    out += cel(R(96, 160, 78, 44, 14), "#3a9ae0", hl=False)
    out.append(line(104, 178, 166, 178, 4, shade("#3a9ae0", 0.35)))
    out += limb([(88, 110), (46, 40)], 36, skin, hl=False)
    fist = S([(78, 104), (126, 88), (166, 102), (180, 136), (168, 170), (104, 174), (78, 152), (70, 124)], 0.9)
    out += cel(fist, skin, dark=dark)
    out.append(curve("M112 100Q118 120 112 140M140 100Q146 120 140 142", 4, "#c8b8a8"))
    out += cel(S([(84, 138), (54, 134), (48, 154), (80, 168)], 0.6), skin, hl=False, dark=dark)
    out.append(el("ellipse", cx=42, cy=36, rx=8, ry=5, fill="#ffffff", transform=rot(-30, 42, 36)))
    out.append(curve("M36 50Q44 56 56 52", 3.5, "#c8b8a8"))
    return doc(200, 220, out)


def arrow():
    """A long curved arrow arching from the left up over and down to the right tip."""
    path = "M40 170Q300 -10 520 120"
    out = [el("path", d=path, fill="none", stroke=INK, stroke_width=44, stroke_linecap="round", opacity=0.2,
              transform="translate(0 8)"),
           el("path", d=path, fill="none", stroke=INK, stroke_width=44, stroke_linecap="round"),
           el("path", d=path, fill="none", stroke="#ffd23a", stroke_width=30, stroke_linecap="round"),
           el("path", d="M60 160Q300 -6 510 110", fill="none", stroke="#fff6c0", stroke_width=8,
              stroke_linecap="round", stroke_dasharray=None)]
    out += cel(poly([(476, 78), (586, 160), (460, 176)]), "#ffd23a", hl=False)
    return doc(600, 200, out)


def star_svg():
    out = cel(S(star_pts(64, 68, 58, 26), 0.25), GOLD, hl=False, piv=(0.5, 0.3))
    out.insert(2, el("ellipse", cx=54, cy=50, rx=9, ry=5, fill=light(GOLD), opacity=0.9, transform=rot(-50, 54, 50)))
    return doc(128, 128, out)


def spark_svg():
    d = Defs()
    out = [el("circle", cx=32, cy=32, r=30, fill=d.radial([(0, "#fff6b0", 0.9), (100, "#ffe060", 0)])),
           sparkle(32, 32, 28, "#fffbe0"), sparkle(32, 32, 14, "#ffffff")]
    return doc(64, 64, out, d)


def smoke_svg():
    d = Defs()
    puff = d.radial([(0, "#f2f0ee", 0.95), (70, "#d8d4d0", 0.75), (100, "#c8c4c0", 0)])
    out = [el("circle", cx=64, cy=70, r=52, fill=puff), el("circle", cx=44, cy=56, r=30, fill=puff),
           el("circle", cx=84, cy=52, r=34, fill=puff)]
    return doc(128, 128, out, d)


def trail_svg():
    """A golden spark with an ink rim and a white heart: it reads on a pale sky as on a dark
    night."""
    d = Defs()
    out = [el("circle", cx=32, cy=32, r=30, fill=d.radial([(50, "#ffd23a", 0.55), (100, "#ffd23a", 0)])),
           el("polygon", points=" ".join("%s,%s" % (num(x), num(y)) for x, y in star_pts(32, 32, 22, 10, 4, -90)),
              fill="#ffd23a", stroke=INK, stroke_width=4, stroke_linejoin="round"),
           el("circle", cx=32, cy=32, r=6, fill="#ffffff")]
    return doc(64, 64, out, d)


def fetch_svg():
    out = [el("circle", cx=64, cy=64, r=58, fill="#3b2a20", opacity=0.75)]
    for i in range(8):
        a = math.radians(-90 + i * 45)
        out.append(el("circle", cx=64 + 34 * math.cos(a), cy=64 + 34 * math.sin(a), r=10 - i * 0.6,
                      fill="#ffffff", opacity=1 - i * 0.1))
    return doc(128, 128, out)


def noti_svg():
    out = [el("circle", cx=32, cy=34, r=27, fill=shade("#e5483c", 0.3), stroke=INK, stroke_width=5),
           el("circle", cx=32, cy=31, r=26, fill="#e5483c", stroke=INK, stroke_width=5),
           el("rect", x=27, y=13, width=10, height=24, rx=5, fill="#ffffff"),
           el("circle", cx=32, cy=46, r=5.5, fill="#ffffff")]
    return doc(64, 64, out)


def lock_badge_svg():
    out = [el("circle", cx=64, cy=70, r=56, fill=INK, opacity=0.25),
           el("circle", cx=64, cy=64, r=56, fill="#7a6a8a", stroke=INK, stroke_width=SW),
           el("ellipse", cx=44, cy=34, rx=16, ry=7, fill="#ffffff", opacity=0.35, transform=rot(-30, 44, 34)),
           g(padlock(False)[1:], transform="translate(20 18) scale(.37)")]
    return doc(128, 128, out)


def plain(col):
    return doc(16, 16, [el("rect", x=0, y=0, width=16, height=16, fill=col)])

# ---------------------------------------------------------------------------
# Castle buildings for the world map: seven archetypes, six palettes, and six
# levels each (0 = an empty plot, 5 = the richest). They are drawn flatter
# than the occupants (one fill, one shadow strip) to keep each file small.

CASTLE_PALETTES = {
    "earth": dict(wall="#eedcb8", roof="#d8573a", trim="#8a6a4a", accent="#4aa04a", ground="#86c85a"),
    "desert": dict(wall="#f4d090", roof="#e8883a", trim="#a8642c", accent="#2aa8c0", ground="#ecc07a"),
    "iceland": dict(wall="#eef6fc", roof="#5a9ae0", trim="#7a9cc4", accent="#3a5ab0", ground="#d6e8f8"),
    "inferno": dict(wall="#6a5654", roof="#d8342a", trim="#3a2a2a", accent="#ffa030", ground="#7a4440"),
    "jade": dict(wall="#eaf4e6", roof="#34a874", trim="#2a7a5a", accent="#e04a3a", ground="#92d492"),
    "olympus": dict(wall="#fcf8ee", roof="#eec24a", trim="#c09a3a", accent="#5a86e0", ground="#bce4a4"),
}
CW = 300
GY = 250  # where buildings meet their plot


def _pts(pts):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in pts)


def c_box(x, y, w, h, col, r=3):
    """A wall block: fill plus outline, with a shadow strip down its right side."""
    return [el("rect", x=x, y=y, width=w, height=h, rx=r, fill=col, stroke=INK, stroke_width=5),
            el("rect", x=x + w * 0.78, y=y + 3, width=w * 0.22 - 3, height=h - 6, fill=shade(col, 0.3),
               opacity=0.6)]


def c_tri(x1, x2, yb, yt, col, over=8):
    mx = (x1 + x2) / 2
    return [el("polygon", points=_pts([(x1 - over, yb), (mx, yt), (x2 + over, yb)]), fill=col, stroke=INK,
               stroke_width=5, stroke_linejoin="round"),
            el("polygon", points=_pts([(mx, yt + 6), (x2 + over - 8, yb - 3), (mx + 4, yb - 3)]),
               fill=shade(col, 0.3), opacity=0.6)]


def c_win(x, y, w=14, h=18, lit=False):
    return el("path", d="M%s %sv-%sa%s %s 0 0 1 %s 0v%sz" % (num(x), num(y + h), num(h - w / 2), num(w / 2),
                                                             num(w / 2), num(w), num(h - w / 2)),
              fill="#ffe27a" if lit else "#4a3a5a", stroke=INK, stroke_width=4)


def c_door(x, y, w, h, col="#7a4a2a"):
    return c_win(x, y, w, h).replace('fill="#4a3a5a"', 'fill="%s"' % col)


def c_flag(x, y, col, h=34):
    return [el("path", d="M%s %sv-%s" % (num(x), num(y), num(h)), stroke=INK, stroke_width=5),
            el("path", d="M%s %sl26 8l-26 8z" % (num(x + 2), num(y - h)), fill=col, stroke=INK, stroke_width=4,
               stroke_linejoin="round")]


def c_crenel(x, y, w, col, n=None):
    """A row of battlements along the top of a wall."""
    n = n or max(3, int(w // 18))
    step = w / (2 * n - 1)
    d = "M%s %s" % (num(x), num(y))
    for i in range(n):
        d += "v-12h%sv12" % num(step)
        if i < n - 1:
            d += "h%s" % num(step)
    d += "v8h-%sz" % num(w)
    return el("path", d=d, fill=col, stroke=INK, stroke_width=5, stroke_linejoin="round")


def c_stones(x, y, w, h, col):
    """A few brick joints hinting at stonework."""
    d = ""
    for i in range(int(h // 22)):
        yy = y + 14 + i * 22
        xx = x + (10 if i % 2 else w * 0.45)
        d += "M%s %sh14" % (num(xx), num(yy))
    return el("path", d=d, stroke=shade(col, 0.35), stroke_width=3, stroke_linecap="round") if d else ""


def b_house(p, lv):
    out = []
    if lv >= 4:  # a side annex
        out += c_box(178, 170, 62, 80, p["wall"]) + c_tri(178, 240, 172, 130, p["roof"], 6)
        out.append(c_win(202, 196, 14, 20, lv >= 5))
    if lv >= 3:
        out += c_box(150, 78, 20, 50, p["trim"], 2)
    out += c_box(66, 150, 124, 100, p["wall"])
    out += c_tri(66, 190, 152, 80 if lv > 1 else 100, p["roof"])
    if lv >= 2:
        out.append(c_door(112, 204, 32, 46, p["trim"]))
        out += [c_win(82, 172, 16, 22, lv >= 4), c_win(160, 172, 16, 22, lv >= 4)]
    if lv >= 3:
        out.append(c_stones(70, 150, 116, 96, p["wall"]))
        out.append(el("circle", cx=128, cy=124, r=10, fill="#4a3a5a" if lv < 5 else "#ffe27a", stroke=INK,
                      stroke_width=4))
    if lv >= 5:
        out += c_flag(128, 80, p["accent"])
    return out


def b_tower(p, lv):
    out = []
    top = 150 - lv * 14
    if lv >= 5:
        out += c_box(176, 120, 40, 130, p["wall"]) + c_tri(176, 216, 122, 80, p["roof"], 6)
    out += c_box(100, top, 80, GY - top, p["wall"])
    if lv >= 3:
        out.append(c_crenel(94, top + 2, 92, p["wall"]))
        out.append(c_stones(104, top, 72, GY - top, p["wall"]))
    out += c_tri(100, 180, top - (10 if lv >= 3 else 0), top - 60, p["roof"], 10)
    if lv >= 2:
        out.append(c_door(124, 212, 32, 38, p["trim"]))
        out.append(c_win(132, top + 24, 16, 24, lv >= 4))
    if lv >= 4:
        out.append(c_win(132, top + 70, 16, 22, True))
        out += c_flag(140, top - 60, p["accent"])
    return out


def b_gate(p, lv):
    out = []
    h = 70 + lv * 12
    wall_top = GY - h + 24
    out += c_box(92, wall_top, 116, h - 24, p["wall"])
    out.append(el("path", d="M118 %sv-44a32 32 0 0 1 64 0v44z" % GY, fill="#4a3a5a", stroke=INK,
                  stroke_width=5))
    if lv >= 2:
        out.append(el("path", d="M126 %sv-50M140 %sv-62M154 %sv-62M168 %sv-52M120 %sh60" % (
            GY, GY, GY, GY, GY - 26), stroke="#9a9aa6", stroke_width=4))
    if lv >= 3:
        out.append(c_crenel(92, wall_top + 2, 116, p["wall"]))
    for x in (52, 188):
        out += c_box(x, GY - h, 60, h, p["wall"])
        if lv >= 2:
            out.append(c_crenel(x - 4, GY - h + 2, 68, p["wall"], 3))
        if lv >= 3:
            out.append(c_win(x + 22, GY - h + 30, 16, 22, lv >= 5))
        if lv >= 4:
            out += c_tri(x - 4, x + 64, GY - h - 10, GY - h - 56, p["roof"], 4)
            if lv >= 5:
                out += c_flag(x + 30, GY - h - 56, p["accent"])
    if lv >= 4:
        out.append(el("rect", x=132, y=wall_top + 6, width=36, height=30, rx=4, fill=p["accent"], stroke=INK,
                      stroke_width=4))
    return out


def b_church(p, lv):
    out = []
    out += c_box(60, 160, 130, 90, p["wall"]) + c_tri(60, 190, 162, 108, p["roof"])
    spire = 150 - lv * 12
    out += c_box(168, spire, 52, GY - spire, p["wall"])
    out += c_tri(168, 220, spire + 2, spire - 58, p["roof"], 6)
    if lv >= 2:
        out.append(c_door(110, 210, 30, 40, p["trim"]))
        out.append(c_win(184, spire + 20, 20, 26, lv >= 4))
    if lv >= 3:
        out.append(el("circle", cx=125, cy=184, r=13, fill="#9ad0f0" if lv < 5 else "#ffe27a", stroke=INK,
                      stroke_width=4))
        out += [c_win(74, 190, 14, 24), c_win(162, 200, 12, 20)] if lv >= 4 else []
    if lv >= 5:
        out.append(el("path", d="M194 %sv-24M184 %sh20" % (spire - 58, spire - 70), stroke=INK, stroke_width=9,
                      stroke_linecap="round"))
        out.append(el("path", d="M194 %sv-24M184 %sh20" % (spire - 58, spire - 70), stroke=GOLD, stroke_width=4,
                      stroke_linecap="round"))
    return out


def b_windmill(p, lv):
    out = []
    top = 130 - lv * 8
    out.append(el("polygon", points=_pts([(96, GY), (114, top), (176, top), (194, GY)]), fill=p["wall"],
                  stroke=INK, stroke_width=5, stroke_linejoin="round"))
    out.append(el("polygon", points=_pts([(168, top + 4), (176, top + 4), (190, GY - 3), (176, GY - 3)]),
                  fill=shade(p["wall"], 0.3), opacity=0.6))
    out += c_tri(108, 182, top + 2, top - 40, p["roof"], 4)
    if lv >= 2:
        out.append(c_door(132, 214, 26, 36, p["trim"]))
        out.append(c_win(138, top + 30, 14, 18, lv >= 4))
    if lv >= 1:
        hub = (145, top - 6)
        n = 4
        blade = 44 + lv * 10
        for i in range(n):
            a = math.radians(30 + i * 90)
            tipx, tipy = hub[0] + blade * math.cos(a), hub[1] + blade * math.sin(a)
            px_, py_ = 12 * math.cos(a + math.pi / 2), 12 * math.sin(a + math.pi / 2)
            out.append(el("path", d="M%s %sL%s %s" % tuple(map(num, (hub[0], hub[1], tipx, tipy))), stroke=INK,
                          stroke_width=7))
            if lv >= 2:
                mx, my = hub[0] + blade * 0.35 * math.cos(a), hub[1] + blade * 0.35 * math.sin(a)
                out.append(el("polygon", points=_pts([(mx, my), (tipx, tipy), (tipx + px_, tipy + py_),
                                                     (mx + px_, my + py_)]),
                              fill="#fff8ee" if lv < 5 else p["accent"], stroke=INK, stroke_width=4,
                              stroke_linejoin="round"))
        out.append(el("circle", cx=hub[0], cy=hub[1], r=8, fill=p["trim"], stroke=INK, stroke_width=4))
    if lv >= 3:
        out.append(c_stones(112, top + 10, 64, GY - top - 10, p["wall"]))
    return out


def b_market(p, lv):
    out = []
    w = 100 + lv * 12
    x = 150 - w / 2
    if lv >= 4:
        out += c_box(x + 10, 130, w - 20, 60, p["wall"]) + c_tri(x + 10, x + w - 10, 132, 96, p["roof"], 6)
    out += c_box(x, 186, w, 64, p["wall"])
    out.append(el("rect", x=x - 6, y=196, width=w + 12, height=18, rx=4, fill=p["trim"], stroke=INK,
                  stroke_width=5))
    # striped awning
    n = 4 + lv
    sw_ = (w + 20) / n
    d = "M%s 168h%sl10 22h-%sz" % (num(x - 10), num(w + 20), num(w + 40))
    out.append(el("path", d=d, fill="#fff8ee", stroke=INK, stroke_width=5, stroke_linejoin="round"))
    stripes = ""
    for i in range(0, n, 2):
        stripes += "M%s 170h%sl%s 18h-%sz" % (num(x - 9 + i * sw_), num(sw_), num(2), num(sw_ + 2))
    out.append(el("path", d=stripes, fill=p["roof"]))
    for k in (x + 4, x + w - 4):
        out.append(el("path", d="M%s 190v24" % num(k), stroke=INK, stroke_width=6))
    if lv >= 2:
        goods = ["#e8453c", "#f5c33b", "#6cc04a", "#f59a2a", "#a86ad8"]
        for i in range(min(5, lv + 1)):
            gx = x + 16 + i * (w - 32) / max(1, min(5, lv + 1) - 1)
            out.append(el("circle", cx=gx, cy=192, r=9, fill=goods[i], stroke=INK, stroke_width=4))
    if lv >= 3:
        out.append(el("rect", x=x - 24, y=224, width=26, height=24, rx=3, fill=p["trim"], stroke=INK,
                      stroke_width=4))
        out.append(el("rect", x=x + w - 2, y=228, width=24, height=20, rx=3, fill=p["trim"], stroke=INK,
                      stroke_width=4))
    if lv >= 5:
        out += c_flag(150, 96, p["accent"])
    return out


def b_keep(p, lv):
    out = []
    h = 80 + lv * 10
    if lv >= 3:
        for x in (40, 218):
            out += c_box(x, GY - h + 30, 42, h - 30, p["wall"])
            out.append(c_crenel(x - 3, GY - h + 32, 48, p["wall"], 2))
    out += c_box(70, GY - h, 160, h, p["wall"])
    out.append(c_crenel(66, GY - h + 2, 168, p["wall"], 5))
    if lv >= 2:
        out.append(c_door(132, GY - 46, 36, 46, p["trim"]))
        out += [c_win(94, GY - h + 36, 16, 22, lv >= 4), c_win(190, GY - h + 36, 16, 22, lv >= 4)]
    if lv >= 4:
        th = 54 + lv * 6
        out += c_box(120, GY - h - th, 60, th, p["wall"])
        out.append(c_crenel(116, GY - h - th + 2, 68, p["wall"], 3))
        out.append(c_win(142, GY - h - th + 22, 16, 22, True))
        out += c_flag(150, GY - h - th - 10, p["accent"], 40)
    if lv >= 3:
        out.append(c_stones(76, GY - h + 10, 148, h - 14, p["wall"]))
    if lv >= 5:
        for x in (61, 239):
            out += c_flag(x, GY - h + 20, p["accent"])
    return out


ARCHETYPES = [b_house, b_tower, b_gate, b_church, b_windmill, b_market, b_keep]


def _dashed(elem):
    """Turns an outlined building part into a dashed white plan line on the empty plot."""
    import re
    elem = re.sub(r' fill="[^"]*"', "", elem)
    elem = re.sub(r' stroke-width="[^"]*"', "", elem)
    return elem.replace('stroke="%s"' % INK, 'fill="none" stroke="#ffffff" stroke-width="4" '
                        'stroke-dasharray="9 7"')


def castle_svg(pal_name, building, level):
    p = CASTLE_PALETTES[pal_name]
    out = [el("ellipse", cx=150, cy=GY + 14, rx=136, ry=30, fill=INK, opacity=0.2),
           el("ellipse", cx=150, cy=GY + 6, rx=132, ry=28, fill=p["ground"], stroke=INK, stroke_width=5),
           el("ellipse", cx=120, cy=GY - 2, rx=70, ry=10, fill=light(p["ground"], 0.3), opacity=0.6)]
    fn = ARCHETYPES[building - 1]
    if level == 0:
        # an empty plot: a dashed outline of what will stand here, a stake and a few stones
        ghost = fn(p, 3)
        out.append(el("ellipse", cx=150, cy=GY + 4, rx=100, ry=18, fill=mix(p["ground"], "#8a6a4a", 0.45)))
        out.append(g([_dashed(x) for x in flat(ghost) if 'stroke="%s"' % INK in x], opacity=0.7))
        for sx, sy, r in ((88, GY + 2, 10), (206, GY + 8, 12), (180, GY - 4, 7), (112, GY + 14, 8)):
            out.append(el("ellipse", cx=sx, cy=sy, rx=r, ry=r * 0.7, fill="#b8b0a8", stroke=INK, stroke_width=4))
        out.append(el("path", d="M150 %sv-46" % GY, stroke=INK, stroke_width=11, stroke_linecap="round"))
        out.append(el("path", d="M150 %sv-46" % GY, stroke="#c08848", stroke_width=5, stroke_linecap="round"))
        out.append(el("path", d="M152 %sl30 8l-30 8z" % (GY - 46), fill=p["accent"], stroke=INK, stroke_width=4,
                      stroke_linejoin="round"))
        return doc(CW, CW, out)
    out += fn(p, level)
    if level >= 5:
        out += [sparkle(60, 80, 14), sparkle(244, 110, 10)]
    return doc(CW, CW, out)


# ---------------------------------------------------------------------------
# Home screen: the castle maps behind everything, the top bar, the round side
# buttons and their icons, the panels' frames, build-window pieces (stars, bar,
# hammer, done seal), skin cards and the settings rows.

from home_layout import BUILDING_SIZE, CASTLES, PLOTS  # noqa: E402
from gen_panels import PICTURES as PANEL_PICTURES, SIZES as PANEL_SIZES  # noqa: E402

MAP_THEMES = {
    "earth": dict(sky=("#6cc4f0", "#c8ecf8"), far="#a8dcb4", far2="#8fcf9a", ground="#86c85a",
                  ground2="#9bd66c", edge="#6aa848", path="#ecd9a0", sun="#fff6c8"),
    "desert": dict(sky=("#f5a66a", "#fde0aa"), far="#f2c890", far2="#eab87e", ground="#ecc07a",
                   ground2="#f4d294", edge="#d8a460", path="#fae8c0", sun="#fff3c4"),
    "iceland": dict(sky=("#7eaee6", "#e0f0fc"), far="#c4d6f0", far2="#aac2e6", ground="#dcecfa",
                    ground2="#f2f8ff", edge="#a8c4e4", path="#c4dcf2", sun="#ffffff"),
    "inferno": dict(sky=("#2e1626", "#b2442c"), far="#5a2a30", far2="#4a2228", ground="#7a4440",
                    ground2="#8c524a", edge="#5a302e", path="#4a2c2c", sun="#ffb060"),
    "jade": dict(sky=("#6ccab8", "#dcf6ea"), far="#94d0b0", far2="#7cc09e", ground="#8ed08e",
                 ground2="#a6e0a2", edge="#6aae72", path="#efe6c4", sun="#fffbe0"),
    "olympus": dict(sky=("#f6c878", "#fff4d8"), far="#fff0d0", far2="#f8e2c0", ground="#fbf4ea",
                    ground2="#ffffff", edge="#e2d4e8", path="#f4d27a", sun="#fffbe8"),
}


def _feet(n):
    x, y = PLOTS[n]
    return x, y + 100


def map_path_d():
    """The road from the bottom of the screen up through the town to every building."""
    gate, market, keep = _feet(2), _feet(5), _feet(6)
    main = smooth([(540, 1990), (560, 1720), gate, (520, 1190), market, (560, 760), keep], closed=False)
    branches = []
    for n, via in ((0, (400, 1120)), (1, (700, 920)), (3, (400, 850)), (4, (700, 1180))):
        start = market if n in (0, 1, 3) else gate
        if n == 4:
            start = (560, 1230)
        branches.append(smooth([start, via, _feet(n)], closed=False))
    return main, branches


def map_decor(name, t):
    out = []
    spots = [(90, 620), (990, 610), (690, 610), (400, 760), (110, 1230), (975, 1330), (365, 1395),
             (720, 1410), (95, 1560), (985, 1560), (990, 960), (660, 1090), (420, 1080), (150, 820)]
    for i, (x, y) in enumerate(spots):
        s = 0.75 + 0.25 * ((i * 7) % 3) / 2
        out += drop(x, y + 4, 46 * s, 9 * s, 0.22)
        if name == "earth":
            out += round_tree(x, y, s * 1.15, "#5fae55" if i % 2 else "#6cbc5a")
        elif name == "desert":
            if i % 3 == 0:
                out += [el("ellipse", cx=x, cy=y - 10 * s, rx=34 * s, ry=22 * s, fill="#c89a68", stroke=INK,
                           stroke_width=4), el("ellipse", cx=x - 10 * s, cy=y - 20 * s, rx=12 * s, ry=6 * s,
                                               fill="#e8c090")]
            else:
                col = "#7aa860"
                out.append(el("rect", x=x - 12 * s, y=y - 92 * s, width=24 * s, height=92 * s, rx=12 * s, fill=col,
                              stroke=INK, stroke_width=4))
                out.append(el("path", d="M%s %sq-30 0 -30 -30" % (num(x - 12 * s), num(y - 44 * s)), fill="none",
                              stroke=INK, stroke_width=20 * s, stroke_linecap="round"))
                out.append(el("path", d="M%s %sq-30 0 -30 -30" % (num(x - 12 * s), num(y - 44 * s)), fill="none",
                              stroke=col, stroke_width=11 * s, stroke_linecap="round"))
        elif name == "iceland":
            out += pine(x, y, s * 1.1, col="#3a6a80")
        elif name == "inferno":
            if i % 2:
                out.append(el("ellipse", cx=x, cy=y - 4, rx=48 * s, ry=16 * s, fill="#ff7a30", stroke=INK,
                              stroke_width=4))
                out.append(el("ellipse", cx=x - 8, cy=y - 8, rx=26 * s, ry=7 * s, fill="#ffd060"))
            else:
                out.append(el("path", d="M%s %sv-60m0 26l-22 -22m22 8l18 -20" % (num(x), num(y)), fill="none",
                              stroke=INK, stroke_width=13 * s, stroke_linecap="round"))
                out.append(el("path", d="M%s %sv-60m0 26l-22 -22m22 8l18 -20" % (num(x), num(y)), fill="none",
                              stroke="#5a3a34", stroke_width=6 * s, stroke_linecap="round"))
        elif name == "jade":
            for k in range(3):
                bx = x - 20 * s + k * 20 * s
                h = (80 + 20 * k) * s
                out.append(el("rect", x=bx - 6 * s, y=y - h, width=12 * s, height=h, rx=5 * s, fill="#4aa86a",
                              stroke=INK, stroke_width=3.5))
                out.append(el("path", d="M%s %sh12" % (num(bx - 6 * s), num(y - h * 0.5)), stroke=INK,
                              stroke_width=3))
                out.append(el("ellipse", cx=bx + 12 * s, cy=y - h + 6, rx=14 * s, ry=5 * s, fill="#6cc47c",
                              transform=rot(-30, bx + 12 * s, y - h + 6)))
        elif name == "olympus":
            if i % 2:
                out.append(el("rect", x=x - 16 * s, y=y - 96 * s, width=32 * s, height=96 * s, fill="#fffaf0",
                              stroke=INK, stroke_width=4))
                out.append(el("rect", x=x - 24 * s, y=y - 108 * s, width=48 * s, height=14 * s, rx=3, fill="#f4d27a",
                              stroke=INK, stroke_width=4))
                out.append(el("path", d="M%s %sv80M%s %sv80" % (num(x - 6 * s), num(y - 90 * s), num(x + 6 * s),
                                                                num(y - 90 * s)), stroke="#e2d4c8", stroke_width=3))
            else:
                out += cloud(x, y - 30 * s, 0.42 * s, op=0.95)
    return out


def map_bg(name):
    t = MAP_THEMES[name]
    d = Defs()
    sky = d.linear([(0, t["sky"][0]), (100, t["sky"][1])], user=(0, 0, 0, 620))
    out = [el("rect", x=0, y=0, width=BW, height=BH, fill=sky)]
    out.append(el("circle", cx=860, cy=250, r=200, fill=d.radial([(0, t["sun"], 0.8), (100, t["sun"], 0)])))
    out.append(el("circle", cx=860, cy=250, r=64, fill=t["sun"], opacity=0.9))
    if name in ("earth", "jade", "olympus", "desert"):
        out += cloud(180, 200, 0.9, op=0.8)
        out += cloud(700, 370, 0.6, op=0.7)
    if name == "inferno":
        out.append(el("polygon", points="620,470 760,250 800,262 840,248 980,470", fill=t["far2"]))
        out.append(el("path", d="M760 250Q800 150 840 248Z", fill="#ff8a3a", opacity=0.8))
        for x, y, r in ((790, 180, 22), (830, 120, 16), (770, 80, 12)):
            out.append(el("circle", cx=x, cy=y, r=r, fill="#3a2a2a", opacity=0.35))
    if name == "iceland":
        for x0, w, h in ((-40, 420, 260), (300, 460, 330), (700, 440, 240)):
            out.append(el("polygon", points=_pts([(x0, 480), (x0 + w / 2, 480 - h), (x0 + w, 480)]), fill=t["far2"]))
            out.append(el("polygon", points=_pts([(x0 + w / 2 - w * 0.12, 480 - h * 0.76), (x0 + w / 2, 480 - h),
                                                  (x0 + w / 2 + w * 0.12, 480 - h * 0.76)]), fill="#ffffff"))
    if name == "desert":
        out.append(el("polygon", points="80,470 210,330 340,470", fill=t["far2"]))
        out.append(el("polygon", points="260,470 350,372 440,470", fill=t["far"]))
    # far hills, then the land the town stands on
    out.append(hill(0, rolling(470, [30, -40, 10, -50, 20, -20, 30]), t["far"]))
    out.append(hill(0, rolling(540, [0, -30, 10, 20, -20, 10]), t["far2"], op=0.8))
    out.append(hill(0, rolling(570, [10, -10, 20, -20, 10]), t["edge"]))
    out.append(hill(0, rolling(584, [10, -10, 20, -20, 10]), t["ground"]))
    out.append(el("ellipse", cx=540, cy=1020, rx=520, ry=380, fill=t["ground2"], opacity=0.55))
    # the road: a darker rim under a lighter top, like the buildings' outlines but soft
    main, branches = map_path_d()
    for dd, w in [(main, 96)] + [(b, 64) for b in branches]:
        out.append(el("path", d=dd, fill="none", stroke=shade(t["path"], 0.25), stroke_width=w + 14,
                      stroke_linecap="round", stroke_linejoin="round", opacity=0.8))
    for dd, w in [(main, 96)] + [(b, 64) for b in branches]:
        out.append(el("path", d=dd, fill="none", stroke=t["path"], stroke_width=w, stroke_linecap="round",
                      stroke_linejoin="round"))
    out.append(el("path", d=main, fill="none", stroke="#ffffff", stroke_width=10, opacity=0.3,
                  stroke_dasharray="28 40", stroke_linecap="round"))
    if name == "inferno":
        for dd in [main] + branches:
            out.append(el("path", d=dd, fill="none", stroke="#ff7a30", stroke_width=4, opacity=0.7,
                          stroke_dasharray="6 30"))
    out += map_decor(name, t)
    # a darker band at the bottom keeps the start button clear of the scenery
    out.append(el("rect", x=0, y=1640, width=BW, height=280,
                  fill=d.linear([(0, INK, 0), (100, INK, 0.35)], user=(0, 1640, 0, 1920))))
    return doc(BW, BH, out, d)


def topbar():
    d = Defs()
    return doc(1080, 240, [el("rect", x=0, y=0, width=1080, height=240,
                              fill=d.linear([(0, INK, 0.55), (100, INK, 0)]))], d)


def pill_dark(w=360, h=100):
    r = h / 2 - 4
    out = [el("rect", x=4, y=10, width=w - 8, height=h - 14, rx=r, fill=INK, opacity=0.35),
           el("rect", x=4, y=4, width=w - 8, height=h - 14, rx=r, fill="#5a3a2a", stroke=INK, stroke_width=SW,
              opacity=0.9),
           el("rect", x=r, y=12, width=w - 2 * r, height=12, rx=6, fill="#ffffff", opacity=0.15)]
    return doc(w, h, out)


ROUND_COLORS = {"gold": "#f5c33b", "blue": "#3a9ae0", "green": "#5cc23a", "purple": "#a066d8",
                "red": "#e5483c", "orange": "#f59a2a", "teal": "#2ab0a8"}


def home_icons():
    out = {}
    helmet = [cel(P("M-44 14Q-44 -40 0 -44Q44 -40 44 14Z"), "#cdd3de"),
              cel(R(-50, 8, 100, 20, 10), "#3a9ae0", hl=False),
              el("path", d="M0 -44Q20 -70 46 -58", fill="none", stroke=INK, stroke_width=18, stroke_linecap="round"),
              el("path", d="M0 -44Q20 -70 46 -58", fill="none", stroke="#3a9ae0", stroke_width=9, stroke_linecap="round"),
              el("rect", x=-5, y=-4, width=10, height=30, rx=4, fill="#8a92a6", stroke=INK, stroke_width=4)]
    out["skin"] = [g(helmet, transform="translate(0 6)")]
    cal = [cel(R(-44, -34, 88, 80, 12), "#ffffff", dark="#dcd8e4"),
           flatfill(R(-44, -34, 88, 24, 10), "#e5483c"),
           el("rect", x=-26, y=-46, width=10, height=22, rx=5, fill="#ffffff", stroke=INK, stroke_width=4),
           el("rect", x=16, y=-46, width=10, height=22, rx=5, fill="#ffffff", stroke=INK, stroke_width=4)]
    out["signin"] = cal + bold("M-18 14L-4 28L22 0", col="#5cc23a", w=10)
    scroll_ = [cel(R(-36, -42, 72, 88, 10), "#fbeccb", dark="#e8c890"),
               flatfill(R(-44, -48, 88, 16, 8), "#c08848"), flatfill(R(-44, 38, 88, 16, 8), "#c08848")]
    out["quest"] = scroll_ + [line(-20, -16, 20, -16, 6), line(-20, 2, 20, 2, 6), line(-20, 20, 8, 20, 6)]
    cup = [cel(P("M-30 -40L30 -40L26 0Q20 20 0 22Q-20 20 -26 0Z"), GOLD),
           el("path", d="M-30 -30Q-50 -30 -46 -10Q-42 4 -24 4M30 -30Q50 -30 46 -10Q42 4 24 4", fill="none",
              stroke=INK, stroke_width=7), flatfill(R(-8, 20, 16, 14, 3), shade(GOLD, 0.2)),
           cel(R(-28, 32, 56, 14, 5), "#a06a3a", hl=False)]
    out["achievement"] = cup + [sparkle(0, -18, 12, "#fff6c0")]
    book = [cel(P("M0 -30Q-26 -44 -48 -34L-48 36Q-26 26 0 40Z"), "#3a9ae0"),
            cel(P("M0 -30Q26 -44 48 -34L48 36Q26 26 0 40Z"), "#4aa8ea"),
            el("path", d="M-38 -22Q-20 -30 -8 -22M-38 -6Q-20 -14 -8 -6M38 -22Q20 -30 8 -22", fill="none",
               stroke="#ffffff", stroke_width=4, opacity=0.7)]
    out["library"] = book
    podium = [cel(R(-46, 0, 30, 40, 4), "#cdd3de", hl=False), cel(R(-16, -20, 32, 60, 4), GOLD, hl=False),
              cel(R(16, 12, 30, 28, 4), "#d08a4a", hl=False),
              flatfill(P("M-16 -32L-16 -52L-6 -42L0 -56L6 -42L16 -52L16 -32Z"), GOLD, line=4)]
    out["leaderboard"] = podium
    card = [cel(R(-46, -32, 92, 64, 10), "#ffffff", dark="#dcd8e4"),
            el("circle", cx=-22, cy=-6, r=12, fill="#f6c8a0", stroke=INK, stroke_width=4),
            el("path", d="M-38 22Q-22 4 -6 22", fill="#3a9ae0", stroke=INK, stroke_width=4),
            line(4, -10, 32, -10, 5), line(4, 6, 26, 6, 5)]
    pencil = [g(limb([(14, 40), (50, 4)], 10, GOLD, hl=False, line=4))]
    out["name"] = card + pencil
    out["build"] = [g(hammer_shape(), transform="translate(0 2) scale(.46) rotate(-30)")]
    mp = [cel(poly([(-46, -30), (-16, -40), (16, -30), (46, -40), (46, 34), (16, 44), (-16, 34), (-46, 44)]), "#fbeccb",
              dark="#e8c890"),
          el("path", d="M-16 -40L-16 34M16 -30L16 44", stroke=shade("#fbeccb", 0.3), stroke_width=4),
          el("path", d="M-30 20Q-10 -10 10 10Q24 22 30 -4", fill="none", stroke="#e5483c", stroke_width=4,
             stroke_dasharray="7 6"),
          flatfill(P("M30 -4Q18 -16 30 -34Q42 -16 30 -4Z"), "#e5483c", line=4)]
    out["map"] = mp
    out["close"] = bold("M-24 -24L24 24M24 -24L-24 24", w=14)
    out["lock"] = [g(padlock(False)[1:], transform="translate(-44 -50) scale(.37)")]
    return out


def hammer_shape():
    """A wooden mallet standing on its handle; its head at the top, the grip at the bottom."""
    return [limb([(0, 70), (0, -40)], 22, WOOD, hl=False),
            cel(R(-62, -86, 124, 62, 16), "#9a9aa6", dark="#6a6a7a"),
            flatfill(R(-70, -90, 18, 70, 6), "#b8bcc8", line=5), flatfill(R(52, -90, 18, 70, 6), "#b8bcc8", line=5),
            el("rect", x=-40, y=-78, width=60, height=10, rx=5, fill="#ffffff", opacity=0.45),
            cel(R(-14, 54, 28, 30, 8), "#7a4a2a", hl=False, line=5)]


def hammer_svg():
    return doc(200, 200, g(hammer_shape(), transform="translate(100 100)"))


def star_strip_svg():
    """The dim strip the five stars of a build row sit on."""
    return doc(250, 50, [el("rect", x=2, y=2, width=246, height=46, rx=23, fill=INK, opacity=0.14)])


def star_off_svg():
    out = cel(S(star_pts(64, 68, 58, 26), 0.25), "#b8b0a8", hl=False, piv=(0.5, 0.3))
    return doc(128, 128, out)


def bar_svg(fill):
    d = Defs()
    if fill:
        col = "#6ad04a"
        out = [el("rect", x=4, y=4, width=252, height=36, rx=18, fill=d.linear([(0, light(col, 0.2)), (100, col)])),
               el("rect", x=18, y=10, width=224, height=8, rx=4, fill="#ffffff", opacity=0.45)]
    else:
        out = [el("rect", x=2, y=6, width=256, height=38, rx=19, fill=INK, opacity=0.25),
               el("rect", x=2, y=2, width=256, height=40, rx=20, fill="#6a5040", stroke=INK, stroke_width=SW)]
    return doc(260, 44, out, d)


def done_svg():
    col = "#5cc23a"
    out = [el("circle", cx=64, cy=70, r=56, fill=INK, opacity=0.25)]
    out += cel(poly(star_pts(64, 64, 58, 50, 14)), col, hl=False)
    out.append(el("circle", cx=64, cy=64, r=40, fill=light(col, 0.2), stroke=INK, stroke_width=5))
    out += bold("M42 64L58 80L88 48", w=12)
    return doc(128, 128, out)


def close_button():
    d = Defs()
    col = "#e5483c"
    out = [el("circle", cx=60, cy=66, r=52, fill=shade(col, 0.3), stroke=INK, stroke_width=SW),
           el("circle", cx=60, cy=58, r=52, fill=d.linear([(0, light(col, 0.2)), (100, col)]), stroke=INK,
              stroke_width=SW),
           el("ellipse", cx=44, cy=34, rx=18, ry=8, fill="#ffffff", opacity=0.45, transform=rot(-25, 44, 34)),
           g(bold("M-20 -20L20 20M20 -20L-20 20", w=12), transform="translate(60 58)")]
    return doc(120, 124, out, d)


def row_svg(w, h, col="#fff6e0"):
    out = [el("rect", x=4, y=10, width=w - 8, height=h - 12, rx=28, fill=INK, opacity=0.18),
           el("rect", x=4, y=4, width=w - 8, height=h - 12, rx=28, fill=col, stroke=mix("#c8a070", INK, 0.3),
              stroke_width=5),
           el("rect", x=24, y=14, width=w - 48, height=10, rx=5, fill="#ffffff", opacity=0.6)]
    return doc(w, h, out)


def dock_svg(on):
    d = Defs()
    if on:
        out = [el("ellipse", cx=110, cy=40, rx=108, ry=38, fill=d.radial([(0, "#fff6b0", 0.9), (100, "#ffd23a", 0)])),
               el("ellipse", cx=110, cy=40, rx=84, ry=24, fill=GOLD, stroke=INK, stroke_width=5),
               el("ellipse", cx=104, cy=34, rx=60, ry=12, fill="#fff1a8", opacity=0.8)]
    else:
        out = [el("ellipse", cx=110, cy=46, rx=86, ry=24, fill=INK, opacity=0.2),
               el("ellipse", cx=110, cy=40, rx=84, ry=24, fill="#c8bca8", stroke=INK, stroke_width=5),
               el("ellipse", cx=104, cy=34, rx=60, ry=12, fill="#e4dccc", opacity=0.8)]
    return doc(220, 80, out, d)


def used_svg():
    col = "#5cc23a"
    out = [el("path", d="M6 10H154L138 34L154 58H6Z", fill=shade(col, 0.25), stroke=INK, stroke_width=5,
              stroke_linejoin="round"),
           el("path", d="M6 6H150L134 28L150 50H6Z", fill=col, stroke=INK, stroke_width=5, stroke_linejoin="round"),
           el("rect", x=16, y=12, width=110, height=8, rx=4, fill="#ffffff", opacity=0.4)]
    return doc(160, 64, out)


def card_svg(w=460, h=290):
    return row_svg(w, h, "#fff3d6")


def map_card_svg():
    return row_svg(280, 300, "#fff3d6")


def noti_big():
    return noti_svg()


def arrow_small():
    out = cel(poly([(6, 22), (36, 22), (36, 6), (66, 32), (36, 58), (36, 42), (6, 42)]), "#5cc23a", hl=False)
    return doc(72, 64, out)


def home_art():
    out = {}
    for name, _ in CASTLES:
        out["backgrounds/map_%s.svg" % name] = map_bg(name)
    ui = {"topbar": topbar(), "pill_dark": pill_dark(), "hammer": hammer_svg(), "star_off": star_off_svg(), "star_strip": star_strip_svg(),
          "bar_frame": bar_svg(False), "bar_fill": bar_svg(True), "done": done_svg(),
          "button_close": close_button(), "row": row_svg(920, 180), "row_settings": row_svg(680, 150),
          "dock_on": dock_svg(True), "dock_off": dock_svg(False), "used": used_svg(), "card": card_svg(),
          "map_card": map_card_svg(), "arrow_small": arrow_small(),
          "panel_build": panel(1000, 1580), "panel_skins": panel(1000, 1660),
          "panel_settings": panel(800, 820), "panel_maps": panel(960, 1040),
          "button_grey": pill_button("#a8a098"), "button_purple": pill_button("#a066d8")}
    for name, picture in PANEL_PICTURES.items():
        ui["panel_" + picture] = panel(*PANEL_SIZES[name])
    for name, col in ROUND_COLORS.items():
        ui["round_" + name] = round_button(col, 150)
    for name, body in home_icons().items():
        ui["icon_" + name] = icon(body)
    for name, text in ui.items():
        out["ui/%s.svg" % name] = text
    return out


# ---------------------------------------------------------------------------
# Level screen pieces: the badge behind the hero's number, the tutorial's hint bar and the
# boot screen's progress bar, drawn at the sizes they are shown at so their rounded ends stay
# round.


def number_badge(w=220, h=84):
    """A dark rounded plate that keeps the hero's number readable over sky, walls and snow."""
    r = h / 2 - 4
    out = [el("rect", x=4, y=9, width=w - 8, height=h - 12, rx=r, fill=INK, opacity=0.3),
           el("rect", x=4, y=4, width=w - 8, height=h - 12, rx=r, fill="#4a3426", stroke=INK, stroke_width=5,
              opacity=0.82),
           el("rect", x=r, y=11, width=w - 2 * r, height=9, rx=4.5, fill="#ffffff", opacity=0.16)]
    return doc(w, h, out)


def hint_bar(w=900, h=110):
    """A parchment strip with an ink rim, for the tutorial's hint."""
    r = h / 2 - 6
    out = [el("rect", x=6, y=14, width=w - 12, height=h - 18, rx=r, fill=INK, opacity=0.25),
           el("rect", x=6, y=6, width=w - 12, height=h - 18, rx=r, fill="#fff3d6", stroke=INK, stroke_width=SW),
           el("rect", x=r, y=16, width=w - 2 * r, height=10, rx=5, fill="#ffffff", opacity=0.7),
           el("rect", x=r, y=h - 34, width=w - 2 * r, height=8, rx=4, fill="#e8c890", opacity=0.6)]
    return doc(w, h, out)


def progress_bar(fill, w=800, h=60):
    """The boot screen's loading bar: a dark rounded trough and its green filling."""
    d = Defs()
    r = (h - 8) / 2
    if fill:
        col = "#6ad04a"
        out = [el("rect", x=6, y=6, width=w - 12, height=h - 12, rx=r - 2,
                  fill=d.linear([(0, light(col, 0.25)), (100, col)])),
               el("rect", x=r, y=12, width=w - 2 * r, height=10, rx=5, fill="#ffffff", opacity=0.45)]
    else:
        out = [el("rect", x=4, y=8, width=w - 8, height=h - 8, rx=r, fill=INK, opacity=0.25),
               el("rect", x=4, y=4, width=w - 8, height=h - 8, rx=r, fill="#5a4236", stroke=INK, stroke_width=SW)]
    return doc(w, h, out, d)


def level_art():
    ui = {"number_badge": number_badge(), "hint_bar": hint_bar(), "progress_frame": progress_bar(False),
          "progress_fill": progress_bar(True), "button_ad_close": pill_button("#8a8f9c", 260, 120)}
    return {"ui/%s.svg" % name: text for name, text in ui.items()}


# ---------------------------------------------------------------------------
# Daily panels of the home screen: sign-in cards, done marks, quest and
# achievement badges, library frames and covers, progress bars, tabs, rows,
# fields and the one flag the system's flag package lacks.


def day_card(look, w=240, h=300):
    """A sign-in card: today glows gold, days to come are cool parchment, days passed are dimmed."""
    d = Defs()
    if look == "cur":
        rim, top, bottom = "#f59a2a", "#fff3c4", "#ffd36a"
    elif look == "further":
        rim, top, bottom = "#b8743a", "#fbeccb", "#ecd2a0"
    else:
        rim, top, bottom = "#8a7a6a", "#d8d0c4", "#b8aea0"
    face = d.linear([(0, top), (100, bottom)])
    out = [el("rect", x=8, y=16, width=w - 16, height=h - 20, rx=30, fill=INK, opacity=0.25),
           el("rect", x=6, y=6, width=w - 12, height=h - 18, rx=30, fill=shade(rim, 0.15), stroke=INK,
              stroke_width=SW),
           el("rect", x=18, y=18, width=w - 36, height=h - 42, rx=22, fill=face, stroke=INK, stroke_width=4),
           el("rect", x=30, y=26, width=w - 60, height=12, rx=6, fill="#ffffff", opacity=0.45)]
    if look == "cur":
        for cx_, cy_, r in ((34, 40, 12), (w - 36, h - 58, 10), (w - 30, 44, 7)):
            out.append(sparkle(cx_, cy_, r, "#ffffff"))
    return doc(w, h, out, d)


def trophy():
    """The level quests' picture: a gold cup on a wooden stand."""
    out = [drop(64, 118, 40)]
    out += cel(R(36, 96, 56, 18, 6), "#8a5a3a", hl=False)
    out += cel(R(54, 78, 20, 22, 5), GOLD, hl=False)
    for sx in (1, -1):
        cx_ = 64 - sx * 40
        out.append(el("path", d="M%s 34Q%s 34 %s 50Q%s 66 %s 62" % tuple(num(v) for v in (
            64 - sx * 28, cx_ - sx * 6, cx_ - sx * 6, cx_ - sx * 6, 64 - sx * 22)), fill="none", stroke=INK,
            stroke_width=14, stroke_linecap="round"))
        out.append(el("path", d="M%s 34Q%s 34 %s 50Q%s 66 %s 62" % tuple(num(v) for v in (
            64 - sx * 28, cx_ - sx * 6, cx_ - sx * 6, cx_ - sx * 6, 64 - sx * 22)), fill="none", stroke=GOLD,
            stroke_width=6, stroke_linecap="round"))
    out += cel(P("M30 22L98 22Q98 80 64 82Q30 80 30 22Z"), GOLD)
    out.append(el("polygon", points=" ".join("%s,%s" % (num(x), num(y)) for x, y in star_pts(64, 46, 15, 7)),
                  fill="#fff1a8", stroke=shade(GOLD, 0.35), stroke_width=3, stroke_linejoin="round"))
    return doc(128, 128, out)


def badge(body, ring):
    """A round achievement badge: a coloured ring around a parchment disc with a picture."""
    out = [el("circle", cx=64, cy=70, r=58, fill=INK, opacity=0.22),
           el("circle", cx=64, cy=64, r=58, fill=ring, stroke=INK, stroke_width=SW),
           el("circle", cx=64, cy=64, r=45, fill="#fbeccb", stroke=INK, stroke_width=4),
           el("ellipse", cx=44, cy=30, rx=15, ry=6, fill="#ffffff", opacity=0.5, transform=rot(-30, 44, 30))]
    return doc(128, 128, out + [g(body, transform="translate(64 66)")])


def achievement_badges():
    flag = [line(-18, 30, -18, -34, 6), cel(P("M-16 -34L26 -22L-16 -8Z"), "#e5483c", hl=False, line=4),
            flatfill(E(-18, 32, 20, 6), "#8a6a50", line=4)]
    cal = [cel(R(-30, -24, 60, 54, 8), "#ffffff", hl=False, line=5),
           flatfill(R(-30, -24, 60, 16, 6), "#e5483c", line=5),
           line(-16, -32, -16, -18, 6), line(16, -32, 16, -18, 6)]
    cal += bold("M-14 8L-4 18L16 -2", col="#5cc23a", w=7)
    helm = [cel(P("M-30 16Q-32 -30 0 -32Q32 -30 30 16L18 16L18 0L-18 0L-18 16Z"), STEEL),
            cel(R(-6, -42, 12, 14, 4), "#e5483c", hl=False, line=4),
            flatfill(R(-20, 2, 40, 8, 3), INK, line=0)]
    return {"ach_level": badge(flag, "#3a9ae0"), "ach_signin": badge(cal, "#e5483c"),
            "ach_skin": badge(helm, "#7a55c8")}


def bar(fill_col, w=520, h=48):
    """A progress bar piece: the empty trough, or the coloured fill that the game cuts to length."""
    d = Defs()
    if fill_col is None:
        out = [el("rect", x=3, y=3, width=w - 6, height=h - 6, rx=(h - 6) / 2, fill="#6a5040", stroke=INK,
                  stroke_width=SW),
               el("rect", x=12, y=h - 16, width=w - 24, height=6, rx=3, fill="#ffffff", opacity=0.12)]
    else:
        face = d.linear([(0, light(fill_col, 0.3)), (100, fill_col)])
        out = [el("rect", x=7, y=7, width=w - 14, height=h - 14, rx=(h - 14) / 2, fill=face),
               el("rect", x=18, y=11, width=w - 36, height=8, rx=4, fill="#ffffff", opacity=0.45)]
    return doc(w, h, out, d)


def lib_frame():
    d = Defs()
    out = [el("rect", x=6, y=12, width=228, height=228, rx=32, fill=INK, opacity=0.25),
           el("rect", x=4, y=4, width=232, height=228, rx=32, fill="#b8743a", stroke=INK, stroke_width=SW),
           el("rect", x=18, y=18, width=204, height=200, rx=22,
              fill=d.radial([(0, "#fff8e6"), (100, "#ecd2a0")]), stroke=INK, stroke_width=4),
           el("rect", x=30, y=12, width=150, height=8, rx=4, fill="#ffffff", opacity=0.35)]
    return doc(240, 240, out, d)


def lib_active():
    """The highlight of the chosen library entry: a thick glowing gold ring."""
    out = [el("rect", x=6, y=6, width=228, height=228, rx=34, fill="none", stroke="#fff1a8", stroke_width=16,
              opacity=0.7),
           el("rect", x=6, y=6, width=228, height=228, rx=34, fill="none", stroke=GOLD, stroke_width=8)]
    for cx_, cy_ in ((22, 22), (218, 22), (22, 218), (218, 218)):
        out.append(sparkle(cx_, cy_, 18, "#ffffff"))
    return doc(240, 240, out)


def lib_locked():
    """The cover of a locked entry: dark glass with a padlock; the game writes "Lv:n" below it."""
    out = [el("rect", x=4, y=4, width=232, height=228, rx=32, fill="#2a2030", opacity=0.8),
           g(padlock(False)[1:], transform="translate(70 34) scale(.42)")]
    return doc(240, 240, out)


def hero_portrait():
    """The library's picture of the hero: a smiling face under a plumed steel helmet."""
    skin = "#f6c8a0"
    out = [drop(120, 214, 70)]
    out += cel(P("M70 214Q70 150 120 148Q170 150 170 214Z"), "#3a9ae0", hl=False)
    out += cel(C(120, 118, 54), skin)
    out += eye(100, 118, 11, look=(0, 0.1))
    out += eye(140, 118, 11, look=(0, 0.1))
    out.append(curve("M102 146Q120 160 138 146", 5))
    out += cel(P("M62 112Q60 52 120 48Q180 52 178 112L160 104L160 92L80 92L80 104Z"), STEEL)
    out += cel(P("M118 50Q110 14 140 10Q160 20 150 44Q136 36 126 52Z"), "#e5483c", hl=False)
    out += cel(R(112, 86, 16, 40, 5), shade(STEEL, 0.1), hl=False, line=4)
    return doc(IW, IW, out)


def jade_sword():
    blade = "#6ad0a0"
    b = [cel(poly([(-14, 36), (-14, -70), (0, -98), (14, -70), (14, 36)]), blade, hl=False),
         el("path", d="M-4 30L-4 -70L0 -84", stroke="#e8fff2", stroke_width=4, fill="none", opacity=0.8,
            stroke_linecap="round"),
         cel(S([(-46, 36), (-36, 28), (36, 28), (46, 36), (36, 50), (-36, 50)], 0.5), "#2f8a5a", hl=False),
         cel(R(-8, 50, 16, 34, 6), "#3b3450", hl=False),
         cel(C(0, 92, 11), blade, hl=False)]
    return doc(IW, IW, [drop(120, 214, 78), held(b)])


def tab(on):
    col = "#f59a2a" if on else "#c8b8a0"
    out = [el("rect", x=4, y=10, width=312, height=110, rx=30, fill=shade(col, 0.3), stroke=INK, stroke_width=SW),
           el("rect", x=4, y=4, width=312, height=104, rx=30, fill=col, stroke=INK, stroke_width=SW),
           el("rect", x=26, y=14, width=268, height=14, rx=7, fill="#ffffff", opacity=0.35)]
    return doc(320, 124, out)


def rank_row():
    out = [el("rect", x=4, y=8, width=792, height=112, rx=24, fill=INK, opacity=0.2),
           el("rect", x=4, y=4, width=792, height=108, rx=24, fill="#fff3d6", stroke=INK, stroke_width=4),
           el("circle", cx=64, cy=58, r=36, fill=GOLD, stroke=INK, stroke_width=4)]
    return doc(800, 124, out)


def text_field():
    out = [el("rect", x=4, y=8, width=712, height=112, rx=24, fill=INK, opacity=0.2),
           el("rect", x=4, y=4, width=712, height=108, rx=24, fill="#ffffff", stroke=INK, stroke_width=SW),
           el("rect", x=16, y=14, width=688, height=10, rx=5, fill="#e8e0d4")]
    return doc(720, 124, out)


def kosovo():
    """Kosovo's flag (the flag package has none): a blue field, the golden country and six stars."""
    blue, gold = "#244aa5", "#d0a650"
    land = [(250, 176), (282, 160), (318, 150), (348, 168), (378, 176), (392, 206), (404, 238),
            (390, 262), (380, 300), (356, 318), (330, 334), (300, 330), (276, 312), (262, 286),
            (246, 262), (240, 232), (252, 206)]
    out = [el("rect", x=0, y=0, width=640, height=480, fill=blue),
           el("path", d=smooth(land, True, 0.6), fill=gold)]
    for i in range(6):
        x = 212 + i * 43.2
        y = 138 - 12 * math.sin(math.radians(30 + i * 24)) * 1.6
        out.append(el("polygon", points=" ".join("%s,%s" % (num(px), num(py)) for px, py in star_pts(x, y, 17, 7)),
                      fill="#ffffff"))
    return doc(640, 480, out)


def georgia():
    """Georgia's flag. The package draws its four small crosses with <use> and clips their arms
    to shape, and the game's rasteriser knows no clipping: a white field, the red cross and four
    small crosses with flared arms."""
    red = "#ff0000"

    def small_cross(cx, cy, arm=46, inner=9, end=19):
        # The top arm's outline, from its end to the start of the right arm, turned a quarter
        # at a time (clockwise on the screen: (x, y) becomes (-y, x)).
        top = [("L", [(end, -arm)]), ("Q", [(inner, -arm * 0.45), (inner, -inner)]),
               ("Q", [(arm * 0.45, -inner), (arm, -end)])]
        d = "M%s %s" % (num(cx - end), num(cy - arm))
        for turn in range(4):
            for cmd, pts in top:
                for _ in range(turn):
                    pts = [(-y, x) for x, y in pts]
                d += cmd + " ".join("%s %s" % (num(cx + x), num(cy + y)) for x, y in pts)
        return el("path", d=d + "Z", fill=red)

    out = [el("rect", x=0, y=0, width=640, height=480, fill="#ffffff"),
           el("rect", x=280, y=0, width=80, height=480, fill=red),
           el("rect", x=0, y=200, width=640, height=80, fill=red)]
    for cx in (140, 500):
        for cy in (100, 380):
            out.append(small_cross(cx, cy))
    return doc(640, 480, out)


def panel_pictures():
    out = {}
    for look in ("cur", "further", "past"):
        out["ui/day_%s.svg" % look] = day_card(look)
        out["ui/day7_%s.svg" % look] = day_card(look, 500, 300)
    out["ui/trophy.svg"] = trophy()
    for name, text in achievement_badges().items():
        out["ui/%s.svg" % name] = text
    out["ui/bar_wide_bg.svg"] = bar(None)
    out["ui/bar_wide_fill.svg"] = bar("#5cc23a")
    out["ui/lib_frame.svg"] = lib_frame()
    out["ui/lib_active.svg"] = lib_active()
    out["ui/lib_locked.svg"] = lib_locked()
    out["ui/lib_hero.svg"] = hero_portrait()
    out["ui/lib_jade_sword.svg"] = jade_sword()
    out["ui/tab_on.svg"] = tab(True)
    out["ui/tab_off.svg"] = tab(False)
    out["ui/rank_row.svg"] = rank_row()
    out["ui/text_field.svg"] = text_field()
    out["flags/xk.svg"] = kosovo()
    out["flags/ge.svg"] = georgia()
    return out


# ---------------------------------------------------------------------------
# Writing everything

FORBIDDEN = ("style=", "<text", "<filter", "filter=", "<mask", "mask=", "clipPath", "clip-path", "href",
             "<image", "<style")


def check(rel, text):
    """Guards the rules nanosvg needs, so a careless edit fails loudly here instead of in the game."""
    import xml.etree.ElementTree as ET
    root = ET.fromstring(text)
    assert root.get("viewBox") and root.get("width") and root.get("height"), rel
    for bad in FORBIDDEN:
        assert bad not in text, "%s uses %s" % (rel, bad)
    for tag in ("linearGradient", "radialGradient"):
        for gr in root.iter("{http://www.w3.org/2000/svg}" + tag):
            for k in ("x1", "y1", "x2", "y2", "cx", "cy", "r"):
                v = gr.get(k)
                if v is not None and gr.get("gradientUnits") != "userSpaceOnUse":
                    assert v.endswith("%"), "%s: gradient %s=%s must be a percentage" % (rel, k, v)
    if rel.startswith("castles/"):
        assert len(text.encode()) < 4096, "%s is %d bytes" % (rel, len(text.encode()))


def build():
    out = {}
    for n in MONSTERS:
        out["occupants/monster%d.svg" % n] = monster_svg(n)
    for name, fn in CHARACTERS.items():
        out["occupants/%s.svg" % name] = doc(GW, GH, fn())
    out["occupants/kappa.svg"] = doc(MW, MH, kappa())
    for name, fn in OCCUPANTS.items():
        out["occupants/%s.svg" % name] = doc(IW, IW, fn())

    out["towers/floor.svg"] = floor_svg("enemy")
    out["towers/floor_hero.svg"] = floor_svg("hero")
    out["towers/floor_selected.svg"] = floor_svg("selected")
    out["towers/tower_hero.svg"] = tower_base(True)
    out["towers/tower_enemy.svg"] = tower_base(False)
    out["towers/roof_hero.svg"] = roof(True)
    out["towers/roof_enemy.svg"] = roof(False)

    out["backgrounds/bg1.svg"] = bg_meadow()
    out["backgrounds/bg2.svg"] = bg_desert()
    out["backgrounds/bg3.svg"] = bg_snow()

    ui = {}
    for name, (body, ring) in goal_icons().items():
        ui["goal_" + name] = goal_badge(body, ring)
    ui["coin"] = coin(64)
    ui["coin_big"] = coin(160)
    ui["x5"] = x5()
    for name, col in BUTTONS.items():
        ui["button_" + name] = pill_button(col)
    ui["button_round"] = round_button()
    ui["panel"] = panel(900, 1100)
    ui["panel_small"] = panel(800, 560)
    ui["banner"] = banner()
    for name, body in icons().items():
        ui["icon_" + name] = icon(body)
    ui["toggle_on"] = toggle(True)
    ui["toggle_off"] = toggle(False)
    ui["hand"] = hand_svg()
    ui["arrow"] = arrow()
    ui["star"] = star_svg()
    ui["spark"] = spark_svg()
    ui["smoke"] = smoke_svg()
    ui["fetch"] = fetch_svg()
    ui["noti"] = noti_svg()
    ui["overlay"] = plain("#000000")
    ui["trail"] = trail_svg()
    ui["white"] = plain("#ffffff")
    ui["lock_badge"] = lock_badge_svg()
    for name, text in ui.items():
        out["ui/%s.svg" % name] = text

    out.update(home_art())
    out.update(level_art())

    for castle in CASTLE_PALETTES:
        for building in range(1, 8):
            for level in range(6):
                out["castles/%s-%d%d.svg" % (castle, building, level)] = castle_svg(castle, building, level)
    out.update(panel_pictures())
    return out


README = """# Art

Every picture here is SVG, drawn in code; edit the script and rerun it rather than editing files by hand.

- `occupants/`: monsters, fighters, weapons, food, keys, locks, chests, gold, training post, traps and the caged panda that stand on tower floors (facing left). Made by `scripts/gen_art.py`.
- `towers/`: tower bases, roofs, the 360x300 floor frames and the selected-floor glow. Made by `scripts/gen_art.py`.
- `backgrounds/`: the 1080x1920 level backdrops (meadow, desert, snowy night) and the home screen's six castle maps (`map_{castle}.svg`, their roads lead to the building places of `scripts/home_layout.py`). Made by `scripts/gen_art.py`.
- `ui/`: buttons (pills and round ones), panels, banner, goal badges, coins, icons, toggles, tutorial hand and arrow, particles and plain fills; for the home screen the top bar, the side buttons' icons, the build window's stars, bar, hammer and done seal, the skin cards and docks. Made by `scripts/gen_art.py`.
- `flags/`: flags of the name popup that the system's flag package (iso-flags-svg) lacks (Kosovo) or draws with clipping, which the game's rasteriser cannot (Georgia). Made by `scripts/gen_art.py`.
- `castles/`: world-map buildings named `{castle}-{building}{level}.svg` (level 0 is the empty plot). Made by `scripts/gen_art.py`.
- `hero/`, `monsters/`: skeleton parts for the animated hero and slime, made separately; `scripts/gen_art.py` never writes there.
"""


def main():
    pictures = build()
    for rel, text in sorted(pictures.items()):
        check(rel, text)
        save(rel, text)
    with open(os.path.join(ART, "README.md"), "w", encoding="utf-8") as f:
        f.write(README)
    total = sum(len(t.encode()) for t in pictures.values())
    print("wrote %d pictures (%.1f KB) under %s" % (len(pictures), total / 1024, ART))


if __name__ == "__main__":
    main()
