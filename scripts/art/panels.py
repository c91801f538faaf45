"""Daily panels of the home screen: sign-in cards, done marks, quest and achievement
badges, library frames and covers, progress bars, tabs, rows, fields, and the flags
the system's flag package lacks or draws with clipping (flags/)."""

import math

from palette import INK, SW, light, shade
from art.svg import Defs, doc, el, g, num
from art.shapes import (C, E, P, R, S, cel, curve, drop, eye, flatfill, line, poly, rot, smooth,
    sparkle, star_pts)
from art.props import GOLD, IW, STEEL, held, padlock
from art.interface import bold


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
