#!/usr/bin/env python3
"""Writes the sample skeletons and their SVG parts.

Run from anywhere: python3 scripts/gen_skeletons.py [--out DIR]

Outputs
  assets/skeletons/hero.json           the hero, skins captain1..captain10
  assets/skeletons/monster_slime.json  one slime monster
  assets/art/hero/*.svg                the hero's parts
  assets/art/monsters/slime_*.svg      the slime's parts

Skeleton space has y up, design pixels, origin at the character's feet. Each
part is drawn in its own SVG (y down) and placed on its bone by naming one
point of the picture (say, the neck of the head) and the bone-space point it
belongs at; the attachment's centre offset follows from that, so the art can
be redrawn without re-measuring offsets by hand.

The look matches the rest of the game's art: bold rounded shapes, a 6 px
dark-brown outline, a warm base fill with one shadow tone (bottom-right) and
one highlight (top-left). nanosvg reads these, so only plain attributes:
no CSS, text, filters, masks or clip paths.

The hero faces right, toward the monsters; the slime faces left.
"""

import json
import math
import os
import sys

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402
from palette import INK, SW, WHITE, light, shade  # noqa: E402

SKIN = "#ffcf9e"  # the hero's, a little rosier than the floors' fighters


# ---------------------------------------------------------------------------
# SVG


def num(v):
    if isinstance(v, str):
        return v
    r = round(float(v), 1)
    return str(int(r)) if r == int(r) else ("%.1f" % r)


def el(tag, **a):
    attrs = "".join(' %s="%s"' % (k.rstrip("_").replace("_", "-"), num(v))
                    for k, v in a.items() if v is not None)
    return "<%s%s/>" % (tag, attrs)


def flat(items):
    if isinstance(items, str):
        return [items]
    out = []
    for it in items:
        out.extend(flat(it))
    return out


def svg(w, h, items):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '%s</svg>\n' % (num(w), num(h), num(w), num(h), "".join(flat(items))))


def pts(points):
    return " ".join("%s %s" % (num(x), num(y)) for x, y in points)


def smooth(points, closed=True):
    """Catmull-Rom spline through the points as cubic curves."""
    n = len(points)
    d = ["M%s" % pts([points[0]])]
    for i in range(n if closed else n - 1):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1, p2 = points[i], points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C%s" % pts([c1, c2, p2]))
    return "".join(d) + ("Z" if closed else "")


# A shape is (tag, attrs) so it can be drawn more than once: shadow tone, base tone shrunk
# toward its top-left (leaving a shadow rim bottom-right), then the outline on top.


def C(cx, cy, r):
    return ("circle", dict(cx=cx, cy=cy, r=r))


def E(cx, cy, rx, ry):
    return ("ellipse", dict(cx=cx, cy=cy, rx=rx, ry=ry))


def R(x, y, w, h, r=0):
    return ("rect", dict(x=x, y=y, width=w, height=h, rx=r or None))


def P(d):
    return ("path", dict(d=d))


def blob(points):
    return P(smooth(points))


def bbox(shape):
    tag, a = shape
    if tag == "circle":
        return a["cx"] - a["r"], a["cy"] - a["r"], 2 * a["r"], 2 * a["r"]
    if tag == "ellipse":
        return a["cx"] - a["rx"], a["cy"] - a["ry"], 2 * a["rx"], 2 * a["ry"]
    if tag == "rect":
        return a["x"], a["y"], a["width"], a["height"]
    vals, cur = [], ""
    for ch in a["d"] + " ":
        if ch.isdigit() or ch == "." or (ch == "-" and not cur):
            cur += ch
        else:
            if cur not in ("", "-"):
                vals.append(float(cur))
            cur = "-" if ch == "-" else ""
    xs, ys = vals[0::2], vals[1::2]
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def draw(shape, **extra):
    tag, a = shape
    a = dict(a)
    a.update(extra)
    return el(tag, **a)


def outline(shape, w=SW):
    return draw(shape, fill="none", stroke=INK, stroke_width=w, stroke_linejoin="round",
                stroke_linecap="round")


def cel(shape, fill, hl=True, line=SW, k=0.88):
    """A filled, outlined shape with one shadow rim and one highlight."""
    x, y, w, h = bbox(shape)
    px, py = x + w * 0.28, y + h * 0.2
    out = [draw(shape, fill=shade(fill)),
           draw(shape, fill=fill, transform="matrix(%s 0 0 %s %s %s)" % (
               num(k), num(k), num(px * (1 - k)), num(py * (1 - k))))]
    if hl:
        hx, hy = x + w * 0.32, y + h * 0.24
        out.append(el("ellipse", cx=hx, cy=hy, rx=max(3, w * 0.15), ry=max(2, h * 0.075),
                      fill=light(fill), opacity=0.85,
                      transform="rotate(-28 %s %s)" % (num(hx), num(hy))))
    if line:
        out.append(outline(shape, line))
    return out


