"""Home screen: the castle maps behind everything (backgrounds/map_*.svg), the top bar,
the round side buttons and their icons, the panels' frames, build-window pieces
(stars, bar, hammer, done seal), skin cards and the settings rows."""

from gen_panels import PICTURES as PANEL_PICTURES, SIZES as PANEL_SIZES
from home_layout import CASTLES, PLOTS
from palette import INK, SW, light, mix, shade
from art.svg import Defs, doc, el, g, num, point_list
from art.shapes import (P, R, S, cel, drop, flatfill, limb, line, poly, rot, smooth, sparkle,
    star_pts)
from art.props import GOLD, WOOD, padlock
from art.backgrounds import BH, BW, cloud, hill, pine, rolling, round_tree
from art.interface import bold, icon, noti_svg, panel, pill_button, round_button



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
    for n, via in ((0, (420, 1090)), (1, (660, 900)), (3, (420, 880)), (4, (680, 1180))):
        start = market if n in (0, 1, 3) else gate
        if n == 4:
            start = (560, 1230)
        branches.append(smooth([start, via, _feet(n)], closed=False))
    return main, branches


def map_decor(name, t):
    out = []
    # Clear of the buildings' places (scripts/home_layout.py) and of the hero.
    spots = [(90, 620), (990, 610), (700, 540), (380, 540), (110, 1230), (975, 1330), (365, 1395),
             (720, 1410), (95, 1560), (985, 1560), (990, 960), (800, 1250), (300, 1290), (150, 820)]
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
    if name == "inferno":
        out.append(el("polygon", points="620,470 760,250 800,262 840,248 980,470", fill=t["far2"]))
        out.append(el("path", d="M760 250Q800 150 840 248Z", fill="#ff8a3a", opacity=0.8))
        for x, y, r in ((790, 180, 22), (830, 120, 16), (770, 80, 12)):
            out.append(el("circle", cx=x, cy=y, r=r, fill="#3a2a2a", opacity=0.35))
    if name == "iceland":
        for x0, w, h in ((-40, 420, 260), (300, 460, 330), (700, 440, 240)):
            out.append(el("polygon", points=point_list([(x0, 480), (x0 + w / 2, 480 - h), (x0 + w, 480)]), fill=t["far2"]))
            out.append(el("polygon", points=point_list([(x0 + w / 2 - w * 0.12, 480 - h * 0.76), (x0 + w / 2, 480 - h),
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


def row_glow_svg(w, h):
    """A golden frame over a build-window row: the building the player tapped on the map."""
    out = [el("rect", x=5, y=5, width=w - 10, height=h - 14, rx=28, fill=GOLD, opacity=0.16, stroke=GOLD,
              stroke_width=9),
           el("rect", x=5, y=5, width=w - 10, height=h - 14, rx=28, fill="none", stroke="#fff6c0", stroke_width=3)]
    return doc(w, h, out)


def cloud_svg():
    """One drifting cloud of the home screen's sky."""
    return doc(300, 150, cloud(150, 80, 1.0, op=0.85))


def pennant_svg(col="#e5483c"):
    """A pennant on its pole, the pole's foot at the bottom middle: it sways about that point."""
    out = [el("path", d="M40 196v-180", stroke=INK, stroke_width=9, stroke_linecap="round"),
           el("path", d="M40 196v-180", stroke="#c08848", stroke_width=4, stroke_linecap="round"),
           el("path", d="M44 22q36 10 70 6q-16 22 -2 46q-36 -6 -68 6z", fill=col, stroke=INK, stroke_width=5,
              stroke_linejoin="round"),
           el("path", d="M50 32q26 8 48 5", fill="none", stroke="#ffffff", stroke_width=4, opacity=0.45),
           el("circle", cx=40, cy=14, r=8, fill=GOLD, stroke=INK, stroke_width=4)]
    return doc(120, 200, out)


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
          "button_grey": pill_button("#a8a098"), "button_purple": pill_button("#a066d8"),
          "cloud": cloud_svg(), "pennant": pennant_svg(), "row_glow": row_glow_svg(920, 180)}
    for name, picture in PANEL_PICTURES.items():
        ui["panel_" + picture] = panel(*PANEL_SIZES[name])
    for name, col in ROUND_COLORS.items():
        ui["round_" + name] = round_button(col, 150)
    for name, body in home_icons().items():
        ui["icon_" + name] = icon(body)
    for name, text in ui.items():
        out["ui/%s.svg" % name] = text
    return out
