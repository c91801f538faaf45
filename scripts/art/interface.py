"""Interface pieces (ui/): buttons, panels, the banner, coins, goal badges, icons,
toggles, the tutorial's hand and arrow, particles and plain fills. Buttons carry
no text: labels are drawn by the game."""

import math

from palette import INK, SW, light, mix, shade
from art.svg import Defs, doc, el, g, num
from art.shapes import (C, E, P, R, S, cel, curve, draw, flatfill, limb, line, poly, rot, sparkle,
    star_pts)
from art.props import GOLD, STEEL, chest, gold_pile, padlock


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
    # a little tower: a roof on a stack of three floors, for the floors cleared of a level
    out["floors"] = bold_shape(P("M-38 -10L0 -50L38 -10Z")) + \
        bold_shape(P("M-30 -10L30 -10L30 50L-30 50Z")) + \
        [el("line", x1=-30, y1=10 + 20 * i, x2=30, y2=10 + 20 * i, stroke=INK, stroke_width=7) for i in range(2)] + \
        [el("rect", x=-8, y=-4 + 20 * i, width=16, height=9, rx=3, fill=INK) for i in range(3)]
    # a globe: the settings row that picks the language
    out["language"] = [el("circle", cx=0, cy=0, r=46, fill=INK), el("circle", cx=0, cy=0, r=39, fill="#5ab0f0"),
                       el("ellipse", cx=-10, cy=-14, rx=14, ry=8, fill="#ffffff", opacity=0.35),
                       el("ellipse", cx=0, cy=0, rx=16, ry=38, fill="none", stroke=INK, stroke_width=5),
                       line(-38, 0, 38, 0, 5), line(0, -38, 0, 38, 5),
                       curve("M-33 -19Q0 -10 33 -19M-33 19Q0 10 33 19", 5)]
    return out


def toggle(on):
    """A switch's track, lit or not; its knob is a picture of its own (toggle_knob) that slides
    across it."""
    col = "#5cc23a" if on else "#b8b0a8"
    out = [el("rect", x=6, y=14, width=188, height=82, rx=41, fill=shade(col, 0.3), stroke=INK, stroke_width=SW),
           el("rect", x=6, y=8, width=188, height=80, rx=40, fill=col, stroke=INK, stroke_width=SW),
           el("rect", x=30, y=20, width=140, height=14, rx=7, fill="#ffffff", opacity=0.3)]
    return doc(200, 104, out)


def toggle_knob():
    """The switch's knob, drawn at the track's scale (its 200x104 is 180x94 on screen)."""
    out = [el("circle", cx=40, cy=46, r=34, fill=INK, opacity=0.25),
           el("circle", cx=40, cy=40, r=34, fill="#ffffff", stroke=INK, stroke_width=SW),
           el("ellipse", cx=30, cy=28, rx=12, ry=6, fill="#ffffff"),
           el("circle", cx=40, cy=40, r=24, fill="none", stroke="#e4e0da", stroke_width=4)]
    return doc(80, 84, out)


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


def new_badge_svg():
    """The library's mark on a piece met for the first time: a red tag the game writes on."""
    out = [el("rect", x=4, y=9, width=112, height=52, rx=26, fill=shade("#e5483c", 0.3), stroke=INK,
              stroke_width=5),
           el("rect", x=4, y=4, width=112, height=52, rx=26, fill="#e5483c", stroke=INK, stroke_width=5),
           el("rect", x=24, y=11, width=72, height=9, rx=4.5, fill="#ffffff", opacity=0.3)]
    return doc(120, 64, out)


def lock_badge_svg():
    out = [el("circle", cx=64, cy=70, r=56, fill=INK, opacity=0.25),
           el("circle", cx=64, cy=64, r=56, fill="#7a6a8a", stroke=INK, stroke_width=SW),
           el("ellipse", cx=44, cy=34, rx=16, ry=7, fill="#ffffff", opacity=0.35, transform=rot(-30, 44, 34)),
           g(padlock(False)[1:], transform="translate(20 18) scale(.37)")]
    return doc(128, 128, out)


def plain(col):
    return doc(16, 16, [el("rect", x=0, y=0, width=16, height=16, fill=col)])