def flatfill(shape, fill, line=SW, **extra):
    if line:
        return draw(shape, fill=fill, stroke=INK, stroke_width=line, stroke_linejoin="round",
                    **extra)
    return draw(shape, fill=fill, **extra)


def stroke(d, w=SW, col=INK, op=None):
    return el("path", d=d, fill="none", stroke=col, stroke_width=w, stroke_linecap="round",
              stroke_linejoin="round", opacity=op)


# ---------------------------------------------------------------------------
# Parts. Every part function returns (svg text, width, height).


def part_leg():
    trouser = "#4d5b8c"
    boot = "#8a5632"
    items = [cel(R(11, 0, 30, 72, 13), trouser, hl=False),
             cel(P("M8 66L8 98Q8 108 18 108L44 108Q52 108 50 99L44 86L44 66Z"), boot),
             flatfill(R(5, 60, 42, 14, 6), light(boot, 0.2))]
    return svg(52, 112, items), 52, 112


def part_arm():
    mail = "#a3acb8"
    items = [cel(R(7, 2, 30, 62, 14), mail),
             stroke("M13 26Q22 30 31 26", 3, shade(mail)),
             stroke("M13 40Q22 44 31 40", 3, shade(mail)),
             flatfill(R(5, 54, 34, 14, 6), "#8a5632"),
             cel(C(22, 79, 14), SKIN)]
    return svg(44, 96, items), 44, 96


def _eye(cx, cy):
    return [el("ellipse", cx=cx, cy=cy, rx=10, ry=13, fill=WHITE, stroke=INK, stroke_width=5),
            el("circle", cx=cx + 3, cy=cy + 1, r=7, fill=INK),
            el("circle", cx=cx + 1, cy=cy - 2, r=2.6, fill=WHITE)]


def part_head(ko=False):
    hair = "#7a4424"
    items = [cel(C(20, 82, 13), SKIN, hl=False), cel(C(130, 82, 13), SKIN, hl=False),
             cel(C(75, 74, 58), SKIN),
             # Short messy hair, mostly hidden under a helmet.
             cel(blob([(20, 66), (28, 30), (60, 12), (100, 14), (128, 34), (132, 64), (112, 48),
                       (92, 54), (76, 42), (58, 54), (38, 46)]), hair),
             el("ellipse", cx=40, cy=102, rx=10, ry=6, fill="#ff8a80", opacity=0.55),
             el("ellipse", cx=114, cy=102, rx=10, ry=6, fill="#ff8a80", opacity=0.55)]
    if ko:
        for cx in (58, 96):
            items.append(stroke("M%s %sL%s %s" % (cx - 8, 74, cx + 8, 90), 5))
            items.append(stroke("M%s %sL%s %s" % (cx + 8, 74, cx - 8, 90), 5))
        items.append(el("ellipse", cx=80, cy=110, rx=7, ry=8, fill="#8c2f2f", stroke=INK,
                        stroke_width=4))
    else:
        items += _eye(58, 82) + _eye(96, 82)
        items.append(stroke("M70 106Q81 116 92 105", 5))
    items.append(stroke("M74 92Q79 97 84 93", 4))
    return svg(150, 136, items), 150, 136


def part_torso(main, trim, emblem="circle"):
    belt = "#7a4a2a"
    items = [cel(R(16, 94, 34, 26, 8), shade(main, 0.1), hl=False),
             cel(R(51, 94, 34, 26, 8), shade(main, 0.1), hl=False),
             cel(R(86, 94, 34, 26, 8), shade(main, 0.1), hl=False),
             cel(P("M20 16Q68 2 116 16L126 90Q128 102 116 104L20 104Q8 102 10 90Z"), main),
             flatfill(E(68, 14, 30, 10), trim)]
    if emblem == "circle":
        items.append(cel(C(68, 52, 15), trim, hl=False, line=5))
    elif emblem == "star":
        star = []
        for i in range(10):
            r = 18 if i % 2 == 0 else 8
            a = math.radians(-90 + i * 36)
            star.append((68 + r * math.cos(a), 52 + r * math.sin(a)))
        items.append(flatfill(P("M" + "L".join(pts([p]) for p in star) + "Z"), trim, 5))
    elif emblem == "cross":
        items.append(flatfill(P("M62 34L74 34L74 46L86 46L86 58L74 58L74 72L62 72L62 58L50 58"
                                "L50 46L62 46Z"), trim, 5))
    elif emblem == "buttons":
        for y in (38, 56, 74):
            items.append(flatfill(C(68, y, 5), trim, 4))
    items += [flatfill(R(12, 82, 112, 18, 7), belt),
              flatfill(R(56, 79, 24, 24, 5), "#f2c14e", 5)]
    return svg(136, 124, items), 136, 124


