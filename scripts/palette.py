"""The look shared by the art generators: the outline ink and width, and one shadow and one
highlight tone per fill."""

INK = "#3b2a20"  # the outline colour of every shape
SW = 6  # outline width
SHADOW = "#3b2a20"  # drop shadows are a translucent ink ellipse
WHITE = "#ffffff"


def _rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join("%02x" % max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Blends colour a toward colour b by t (0..1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def shade(c, t=0.28):
    """The one shadow tone of a fill: darker and a little warmer, never grey."""
    return mix(mix(c, "#000000", t), "#5a2a40", t * 0.35)


def light(c, t=0.45):
    """The one highlight tone of a fill."""
    return mix(mix(c, "#ffffff", t), "#fff6c0", 0.15)
