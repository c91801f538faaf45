"""Towers (towers/). A floor is a 360x360 room frame with an open inside; floors stack
on a base and under a roof, all sharing the 360 px wall width. The room is tall enough for
everyone on the floor with a number above their heads."""

from palette import INK, SHADOW, light, shade
from art.svg import Defs, doc, el
from art.shapes import C, P, R, cel, flatfill, limb, line, sparkle


FW, FH = 360, 360
# The ceiling beam and the floor slab, from the top and from the bottom of a floor.
BEAM, SLAB = 42, 54


def stone_blocks(x, y, w, h, col, rows, off=0):
    """A column of stone blocks with staggered joints."""
    out = [cel(R(x, y, w, h, 8), col, hl=False)]
    rh = h / rows
    for i in range(1, rows):
        yy = y + i * rh
        out.append(line(x + 4, yy, x + w - 4, yy, 3.5, shade(col, 0.4)))
    for i in range(rows):
        yy = y + i * rh
        xx = x + w * (0.5 if (i + off) % 2 else 0.3)
        out.append(line(xx, yy + 4, xx, yy + rh - 4, 3.5, shade(col, 0.4)))
        out.append(line(x + 8, yy + 7, x + w * 0.25, yy + 7, 3, light(col, 0.35), 0.8))
    return out


def back_wall(col):
    """The room's own back wall: opaque, so nothing behind the tower shows through the room, and
    drawn inside the frame, so no box peeks out around it."""
    top, bottom = BEAM - 6, FH - SLAB + 6
    out = [el("rect", x=40, y=top, width=280, height=bottom - top, fill=col)]
    rows = 5
    step = (bottom - top) / rows
    for i in range(1, rows):
        yy = round(top + i * step)
        out.append(line(46, yy, 314, yy, 3, shade(col, 0.22), 0.7))
    for i in range(rows):
        yy = top + i * step
        for k in range(4):
            xx = 46 + 268 * (k + (0.5 if i % 2 else 0.15)) / 4
            out.append(line(xx, round(yy + 2), xx, round(yy + step - 4), 3, shade(col, 0.22), 0.7))
    # light falls in from the front: the top of the room is a little darker
    out.append(el("rect", x=40, y=top, width=280, height=60, fill=INK, opacity=0.12))
    return out


def floor_frame(wall, slab, trim, deco, room):
    top, bottom = BEAM - 6, FH - SLAB
    out = back_wall(room)
    # a faint shadow line where the open room meets the walls, so occupants sit "inside"
    out.append(el("rect", x=40, y=top, width=280, height=18, fill=INK, opacity=0.16))
    out.append(el("rect", x=40, y=top, width=10, height=bottom - top + 4, fill=INK, opacity=0.12))
    out.append(el("rect", x=310, y=top, width=10, height=bottom - top + 4, fill=INK, opacity=0.12))
    out += stone_blocks(6, 6, 40, bottom + 4, wall, 6)
    out += stone_blocks(314, 6, 40, bottom + 4, wall, 6, 1)
    out += cel(R(6, 6, 348, 36, 10), trim, hl=False)
    out.append(line(16, 16, 344, 16, 4, light(trim, 0.4), 0.8))
    # floor slab: planks on a stone lip
    out += cel(R(6, bottom, 348, 48, 10), slab, hl=False)
    out.append(line(16, bottom + 10, 344, bottom + 10, 4, light(slab, 0.4), 0.9))
    for x in (80, 170, 260):
        out.append(line(x, bottom + 16, x, bottom + 40, 3.5, shade(slab, 0.4)))
    out += deco
    # corner brackets soften the room's inner corners
    for sx in (1, -1):
        x0 = 46 if sx == 1 else 314
        out.append(el("path", d="M%s 42L%s 42Q%s 42 %s 72Z" % (x0, x0 + sx * 30, x0 + sx * 4, x0),
                      fill=shade(trim, 0.1), stroke=INK, stroke_width=5, stroke_linejoin="round"))
    return out


def floor_svg(kind):
    if kind == "hero":
        deco = [flatfill(R(166, 12, 28, 24, 5), "#f5c33b", line=4),
                el("circle", cx=180, cy=24, r=5, fill="#3a78c8")]
        return doc(FW, FH, floor_frame("#e0c49a", "#b07a44", "#3a78c8", deco, "#cbb690"))
    if kind == "enemy":
        deco = [flatfill(R(166, 12, 28, 24, 5), "#c8ccd6", line=4),
                el("circle", cx=180, cy=24, r=5, fill="#d8473a")]
        return doc(FW, FH, floor_frame("#aaa0a6", "#8a6a50", "#7a6a8a", deco, "#7a7084"))
    # selected: a bright glowing ring the same size as a floor
    d = Defs()
    out = []
    for w, op in ((40, 0.14), (28, 0.25), (16, 0.5)):
        out.append(el("rect", x=24, y=24, width=312, height=FH - 48, rx=28, fill="none", stroke="#ffd23a",
                      stroke_width=w, opacity=op))
    out.append(el("rect", x=24, y=24, width=312, height=FH - 48, rx=28, fill="none", stroke="#fff6b0",
                  stroke_width=7))
    out.append(el("rect", x=40, y=40, width=280, height=FH - 80, rx=18,
                  fill=d.radial([(60, "#fff3a0", 0), (100, "#fff3a0", 0.35)])))
    for cx_, cy_, r in ((24, 24, 20), (336, 24, 16), (24, FH - 24, 14), (336, FH - 24, 20)):
        out.append(sparkle(cx_, cy_, r, "#ffffff"))
    return doc(FW, FH, out, d)