# Head-wear: 180 x 120, its rim centred at (90, 100).


def helm_knight(metal, band, plume=None, wings=None, crest=None):
    items = []
    if plume:
        items.append(cel(blob([(84, 40), (92, 12), (122, 2), (160, 10), (172, 30), (150, 24),
                               (124, 22), (104, 42)]), plume))
    if wings:
        for side in (-1, 1):
            x = 90 + side * 62
            wing = [(x, 74), (x + side * 22, 34), (x + side * 30, 8), (x + side * 12, 20),
                    (x - side * 2, 44)]
            items.append(cel(blob(wing), wings, hl=False))
    items.append(cel(P("M24 100L26 70C28 18 152 18 154 70L156 100Z"), metal))
    items.append(stroke("M90 28L90 84", 5, shade(metal)))
    if crest:
        items.append(flatfill(P("M90 60C70 54 50 36 44 14C62 30 78 38 90 40C102 38 118 30 136 14"
                                "C130 36 110 54 90 60Z"), crest, 5))
    items += [cel(R(18, 86, 144, 20, 9), band, hl=False),
              flatfill(R(83, 98, 14, 20, 6), metal, 5)]
    for x in (34, 146):
        items.append(el("circle", cx=x, cy=96, r=3.5, fill=INK))
    return items


def hat_tricorn(felt, trim):
    return [cel(P("M46 80C44 34 136 34 134 80Z"), felt),
            cel(P("M6 78Q30 58 90 66Q150 58 174 78Q160 104 90 100Q20 104 6 78Z"), felt),
            stroke("M14 80Q40 94 90 92Q140 94 166 80", 5, trim),
            flatfill(C(90, 62, 12), WHITE, 5),
            el("circle", cx=86, cy=59, r=2.5, fill=INK), el("circle", cx=94, cy=59, r=2.5, fill=INK)]


def helm_horned(metal, horn):
    items = []
    for side in (-1, 1):
        x = 90 + side * 52
        items.append(cel(blob([(x, 76), (x + side * 30, 48), (x + side * 36, 8), (x + side * 22, 34),
                               (x - side * 6, 54)]), horn, hl=False))
    items += [cel(P("M26 100L28 72C30 20 150 20 152 72L154 100Z"), metal),
              cel(R(20, 86, 140, 20, 9), shade(metal, 0.15), hl=False)]
    for x in (40, 65, 90, 115, 140):
        items.append(el("circle", cx=x, cy=96, r=3.5, fill=light(metal)))
    return items


def bandana(cloth, dots):
    items = [cel(blob([(30, 34), (8, 48), (2, 80), (16, 76)]), shade(cloth, 0.1), hl=False),
             cel(blob([(32, 60), (6, 88), (4, 116), (22, 100)]), shade(cloth, 0.1), hl=False),
             cel(P("M28 104L30 74C34 28 146 28 150 74L152 104Q90 92 28 104Z"), cloth)]
    for x, y in ((60, 56), (90, 44), (120, 56), (74, 80), (106, 80), (44, 84), (136, 84)):
        items.append(el("circle", cx=x, cy=y, r=5, fill=dots))
    items.append(cel(C(32, 70, 12), cloth, hl=False))
    return items


def cap_peaked(cloth, band, badge):
    return [cel(P("M38 86L26 40Q90 10 154 40L142 86Z"), cloth),
            cel(R(36, 76, 108, 20, 6), band, hl=False),
            cel(P("M84 94Q130 86 172 100Q160 112 120 110Q96 108 84 94Z"), INK, hl=False, line=4),
            flatfill(C(90, 52, 11), badge, 5),
            stroke("M84 52L96 52M90 46L90 58", 3, shade(badge))]


def hat_wide(felt, feather):
    return [cel(blob([(70, 40), (40, 14), (10, 10), (22, 26), (52, 50)]), feather, hl=False),
            cel(P("M50 90L54 40Q90 20 126 40L130 90Z"), felt),
            cel(E(90, 92, 86, 15), felt, hl=False),
            flatfill(R(52, 70, 76, 14, 4), shade(felt, 0.45), 5)]


def crown(gold, cap, gem):
    spikes = "M24 102L22 48L48 72L66 30L90 62L114 30L132 72L158 48L156 102Z"
    items = [cel(P("M34 80C34 36 146 36 146 80Z"), cap), cel(P(spikes), gold)]
    for x, y in ((22, 46), (66, 28), (114, 28), (158, 46)):
        items.append(flatfill(C(x, y, 7), gold, 4))
    items += [cel(R(20, 84, 140, 20, 8), shade(gold, 0.12), hl=False),
              flatfill(E(90, 94, 11, 8), gem, 4), flatfill(C(48, 94, 5), WHITE, 3),
              flatfill(C(132, 94, 5), WHITE, 3)]
    return items


