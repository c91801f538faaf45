"""Named fighters that stand on enemy floors (occupants/dunpai, huwan, bear, kappa)."""

from palette import INK, shade
from art.svg import el, g, num
from art.shapes import (C, E, P, R, S, cel, curve, draw, drop, eye, flatfill, limb, line, outline,
    poly, rot, star_pts)
from art.monsters import hand


SKIN = "#f6c8a0"


def dunpai():
    """A foot soldier hiding behind a big tower shield, spear held upright."""
    out = [drop(130, 286, 96)]
    steel, red, gold = "#c8ccd6", "#d8473a", "#f2c94c"
    # spear behind everything
    out += limb([(198, 40), (198, 276)], 10, "#a06a3a")
    out += cel(S([(188, 46), (198, 8), (208, 46), (198, 56)], 0.6), steel, hl=False, line=5)
    out.append(flatfill(R(188, 54, 20, 10, 4), red, line=4))
    out += limb([(122, 236), (116, 274)], 24, "#6a6a8a")
    out += limb([(160, 236), (166, 274)], 24, "#6a6a8a")
    out += cel(E(110, 278, 22, 11), "#6a4a32", hl=False)
    out += cel(E(172, 278, 22, 11), "#6a4a32", hl=False)
    out += cel(S([(100, 150), (176, 150), (192, 226), (140, 248), (92, 226)]), red)
    out += cel(S([(108, 154), (170, 154), (176, 204), (138, 214), (104, 204)], 0.8), steel, hl_size=(0.16, 0.1))
    out.append(draw(R(96, 210, 94, 12, 5), fill="#6a4a32", stroke=INK, stroke_width=4))
    out += limb([(176, 166), (196, 188)], 20, red)
    out += hand(198, 192, 12, SKIN)
    # head and helmet
    out += cel(E(140, 112, 40, 38), SKIN)
    out += eye(122, 124, 10, lid=(110, 114, 130, 117))
    out += eye(148, 122, 9, lid=(142, 115, 158, 112))
    out.append(curve("M124 142Q132 146 140 140", 5))
    out.append(el("ellipse", cx=162, cy=136, rx=7, ry=4, fill="#ff8a8a", opacity=0.55))
    out += cel(P("M96 108Q98 62 140 60Q182 62 184 108L172 108Q168 84 140 84Q112 84 108 108Z"), steel, hl=False)
    out.append(el("ellipse", cx=118, cy=76, rx=12, ry=6, fill="#ffffff", opacity=0.8, transform=rot(-25, 118, 76)))
    out += cel(S([(134, 64), (130, 36), (150, 20), (170, 30), (160, 44), (148, 64)], 0.7), red, hl=False, line=5)
    out.append(flatfill(R(94, 100, 92, 12, 6), gold, line=5))
    # the big shield in front
    sh = S([(36, 160), (84, 148), (132, 160), (134, 236), (84, 282), (34, 236)], 0.8)
    out += cel(sh, gold, hl=False)
    inner = S([(48, 170), (84, 160), (120, 170), (121, 232), (84, 268), (46, 232)], 0.8)
    out += cel(inner, "#3a78c8", line=4, hl_at=(0.3, 0.18), hl_size=(0.12, 0.06))
    out += cel(poly(star_pts(84, 212, 27, 12)), gold, hl=False, line=5)
    out += hand(112, 170, 11, SKIN)
    for rx_, ry_ in ((44, 166), (124, 166), (42, 238), (126, 238)):
        out.append(flatfill(C(rx_, ry_, 4), "#fff6c0", line=3))
    return out


