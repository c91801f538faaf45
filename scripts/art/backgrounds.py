"""Level backgrounds (backgrounds/bg*.svg), 1080x1920. Soft shapes, no heavy
outlines and low contrast so the towers and occupants stay the clearest things
on screen."""

from palette import light
from art.svg import Defs, doc, el, g, num
from art.shapes import smooth, sparkle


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