# Weapons: the grip is the pivot, the blade points up.


def sword(blade, guard, length=118, width=20):
    w, h, cx = 64, 190, 32
    tip = 134 - length
    half = width / 2
    items = [flatfill(C(cx, 176, 8), guard, 5),
             flatfill(R(cx - 6, 144, 12, 30, 5), "#6b3f22", 5),
             cel(P("M%s 138L%s %sL%s %sL%s %sL%s 138Z" % (
                 num(cx - half), num(cx - half), num(tip + half * 1.6), num(cx), num(tip),
                 num(cx + half), num(tip + half * 1.6), num(cx + half))), blade),
             stroke("M%s 130L%s %s" % (num(cx), num(cx), num(tip + half * 2)), 3, shade(blade, 0.18)),
             cel(R(cx - 24, 132, 48, 13, 6), guard, hl=False)]
    return svg(w, h, items), w, h, (cx, 158)


def sabre(blade, guard):
    w, h = 80, 190
    items = [flatfill(C(26, 176, 8), guard, 5),
             flatfill(R(20, 144, 12, 30, 5), "#6b3f22", 5),
             cel(P("M18 138L18 70Q20 30 52 6Q40 40 36 80L36 138Z"), blade),
             stroke("M32 150Q52 150 52 128L42 126", 5, guard),
             cel(R(4, 132, 44, 12, 6), guard, hl=False)]
    return svg(w, h, items), w, h, (26, 158)


def axe(head, handle):
    w, h = 96, 190
    items = [cel(R(24, 20, 14, 160, 6), handle, hl=False),
             cel(P("M38 26Q70 14 88 4Q96 40 88 80Q70 70 38 64Z"), head),
             flatfill(R(20, 22, 22, 48, 6), shade(head, 0.2), 5),
             flatfill(R(22, 150, 18, 14, 4), "#6b3f22", 5)]
    return svg(w, h, items), w, h, (31, 158)


def hammer(head, handle):
    w, h = 96, 190
    items = [cel(R(41, 50, 14, 130, 6), handle, hl=False),
             flatfill(R(39, 150, 18, 14, 4), "#6b3f22", 5),
             cel(R(8, 10, 80, 48, 12), head),
             flatfill(R(30, 4, 36, 60, 8), shade(head, 0.15), 5),
             flatfill(C(48, 34, 8), "#7fd6ff", 4)]
    return svg(w, h, items), w, h, (48, 158)


def swoosh():
    """The trail of an overhead swing, around the shoulder: from behind the head to the front."""
    w, h, px, py = 200, 220, 40, 160
    outer, inner = [], []
    steps = 16
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(112 - 140 * t)
        thick = 44 * math.sin(math.pi * t) ** 0.8
        outer.append((px + 158 * math.cos(a), py - 158 * math.sin(a)))
        inner.append((px + (158 - thick) * math.cos(a), py - (158 - thick) * math.sin(a)))
    d = "M" + "L".join(pts([p]) for p in outer + inner[::-1]) + "Z"
    return svg(w, h, [el("path", d=d, fill="#e8f6ff", opacity=0.85, stroke="#9fd4ff",
                         stroke_width=4, stroke_linejoin="round")]), w, h, (px, py)


# ---------------------------------------------------------------------------
# The hero


def place(picture, w, h, svg_point, bone_point, rotation=0):
    """The attachment that puts `svg_point` of a w x h picture at `bone_point` of its bone."""
    sx, sy = svg_point
    bx, by = bone_point
    att = {"picture": picture, "x": round(bx + w / 2 - sx, 2), "y": round(by + sy - h / 2, 2),
           "width": w, "height": h}
    if rotation:
        att["rotation"] = rotation
    return att


