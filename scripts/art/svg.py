"""SVG writing: numbers, elements, groups, gradients and the document of a picture."""


def num(v, places=1):
    if isinstance(v, str):
        return v
    r = round(float(v), places)
    if r == int(r):
        return str(int(r))
    return ("%.*f" % (places, r)).rstrip("0")


def el(tag, **a):
    parts = [tag]
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (k, num(v)))
    return "<" + " ".join(parts) + "/>"


def g(items, **a):
    attrs = "".join(' %s="%s"' % (k.rstrip("_").replace("_", "-"), num(v))
                    for k, v in a.items() if v is not None)
    return "<g%s>%s</g>" % (attrs, "".join(flat(items)))


def flat(items):
    out = []
    if isinstance(items, str):
        return [items]
    for it in items:
        if isinstance(it, str):
            out.append(it)
        else:
            out.extend(flat(it))
    return out


class Defs:
    """Collects gradients for one picture and hands out their ids."""

    def __init__(self):
        self.items = []
        self.n = 0

    def _stops(self, stops):
        s = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else None
            s.append(el("stop", offset="%d%%" % off, stop_color=col, stop_opacity=op))
        return "".join(s)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100, user=None):
        """A linear gradient; coordinates are percentages unless user=(x1,y1,x2,y2)."""
        self.n += 1
        gid = "g%d" % self.n
        if user:
            ux1, uy1, ux2, uy2 = user
            head = ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" '
                    'x1="%s" y1="%s" x2="%s" y2="%s">' % (gid, num(ux1), num(uy1), num(ux2), num(uy2)))
        else:
            head = ('<linearGradient id="%s" x1="%d%%" y1="%d%%" x2="%d%%" y2="%d%%">'
                    % (gid, x1, y1, x2, y2))
        self.items.append(head + self._stops(stops) + "</linearGradient>")
        return "url(#%s)" % gid

    def radial(self, stops, cx=50, cy=50, r=50, user=None):
        """A radial gradient; percentages unless user=(cx,cy,r) in user space."""
        self.n += 1
        gid = "g%d" % self.n
        if user:
            ucx, ucy, ur = user
            head = ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
                    % (gid, num(ucx), num(ucy), num(ur)))
        else:
            head = '<radialGradient id="%s" cx="%d%%" cy="%d%%" r="%d%%">' % (gid, cx, cy, r)
        self.items.append(head + self._stops(stops) + "</radialGradient>")
        return "url(#%s)" % gid

    def render(self):
        return "<defs>%s</defs>" % "".join(self.items) if self.items else ""


def point_list(pts):
    """The value of a polygon's points: "x,y x,y ..."."""
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in pts)


def doc(w, h, items, defs=None, vb=None):
    vb = vb or (0, 0, w, h)
    body = "".join(flat(items))
    d = defs.render() if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">%s%s</svg>\n'
            % (num(w), num(h), " ".join(num(v) for v in vb), d, body))
