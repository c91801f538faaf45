"""Pick-ups and props of the floors (occupants/), 240x240, resting on y=214: weapons,
food, keys, locks, chests, gold, the training post, traps and the caged panda."""

import math

from palette import INK, SW, light, shade
from art.svg import el, g, num
from art.shapes import (C, E, P, R, S, cel, curve, draw, drop, flatfill, limb, line, outline,
    poly, rot, sparkle)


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