# Ten captains: head-wear, armour (main, trim, emblem) and weapon.
CAPTAINS = [
    (lambda: helm_knight("#c9d3de", "#3f7fd9", plume="#3f7fd9"), ("#3f7fd9", "#e8eef5", "circle"),
     lambda: sword("#dfe7f0", "#f2c14e")),
    (lambda: helm_knight("#d8dde3", "#e0453a", plume="#ff5a4a"), ("#e0453a", "#f2c14e", "cross"),
     lambda: sword("#e4ebf2", "#8a5632", length=112, width=30)),
    (lambda: crown("#f2c14e", "#8e4fd6", "#e0453a"), ("#8e4fd6", "#f2c14e", "star"),
     lambda: sword("#ffd86b", "#8e4fd6", length=122)),
    (lambda: hat_tricorn("#3b3346", "#f2c14e"), ("#c8323c", "#f2c14e", "buttons"),
     lambda: sabre("#e4ebf2", "#f2c14e")),
    (lambda: helm_horned("#b9a27a", "#fff1cf"), ("#4f9d4a", "#c98a3c", "circle"),
     lambda: axe("#cfd8e2", "#8a5632")),
    (lambda: bandana("#ff8a2a", "#fff1cf"), ("#2aa198", "#ff8a2a", "buttons"),
     lambda: sword("#e4ebf2", "#ff8a2a", length=86, width=22)),
    (lambda: cap_peaked("#2c3e78", "#f2c14e", "#f2c14e"), ("#f4f1ea", "#2c3e78", "buttons"),
     lambda: sabre("#dfe7f0", "#2c3e78")),
    (lambda: helm_knight("#4a4458", "#c8323c", crest="#f2c14e"), ("#3b3346", "#c8323c", "circle"),
     lambda: sword("#eef3f8", "#c8323c", length=130, width=16)),
    (lambda: hat_wide("#4f9d4a", "#ff6fa8"), ("#a5673b", "#4f9d4a", "cross"),
     lambda: sword("#eef3f8", "#f2c14e", length=132, width=12)),
    (lambda: helm_knight("#ffd86b", "#f4f1ea", wings="#ffffff"), ("#f4f1ea", "#f2c14e", "star"),
     lambda: hammer("#cfd8e2", "#8a5632")),
]

# Bone-space anchors, in one place so parts and bones agree.
HIP_Y, BODY_Y, NECK_Y, SHOULDER = 102, 100, 106, (56, 92)
HAND_Y = -65


def keys_rotate(*kv):
    return [{"time": t, "value": v} for t, v in kv]


def keys_xy(*kv):
    return [{"time": t, "x": x, "y": y} for t, x, y in kv]


def keys_color(*kv):
    return [{"time": t, "color": c} for t, c in kv]


def keys_attach(*kv):
    return [{"time": t, "name": n} for t, n in kv]


