"""Shapes. A shape is (tag, attrs) so it can be drawn several times: once in
the shadow tone, once shrunk toward its top-left in the base tone (which
leaves a shadow rim bottom-right), and once as the outline on top. Also the
strokes, eyes, sparkles and drop shadows every picture uses."""

import math

from palette import INK, SHADOW, SW, light, shade
from art.svg import el, num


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