def tower_base(hero):
    """The plinth a tower stands on: steps of stone and a grassy foot, 400x220."""
    wall = "#e0c49a" if hero else "#aaa0a6"
    accent = "#3a78c8" if hero else "#d8473a"
    out = [el("ellipse", cx=200, cy=200, rx=196, ry=20, fill=SHADOW, opacity=0.22)]
    out += cel(R(8, 120, 384, 84, 14), shade(wall, 0.1), hl=False)
    out += cel(R(26, 6, 348, 124, 12), wall, hl=False)
    for yy in (46, 88):
        out.append(line(32, yy, 368, yy, 3.5, shade(wall, 0.4)))
    for i, yy in enumerate((6, 46, 88)):
        for k in range(4):
            xx = 26 + 348 * (k + (0.5 if i % 2 else 0.25)) / 4
            out.append(line(xx, yy + 5, xx, yy + 36, 3.5, shade(wall, 0.4)))
    out.append(line(36, 14, 364, 14, 4, light(wall, 0.4), 0.8))
    out.append(line(18, 130, 382, 130, 4, light(wall, 0.3), 0.8))
    # a little arched door and two banners
    out += cel(P("M172 130L172 76Q172 50 200 50Q228 50 228 76L228 130Z"), "#6a4a32", hl=False)
    out.append(line(200, 56, 200, 128, 4, shade("#6a4a32", 0.5)))
    out.append(el("circle", cx=212, cy=96, r=4, fill="#f5c33b"))
    for x in (80, 320):
        out += cel(P("M%s 20L%s 20L%s 96L%s 84L%s 96Z" % (x - 24, x + 24, x + 24, x, x - 24)), accent, hl=False,
                   line=5)
        out.append(el("circle", cx=x, cy=50, r=9, fill="#f5c33b", stroke=INK, stroke_width=4))
    # grass tufts hide the line where the base meets the ground
    for x in range(12, 362, 34):
        out.append(el("path", d="M%s 204Q%s 180 %s 186Q%s 170 %s 186Q%s 182 %s 204Z" % (
            x, x + 4, x + 10, x + 16, x + 22, x + 28, x + 32), fill="#6cb84a", stroke=INK, stroke_width=4,
            stroke_linejoin="round"))
    return doc(400, 220, out)


def roof(hero):
    """A pointed roof with an overhang and a flag, 400x300; its eave sits on the top floor."""
    tile = "#3a78c8" if hero else "#c8473a"
    flag = "#f5c33b" if hero else "#7a3a8a"
    out = []
    out += limb([(200, 10), (200, 90)], 6, "#8a6a50", hl=False, line=4)
    out += cel(P("M204 14L262 28L204 46Z"), flag, hl=False, line=5)
    out += cel(P("M14 262L200 60L386 262Z"), tile, hl=False)
    for i, yy in enumerate((122, 172, 222)):
        half = 186 * (yy - 60) / 202
        out.append(line(200 - half + 6, yy, 200 + half - 6, yy, 4, shade(tile, 0.35)))
        for k in range(-3, 4):
            xx = 200 + k * half / 3.5 + (10 if i % 2 else 0)
            if abs(xx - 200) < half - 12:
                out.append(line(xx, yy - 24, xx, yy, 3, shade(tile, 0.3), 0.8))
    out.append(el("path", d="M36 250L200 72L126 250Z", fill=light(tile, 0.35), opacity=0.35))
    out += cel(R(4, 252, 392, 30, 12), shade(tile, 0.15), hl=False)
    out.append(line(16, 260, 384, 260, 4, light(tile, 0.4), 0.8))
    out += cel(C(200, 150, 26), "#f4ecd8", hl=False)
    out.append(el("path", d="M200 128L200 172M178 150L222 150", stroke=INK, stroke_width=5))
    out.append(el("circle", cx=200, cy=150, r=8, fill=flag, stroke=INK, stroke_width=4))
    out += cel(R(30, 278, 340, 16, 6), "#8a6a50", hl=False, line=5)
    return doc(400, 300, out)