def hero(write):
    leg, lw, lh = part_leg()
    arm, aw, ah = part_arm()
    head, hw, hh = part_head()
    head_ko, _, _ = part_head(ko=True)
    write("art/hero/leg.svg", leg)
    write("art/hero/arm.svg", arm)
    write("art/hero/head.svg", head)
    write("art/hero/head_ko.svg", head_ko)
    trail, sw_, sh_, spiv = swoosh()
    write("art/hero/swoosh.svg", trail)
    plain, tw, th = part_torso("#b98a5a", "#e8d2a6", emblem=None)
    write("art/hero/torso.svg", plain)
    wood, ww, wh, wpiv = sword("#c98a4a", "#8a5632", length=100, width=22)
    write("art/hero/sword_wood.svg", wood)

    back = "#e2d8ceff"  # the far leg and arm, a touch darker for depth
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "y": BODY_Y},
        {"name": "head", "parent": "body", "y": NECK_Y},
        {"name": "arm_l", "parent": "body", "x": -SHOULDER[0], "y": SHOULDER[1], "rotation": -12},
        {"name": "arm_r", "parent": "body", "x": SHOULDER[0], "y": SHOULDER[1], "rotation": 12},
        {"name": "weapon", "parent": "arm_r", "y": HAND_Y, "rotation": -25},
        {"name": "leg_l", "parent": "root", "x": -22, "y": HIP_Y},
        {"name": "leg_r", "parent": "root", "x": 22, "y": HIP_Y},
    ]
    slots = [
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg", "color": back},
        {"name": "arm_l", "bone": "arm_l", "attachment": "arm", "color": back},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
        {"name": "torso", "bone": "body", "attachment": "torso"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "helmet", "bone": "head", "attachment": "helmet"},
        {"name": "weapon", "bone": "weapon", "attachment": "weapon"},
        {"name": "arm_r", "bone": "arm_r", "attachment": "arm"},
        {"name": "swoosh", "bone": "body", "attachment": None},
    ]
    for s in slots:
        s.setdefault("color", "#ffffffff")

    torso_at = lambda pic: place(pic, tw, th, (68, 124), (0, -10))
    weapon_at = lambda pic, w, h, piv: place(pic, w, h, piv, (0, 0))
    default = {
        "leg_l": {"leg": place("art/hero/leg.svg", lw, lh, (26, 8), (0, 0))},
        "leg_r": {"leg": place("art/hero/leg.svg", lw, lh, (26, 8), (0, 0))},
        "arm_l": {"arm": place("art/hero/arm.svg", aw, ah, (22, 14), (0, 0))},
        "arm_r": {"arm": place("art/hero/arm.svg", aw, ah, (22, 14), (0, 0))},
        "torso": {"torso": torso_at("art/hero/torso.svg")},
        "head": {"head": place("art/hero/head.svg", hw, hh, (75, 130), (0, 0)),
                 "head_ko": place("art/hero/head_ko.svg", hw, hh, (75, 130), (0, 0))},
        "weapon": {"weapon": weapon_at("art/hero/sword_wood.svg", ww, wh, wpiv)},
        "swoosh": {"swoosh": place("art/hero/swoosh.svg", sw_, sh_, spiv, SHOULDER)},
    }
    skins = {"default": default}
    for i, (helm, (main, trim, emblem), weapon) in enumerate(CAPTAINS, 1):
        name = "captain%d" % i
        write("art/hero/%s_helmet.svg" % name, svg(180, 120, helm()))
        t, _, _ = part_torso(main, trim, emblem)
        write("art/hero/%s_torso.svg" % name, t)
        wsvg, w, h, piv = weapon()
        write("art/hero/%s_weapon.svg" % name, wsvg)
        skins[name] = {
            "helmet": {"helmet": place("art/hero/%s_helmet.svg" % name, 180, 120, (90, 100),
                                       (0, 76))},
            "torso": {"torso": torso_at("art/hero/%s_torso.svg" % name)},
            "weapon": {"weapon": weapon_at("art/hero/%s_weapon.svg" % name, w, h, piv)},
        }

    def fade(t0, t1):
        return {s["name"]: {"color": keys_color((t0, s["color"]), (t1, s["color"][:7] + "00"))}
                for s in slots if s["name"] != "swoosh"}

    animations = {
        "idle": {"bones": {
            "body": {"scale": keys_xy((0, 1, 1), (0.8, 0.985, 1.03), (1.6, 1, 1))},
            "head": {"rotate": keys_rotate((0, 0), (0.8, 2.5), (1.6, 0))},
            "arm_l": {"rotate": keys_rotate((0, 0), (0.8, -4), (1.6, 0))},
            "arm_r": {"rotate": keys_rotate((0, 0), (0.8, 4), (1.6, 0))},
            "weapon": {"rotate": keys_rotate((0, 0), (0.8, -3), (1.6, 0))},
        }},
        "walking": {"bones": {
            "root": {"translate": keys_xy((0, 0, -8), (0.2, 0, 2), (0.4, 0, -8), (0.6, 0, 2),
                                          (0.8, 0, -8))},
            "body": {"rotate": keys_rotate((0, -4), (0.2, -6), (0.4, -4), (0.6, -6), (0.8, -4))},
            "head": {"rotate": keys_rotate((0, 3), (0.4, -1), (0.8, 3))},
            "leg_l": {"rotate": keys_rotate((0, 26), (0.4, -26), (0.8, 26))},
            "leg_r": {"rotate": keys_rotate((0, -26), (0.4, 26), (0.8, -26))},
            "arm_l": {"rotate": keys_rotate((0, -22), (0.4, 22), (0.8, -22))},
            "arm_r": {"rotate": keys_rotate((0, 18), (0.4, -18), (0.8, 18))},
        }},
        # A quick thrust: pull back, lunge with the blade along the arm, recover.
        "attack": {"bones": {
            "root": {"translate": keys_xy((0, 0, 0), (0.12, -6, 0), (0.22, 24, 0), (0.36, 24, 0),
                                          (0.5, 0, 0))},
            "body": {"rotate": keys_rotate((0, 0), (0.12, 5), (0.22, -12), (0.36, -12), (0.5, 0))},
            "head": {"rotate": keys_rotate((0, 0), (0.22, -6), (0.5, 0))},
            "arm_r": {"rotate": keys_rotate((0, 0), (0.12, -25), (0.22, 75), (0.36, 75), (0.5, 0))},
            "weapon": {"rotate": keys_rotate((0, 0), (0.12, 10), (0.22, -150), (0.36, -150),
                                             (0.5, 0))},
            "arm_l": {"rotate": keys_rotate((0, 0), (0.22, -30), (0.5, 0))},
            "leg_l": {"rotate": keys_rotate((0, 0), (0.22, -12), (0.36, -12), (0.5, 0))},
            "leg_r": {"rotate": keys_rotate((0, 0), (0.22, 18), (0.36, 18), (0.5, 0))},
        }},
        # The overhead chop: the sword raised high above the head, then swept down to the front.
        "attack1": {"bones": {
            "root": {"translate": keys_xy((0, 0, 0), (0.25, -4, 0), (0.38, 16, 0), (0.48, 16, 0),
                                          (0.7, 0, 0))},
            "body": {"rotate": keys_rotate((0, 0), (0.25, 8), (0.38, -14), (0.48, -14), (0.7, 0))},
            "head": {"rotate": keys_rotate((0, 0), (0.25, 5), (0.38, -8), (0.7, 0))},
            "arm_r": {"rotate": keys_rotate((0, 0), (0.25, 148), (0.38, 28), (0.48, 28), (0.7, 0))},
            "weapon": {"rotate": keys_rotate((0, 0), (0.25, -125), (0.38, -115), (0.48, -115),
                                             (0.7, 0))},
            "arm_l": {"rotate": keys_rotate((0, 0), (0.25, 20), (0.38, -25), (0.7, 0))},
            "leg_l": {"rotate": keys_rotate((0, 0), (0.38, -10), (0.48, -10), (0.7, 0))},
            "leg_r": {"rotate": keys_rotate((0, 0), (0.38, 15), (0.48, 15), (0.7, 0))},
        }, "slots": {
            "swoosh": {"attachment": keys_attach((0.27, "swoosh"), (0.44, None)),
                       "color": keys_color((0.27, "#ffffffff"), (0.44, "#ffffff00"))},
        }},
        # The level is won: two hops with the sword thrust up to the sky, the free arm waving.
        "cheer": {"bones": {
            "root": {"translate": keys_xy((0, 0, 0), (0.15, 0, 34), (0.3, 0, 0), (0.45, 0, 34),
                                          (0.6, 0, 0), (1.0, 0, 0))},
            "body": {"scale": keys_xy((0, 1, 1), (0.02, 1.06, 0.92), (0.12, 0.97, 1.04),
                                      (0.3, 1.05, 0.94), (0.42, 0.97, 1.04), (0.6, 1.04, 0.95),
                                      (0.75, 1, 1))},
            "head": {"rotate": keys_rotate((0, 0), (0.15, 6), (0.45, -4), (0.75, 0))},
            "arm_r": {"rotate": keys_rotate((0, 0), (0.12, 165), (0.45, 170), (0.8, 160),
                                            (1.0, 160))},
            "weapon": {"rotate": keys_rotate((0, 0), (0.12, -150), (1.0, -150))},
            "arm_l": {"rotate": keys_rotate((0, 0), (0.12, -140), (0.3, -110), (0.45, -150),
                                            (0.6, -115), (0.8, -140), (1.0, -140))},
            "leg_l": {"rotate": keys_rotate((0, 0), (0.15, -14), (0.3, 0), (0.45, -14), (0.6, 0))},
            "leg_r": {"rotate": keys_rotate((0, 0), (0.15, 14), (0.3, 0), (0.45, 14), (0.6, 0))},
        }},
        # Knocked back: a hop, a fall onto the back, the sword dropped, then a fade.
        "die": {"bones": {
            "root": {"rotate": keys_rotate((0, 0), (0.15, 12), (0.5, 90), (0.6, 84), (0.7, 90)),
                     "translate": keys_xy((0, 0, 0), (0.15, -10, 26), (0.5, 100, 70), (0.6, 100, 76),
                                          (0.7, 100, 70))},
            "head": {"rotate": keys_rotate((0, 0), (0.3, 12), (0.6, -6), (0.7, 0))},
            "arm_l": {"rotate": keys_rotate((0, 0), (0.3, -70), (0.6, 30))},
            "arm_r": {"rotate": keys_rotate((0, 0), (0.3, 70), (0.6, 30))},
            "weapon": {"rotate": keys_rotate((0, 0), (0.3, 60), (0.6, 110))},
            "leg_l": {"rotate": keys_rotate((0, 0), (0.3, 30), (0.6, 10))},
            "leg_r": {"rotate": keys_rotate((0, 0), (0.3, 45), (0.6, 15))},
        }, "slots": dict(fade(0.8, 1.4), head={
            "attachment": keys_attach((0.12, "head_ko")),
            "color": keys_color((0.8, "#ffffffff"), (1.4, "#ffffff00"))})},
    }
    return {"width": 300, "height": 400, "bones": bones, "slots": slots, "skins": skins,
            "animations": animations}


