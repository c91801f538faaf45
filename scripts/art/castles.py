"""Castle buildings for the world map (castles/): seven archetypes, six palettes, and
six levels each (0 = an empty plot, 5 = the richest). They are drawn flatter
than the occupants (one fill, one shadow strip) to keep each file small."""

import math

from palette import INK, light, mix, shade
from art.svg import doc, el, flat, g, num, point_list
from art.shapes import sparkle
from art.props import GOLD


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


def c_box(x, y, w, h, col, r=3):
    """A wall block: fill plus outline, with a shadow strip down its right side."""
    return [el("rect", x=x, y=y, width=w, height=h, rx=r, fill=col, stroke=INK, stroke_width=5),
            el("rect", x=x + w * 0.78, y=y + 3, width=w * 0.22 - 3, height=h - 6, fill=shade(col, 0.3),
               opacity=0.6)]


def c_tri(x1, x2, yb, yt, col, over=8):
    mx = (x1 + x2) / 2
    return [el("polygon", points=point_list([(x1 - over, yb), (mx, yt), (x2 + over, yb)]), fill=col, stroke=INK,
               stroke_width=5, stroke_linejoin="round"),
            el("polygon", points=point_list([(mx, yt + 6), (x2 + over - 8, yb - 3), (mx + 4, yb - 3)]),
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


# Where the windmill's sails turn, at every level: the sails are a picture of their own
# ({castle}-5{level}-sails.svg) that the map turns about this point.
WINDMILL_HUB = (145, 100)


def b_windmill(p, lv, sails=False):
    out = []
    top = WINDMILL_HUB[1] + 6
    out.append(el("polygon", points=point_list([(96, GY), (114, top), (176, top), (194, GY)]), fill=p["wall"],
                  stroke=INK, stroke_width=5, stroke_linejoin="round"))
    out.append(el("polygon", points=point_list([(168, top + 4), (176, top + 4), (190, GY - 3), (176, GY - 3)]),
                  fill=shade(p["wall"], 0.3), opacity=0.6))
    out += c_tri(108, 182, top + 2, top - 40, p["roof"], 4)
    if lv >= 2:
        out.append(c_door(132, 214, 26, 36, p["trim"]))
        out.append(c_win(138, top + 30, 14, 18, lv >= 4))
    if lv >= 3:
        out.append(c_stones(112, top + 10, 64, GY - top - 10, p["wall"]))
    if sails and lv >= 1:
        out += windmill_sails(p, lv)
    return out


def windmill_sails(p, lv):
    hub = WINDMILL_HUB
    out = []
    blade = 44 + lv * 10
    for i in range(4):
        a = math.radians(30 + i * 90)
        tipx, tipy = hub[0] + blade * math.cos(a), hub[1] + blade * math.sin(a)
        px_, py_ = 12 * math.cos(a + math.pi / 2), 12 * math.sin(a + math.pi / 2)
        out.append(el("path", d="M%s %sL%s %s" % tuple(map(num, (hub[0], hub[1], tipx, tipy))), stroke=INK,
                      stroke_width=7))
        if lv >= 2:
            mx, my = hub[0] + blade * 0.35 * math.cos(a), hub[1] + blade * 0.35 * math.sin(a)
            out.append(el("polygon", points=point_list([(mx, my), (tipx, tipy), (tipx + px_, tipy + py_),
                                                 (mx + px_, my + py_)]),
                          fill="#fff8ee" if lv < 5 else p["accent"], stroke=INK, stroke_width=4,
                          stroke_linejoin="round"))
    out.append(el("circle", cx=hub[0], cy=hub[1], r=8, fill=p["trim"], stroke=INK, stroke_width=4))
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
        # an empty plot: a dashed outline of what the first build puts here, a stake and a few
        # stones
        ghost = fn(p, 1, sails=True) if fn is b_windmill else fn(p, 1)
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
