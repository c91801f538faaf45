"""Monsters (occupants/monster*.svg). Each takes a palette so a look can come back
later as a tougher recolour with an extra piece of gear. All face left, feet on
y=244."""

import math

from palette import INK, light, shade
from art.svg import doc, el, g, num
from art.shapes import (C, E, P, R, S, cel, curve, draw, drop, eye, flatfill, limb, line, outline,
    poly, rot, smooth)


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