# ---------------------------------------------------------------------------
# The slime: a wobbling green blob that hops at the hero.


def slime_body():
    goo = "#6cc84a"
    shape = blob([(12, 128), (14, 96), (30, 52), (64, 20), (100, 12), (136, 20), (170, 52),
                  (186, 96), (188, 128), (176, 140), (160, 132), (146, 142), (120, 136),
                  (100, 142), (70, 136), (48, 144), (28, 136)])
    items = [cel(shape, goo),
             el("circle", cx=150, cy=96, r=9, fill=light(goo), opacity=0.7),
             el("circle", cx=164, cy=76, r=5, fill=light(goo), opacity=0.7),
             el("circle", cx=40, cy=108, r=6, fill=light(goo), opacity=0.6)]
    return svg(200, 150, items), 200, 150


def slime_face(ko=False):
    items = []
    if ko:
        for cx in (34, 82):
            items.append(stroke("M%s 18L%s 42" % (cx - 11, cx + 11), 6))
            items.append(stroke("M%s 18L%s 42" % (cx + 11, cx - 11), 6))
        items.append(stroke("M40 64Q48 56 56 64Q64 72 72 64", 5))
    else:
        for cx in (34, 82):
            items += [el("ellipse", cx=cx, cy=32, rx=16, ry=19, fill=WHITE, stroke=INK,
                         stroke_width=5),
                      el("circle", cx=cx - 6, cy=34, r=10, fill=INK),
                      el("circle", cx=cx - 9, cy=29, r=3.5, fill=WHITE)]
        items += [stroke("M18 8L46 16", 6), stroke("M70 16L98 8", 6),
                  flatfill(P("M38 60Q58 76 78 60Z"), "#8c2f2f", 5),
                  flatfill(P("M46 62L50 70L54 63Z"), WHITE, 3)]
    return svg(116, 80, items), 116, 80