def huwan():
    """A tiger warrior in a studded vest with a broad curved sabre."""
    fur, white, stripe = "#f08a2c", "#fff6e8", "#3b2a20"
    out = [drop(130, 286, 92)]
    out.append(curve("M178 236Q232 238 230 196Q228 170 244 160", 16))
    out.append(curve("M178 236Q232 238 230 196Q228 170 244 160", 8, fur))
    for tx, ty in ((222, 226), (230, 196), (236, 172)):
        out.append(line(tx - 6, ty - 4, tx + 6, ty + 4, 4, stripe))
    out += limb([(118, 236), (114, 274)], 26, fur)
    out += limb([(158, 236), (164, 274)], 26, fur)
    out += cel(E(108, 278, 22, 10), white, hl=False)
    out += cel(E(170, 278, 22, 10), white, hl=False)
    out += limb([(178, 160), (198, 196), (190, 222)], 24, fur)
    out += hand(190, 224, 14, white)
    out += cel(S([(92, 148), (180, 148), (196, 226), (138, 248), (84, 226)]), fur)
    out.append(draw(S([(116, 160), (158, 160), (160, 220), (138, 236), (114, 220)], 0.8), fill=white))
    out += cel(S([(88, 150), (118, 150), (118, 232), (86, 226)], 0.5), "#3a6ab0", hl=False, line=5)
    out += cel(S([(158, 150), (186, 150), (194, 226), (160, 232)], 0.5), "#3a6ab0", hl=False, line=5)
    for sx, sy in ((100, 172), (102, 204), (176, 172), (178, 204)):
        out.append(flatfill(C(sx, sy, 4), "#f2c94c", line=3))
    out.append(draw(R(84, 214, 112, 14, 6), fill="#d8473a", stroke=INK, stroke_width=4))
    # head
    out += cel(C(104, 64, 16), fur, hl=False)
    out += cel(C(168, 60, 16), fur, hl=False)
    out.append(el("circle", cx=104, cy=66, r=8, fill="#ff9a9a"))
    out.append(el("circle", cx=168, cy=62, r=8, fill="#ff9a9a"))
    head = S([(84, 100), (100, 66), (138, 54), (176, 66), (190, 104), (176, 136), (136, 148), (94, 138)])
    out += cel(head, fur)
    for d in ("M130 58L134 72L138 58", "M112 64L120 76", "M160 62L152 76", "M186 98L174 102",
              "M186 114L172 114"):
        out.append(curve(d, 5, stripe))
    out.append(draw(S([(84, 112), (104, 100), (126, 110), (134, 130), (116, 144), (90, 136)], 0.8), fill=white))
    out.append(draw(S([(132, 114), (150, 104), (172, 114), (168, 136), (144, 140)], 0.8), fill=white))
    out.append(outline(head))
    out += eye(112, 94, 11, white="#ffe066", lid=(98, 82, 122, 86))
    out += eye(150, 92, 10, white="#ffe066", lid=(142, 84, 164, 78))
    out.append(el("path", d="M118 110L132 110L125 120Z", fill="#e0606a", stroke=INK, stroke_width=4,
                  stroke_linejoin="round"))
    out.append(curve("M112 126Q118 132 125 124Q132 132 140 126", 4))
    out.append(el("polygon", points="112,128 118,129 114,138", fill="#ffffff", stroke=INK, stroke_width=2.5))
    # broad sabre in the front paw
    out.append(g([cel(P("M-6 0L-8 -96Q-10 -130 14 -150Q30 -112 10 -96L8 0Z"), "#d8dce6", hl=False, line=5),
                  curve("M-2 -10L-3 -96Q-4 -122 10 -138", 3, "#ffffff", 0.7),
                  flatfill(R(-22, -2, 44, 10, 5), "#f2c94c", line=4),
                  flatfill(R(-6, 8, 12, 26, 4), "#6a4a32", line=4)],
                 transform="translate(64 206) rotate(-16)"))
    out += limb([(96, 160), (74, 190), (66, 206)], 24, fur)
    out += hand(64, 208, 14, white)
    return out


def bear():
    """A big brown bear rearing up, one paw raised to swipe."""
    fur, belly, muzzle = "#a86a3c", "#e8c08a", "#f2d8b0"
    out = [drop(130, 286, 100)]
    out += limb([(110, 238), (104, 274)], 34, shade(fur, 0.05))
    out += limb([(164, 238), (170, 274)], 34, shade(fur, 0.05))
    out += cel(E(98, 278, 26, 12), shade(fur, 0.25), hl=False)
    out += cel(E(176, 278, 26, 12), shade(fur, 0.25), hl=False)
    out += limb([(184, 150), (206, 190), (198, 226)], 32, fur)
    out += hand(198, 228, 18, fur)
    out += cel(S([(72, 140), (132, 116), (196, 140), (214, 220), (136, 256), (58, 220)], 0.9), fur)
    out.append(draw(S([(96, 170), (136, 154), (176, 170), (180, 226), (136, 244), (92, 226)], 0.9), fill=belly))
    out += cel(C(92, 50, 18), fur, hl=False)
    out += cel(C(164, 46, 18), fur, hl=False)
    out.append(el("circle", cx=92, cy=52, r=9, fill=belly))
    out.append(el("circle", cx=164, cy=48, r=9, fill=belly))
    out += cel(S([(78, 84), (96, 54), (130, 44), (168, 54), (184, 90), (174, 128), (128, 142), (84, 128)]), fur)
    out += cel(E(112, 112, 30, 22), muzzle, hl=False, line=5)
    out += cel(E(100, 100, 11, 8), INK, hl=False, line=0)
    out.append(el("ellipse", cx=97, cy=97, rx=4, ry=2.5, fill="#ffffff", opacity=0.8))
    out.append(curve("M100 108L102 118M90 122Q102 128 114 120", 4))
    out += eye(104, 80, 9, lid=(92, 68, 112, 74))
    out += eye(140, 78, 9, lid=(132, 70, 152, 66))
    out.append(curve("M156 58L150 72M162 62L158 76", 4, shade(fur, 0.4)))
    # the raised front paw with claws
    out += limb([(86, 150), (56, 128), (46, 92)], 32, fur)
    out += cel(C(44, 84, 22), fur)
    for cx_, cy_ in ((28, 66), (40, 60), (54, 62)):
        out.append(el("path", d="M%s %sL%s %sL%s %sZ" % tuple(num(v) for v in (
            cx_ - 5, cy_ + 8, cx_, cy_ - 8, cx_ + 5, cy_ + 8)), fill="#fff6dc", stroke=INK, stroke_width=4,
            stroke_linejoin="round"))
    out.append(el("ellipse", cx=44, cy=90, rx=10, ry=8, fill=belly, opacity=0.8))
    return out