def slime(write):
    body, bw, bh = slime_body()
    face, fw, fh = slime_face()
    face_ko, _, _ = slime_face(ko=True)
    write("art/monsters/slime_body.svg", body)
    write("art/monsters/slime_face.svg", face)
    write("art/monsters/slime_face_ko.svg", face_ko)
    write("art/monsters/slime_shadow.svg",
          svg(190, 32, [el("ellipse", cx=95, cy=16, rx=92, ry=14, fill=INK, opacity=0.28)]))
    bones = [{"name": "root"}, {"name": "body", "parent": "root"},
             {"name": "face", "parent": "body", "x": -16, "y": 72}]
    slots = [{"name": "shadow", "bone": "root", "attachment": "shadow", "color": "#ffffffff"},
             {"name": "body", "bone": "body", "attachment": "body", "color": "#ffffffff"},
             {"name": "face", "bone": "face", "attachment": "face", "color": "#ffffffff"}]
    skins = {"default": {
        "shadow": {"shadow": place("art/monsters/slime_shadow.svg", 190, 32, (95, 16), (0, 2))},
        "body": {"body": place("art/monsters/slime_body.svg", bw, bh, (100, 140), (0, 0))},
        "face": {"face": place("art/monsters/slime_face.svg", fw, fh, (58, 40), (0, 0)),
                 "face_ko": place("art/monsters/slime_face_ko.svg", fw, fh, (58, 40), (0, 0))},
    }}
    animations = {
        "idle": {"bones": {
            "body": {"scale": keys_xy((0, 1, 1), (0.3, 1.06, 0.93), (0.6, 0.96, 1.06),
                                      (0.9, 1.03, 0.97), (1.2, 1, 1))},
            "face": {"translate": keys_xy((0, 0, 0), (0.3, 0, -4), (0.6, 0, 4), (0.9, 0, -1),
                                          (1.2, 0, 0))},
        }},
        # Squash, leap left at the hero, land with a splat, slide back.
        # The root carries the lunge so the shadow slides along; the body alone hops.
        "Attack": {"bones": {
            "root": {"translate": keys_xy((0, 0, 0), (0.2, 0, 0), (0.35, -60, 0), (0.5, -90, 0),
                                          (0.58, -90, 0), (0.8, 0, 0))},
            "body": {"translate": keys_xy((0, 0, 0), (0.2, 0, 0), (0.35, 0, 46), (0.5, 0, 0)),
                     "scale": keys_xy((0, 1, 1), (0.2, 1.18, 0.78), (0.35, 0.86, 1.2),
                                      (0.5, 1.22, 0.8), (0.6, 1, 1), (0.8, 1, 1))},
            "face": {"rotate": keys_rotate((0, 0), (0.2, 6), (0.35, -12), (0.6, 0))},
        }},
        # Goes flat, eyes crossed, and fades away.
        "Die": {"bones": {
            "body": {"scale": keys_xy((0, 1, 1), (0.15, 1.2, 0.82), (0.5, 1.5, 0.3), (1.1, 1.55, 0.25))},
            "face": {"translate": keys_xy((0, 0, 0), (0.5, 0, -20))},
        }, "slots": {
            "face": {"attachment": keys_attach((0.1, "face_ko")),
                     "color": keys_color((0.5, "#ffffffff"), (1.1, "#ffffff00"))},
            "body": {"color": keys_color((0.5, "#ffffffff"), (1.1, "#ffffff00"))},
            "shadow": {"color": keys_color((0.5, "#ffffffff"), (1.1, "#ffffff00"))},
        }},
    }
    return {"width": 220, "height": 170, "bones": bones, "slots": slots, "skins": skins,
            "animations": animations}


# ---------------------------------------------------------------------------


def main(argv=None):
    out = asset_out.out_dir(__doc__, argv)
    written = []

    def write(rel, text):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        written.append(rel)

    for name, build in (("hero", hero), ("monster_slime", slime)):
        doc = build(write)
        write("skeletons/%s.json" % name, json.dumps(doc, indent=1) + "\n")
    print("wrote %d files under %s" % (len(written), out))


if __name__ == "__main__":
    main()