def kappa():
    """A turtle-like water imp: shell on its back, beak, a water dish on its head."""
    skin, shellc, beak = "#6cc06a", "#8a6a3a", "#f2c94c"
    out = [drop(120, 244, 76)]
    out += cel(S([(120, 116), (176, 112), (214, 150), (208, 206), (164, 224), (132, 196)], 0.9), shellc)
    for d in ("M150 130L170 150L160 178L140 172M170 150L200 158M160 178L180 206", ):
        out.append(curve(d, 5, shade(shellc, 0.4)))
    out.append(draw(S([(126, 122), (140, 118), (136, 150), (126, 190)], 0.7), fill="#f2e0a0", stroke=INK,
                    stroke_width=4))
    out += limb([(108, 204), (102, 234)], 18, skin)
    out += limb([(138, 204), (144, 234)], 18, skin)
    for fx in (94, 152):
        out += cel(P("M%s 230L%s 230L%s 244L%s 238L%s 244L%s 238L%s 244Z" % tuple(num(v) for v in (
            fx - 14, fx + 14, fx + 18, fx + 8, fx, fx - 8, fx - 18))), skin, hl=False, line=5)
    out += cel(S([(88, 140), (148, 140), (160, 204), (120, 218), (80, 204)]), skin)
    out.append(draw(S([(96, 150), (140, 150), (146, 200), (120, 210), (92, 200)], 0.8), fill="#e8f0a0"))
    for yy in (164, 180, 196):
        out.append(line(98, yy, 142, yy, 3, shade("#e8f0a0", 0.3)))
    out += cel(S([(64, 90), (84, 60), (124, 54), (164, 62), (178, 94), (164, 128), (120, 140), (78, 128)]), skin)
    # hair tufts ringing the dish, then the dish with its water
    # a scalloped fringe of hair hangs down around the dish
    fringe = "M66 66Q70 44 122 42Q174 44 178 66"
    for i in range(7):
        x0 = 178 - i * 16
        fringe += "Q%s %s %s %s" % (num(x0 - 8), 84 if i % 2 else 80, num(x0 - 16), 66)
    fringe += "Z"
    out += cel(P(fringe), "#2f8a5a", hl=False, line=5)
    out += cel(E(122, 48, 42, 12), "#f4f4f0", hl=False)
    out.append(el("ellipse", cx=120, cy=46, rx=32, ry=7, fill="#6ac8f0"))
    out.append(el("ellipse", cx=108, cy=44, rx=10, ry=2.5, fill="#ffffff", opacity=0.9))
    out += eye(98, 98, 12)
    out += eye(134, 96, 11)
    out += cel(S([(96, 112), (62, 120), (56, 130), (94, 132)], 0.6), beak, hl=False, line=5)
    out.append(curve("M62 125L94 122", 4))
    out.append(el("ellipse", cx=148, cy=114, rx=8, ry=5, fill="#ff8a8a", opacity=0.55))
    out += limb([(88, 156), (64, 176)], 14, skin)
    out += cel(P("M52 170L66 166L72 180L62 186L52 184Z"), skin, hl=False, line=5)
    out += limb([(150, 160), (172, 178)], 14, skin)
    out += cel(C(176, 182, 10), skin, hl=False)
    return out


CHARACTERS = {"dunpai": dunpai, "huwan": huwan, "bear": bear}
