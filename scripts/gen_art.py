#!/usr/bin/env python3
"""Writes every static picture of Floorbound as SVG under assets/art/.

Run from anywhere: python3 scripts/gen_art.py [--out DIR]

The pictures are drawn in code so they can be tweaked and remade. The look is
shared by everything: bold rounded shapes, a 6 px dark-brown outline, a warm
base fill with one shadow tone (bottom-right) and one highlight (top-left),
and a soft darker ellipse as the drop shadow (the colours: scripts/palette.py).

The drawing is in scripts/art/, one module a subject (its docstring says which
module draws what); this script puts every picture under its name, checks it
and writes it.

The game loads these with nanosvg, which only understands plain attributes,
so this file never writes CSS, text, filters, masks or clip paths, and every
gradient uses percentages or user-space units.

The hero's and one slime's skeleton parts live in assets/art/hero and
assets/art/monsters/slime*; they are made elsewhere and never touched here.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402
from art.backgrounds import bg_desert, bg_meadow, bg_snow  # noqa: E402
from art.castles import CASTLE_PALETTES, CW, castle_svg, windmill_sails  # noqa: E402
from art.fighters import CHARACTERS, kappa  # noqa: E402
from art.home import home_art  # noqa: E402
from art.interface import (BUTTONS, arrow, banner, coin, fetch_svg, goal_badge,  # noqa: E402
                           goal_icons, hand_svg, icon, icons, lock_badge_svg, new_badge_svg, noti_svg, panel,
                           pill_button, plain, round_button, smoke_svg, spark_svg, star_svg,
                           toggle, toggle_knob, trail_svg, x5)
from art.level_screen import level_art  # noqa: E402
from art.monsters import GH, GW, MH, MONSTERS, MW, monster_svg  # noqa: E402
from art.panels import panel_pictures  # noqa: E402
from art.props import IW, OCCUPANTS  # noqa: E402
from art.svg import doc  # noqa: E402
from art.towers import floor_svg, roof, tower_base  # noqa: E402

# ---------------------------------------------------------------------------
# Writing everything

FORBIDDEN = ("style=", "<text", "<filter", "filter=", "<mask", "mask=", "clipPath", "clip-path", "href",
             "<image", "<style")


def check(rel, text):
    """Guards the rules nanosvg needs, so a careless edit fails loudly here instead of in the game."""
    import xml.etree.ElementTree as ET
    root = ET.fromstring(text)
    assert root.get("viewBox") and root.get("width") and root.get("height"), rel
    for bad in FORBIDDEN:
        assert bad not in text, "%s uses %s" % (rel, bad)
    for tag in ("linearGradient", "radialGradient"):
        for gr in root.iter("{http://www.w3.org/2000/svg}" + tag):
            for k in ("x1", "y1", "x2", "y2", "cx", "cy", "r"):
                v = gr.get(k)
                if v is not None and gr.get("gradientUnits") != "userSpaceOnUse":
                    assert v.endswith("%"), "%s: gradient %s=%s must be a percentage" % (rel, k, v)
    if rel.startswith("castles/"):
        assert len(text.encode()) < 4096, "%s is %d bytes" % (rel, len(text.encode()))


def build():
    out = {}
    for n in MONSTERS:
        out["occupants/monster%d.svg" % n] = monster_svg(n)
    for name, fn in CHARACTERS.items():
        out["occupants/%s.svg" % name] = doc(GW, GH, fn())
    out["occupants/kappa.svg"] = doc(MW, MH, kappa())
    for name, fn in OCCUPANTS.items():
        out["occupants/%s.svg" % name] = doc(IW, IW, fn())

    out["towers/floor.svg"] = floor_svg("enemy")
    out["towers/floor_hero.svg"] = floor_svg("hero")
    out["towers/floor_selected.svg"] = floor_svg("selected")
    out["towers/tower_hero.svg"] = tower_base(True)
    out["towers/tower_enemy.svg"] = tower_base(False)
    out["towers/roof_hero.svg"] = roof(True)
    out["towers/roof_enemy.svg"] = roof(False)

    out["backgrounds/bg1.svg"] = bg_meadow()
    out["backgrounds/bg2.svg"] = bg_desert()
    out["backgrounds/bg3.svg"] = bg_snow()

    ui = {}
    for name, (body, ring) in goal_icons().items():
        ui["goal_" + name] = goal_badge(body, ring)
    ui["coin"] = coin(64)
    ui["coin_big"] = coin(160)
    ui["x5"] = x5()
    for name, col in BUTTONS.items():
        ui["button_" + name] = pill_button(col)
    ui["button_round"] = round_button()
    ui["panel"] = panel(900, 1100)
    ui["panel_small"] = panel(800, 560)
    ui["banner"] = banner()
    for name, body in icons().items():
        ui["icon_" + name] = icon(body)
    ui["toggle_on"] = toggle(True)
    ui["toggle_off"] = toggle(False)
    ui["toggle_knob"] = toggle_knob()
    ui["hand"] = hand_svg()
    ui["arrow"] = arrow()
    ui["star"] = star_svg()
    ui["spark"] = spark_svg()
    ui["smoke"] = smoke_svg()
    ui["fetch"] = fetch_svg()
    ui["noti"] = noti_svg()
    ui["new_badge"] = new_badge_svg()
    ui["overlay"] = plain("#000000")
    ui["trail"] = trail_svg()
    ui["white"] = plain("#ffffff")
    ui["lock_badge"] = lock_badge_svg()
    for name, text in ui.items():
        out["ui/%s.svg" % name] = text

    out.update(home_art())
    out.update(level_art())

    for castle in CASTLE_PALETTES:
        for building in range(1, 8):
            for level in range(6):
                out["castles/%s-%d%d.svg" % (castle, building, level)] = castle_svg(castle, building, level)
        for level in range(1, 6):
            out["castles/%s-5%d-sails.svg" % (castle, level)] = doc(CW, CW, windmill_sails(CASTLE_PALETTES[castle],
                                                                                          level))
    out.update(panel_pictures())
    return out


README = """# Art

Every picture here is SVG, drawn in code; edit the script and rerun it rather than editing files by hand.

- `occupants/`: monsters, fighters, weapons, food, keys, locks, chests, gold, training post, traps and the caged panda that stand on tower floors (facing left). Made by `scripts/gen_art.py`.
- `towers/`: tower bases, roofs, the 360x360 floor frames and the selected-floor glow. Made by `scripts/gen_art.py`.
- `backgrounds/`: the 1080x1920 level backdrops (meadow, desert, snowy night) and the home screen's six castle maps (`map_{castle}.svg`, their roads lead to the building places of `scripts/home_layout.py`). Made by `scripts/gen_art.py`.
- `ui/`: buttons (pills and round ones), panels, banner, goal badges, coins, icons, toggles, tutorial hand and arrow, particles and plain fills; for the home screen the top bar, the side buttons' icons, the build window's stars, bar, hammer and done seal, the skin cards and docks. Made by `scripts/gen_art.py`.
- `flags/`: flags of the name popup that the system's flag package (iso-flags-svg) lacks (Kosovo) or draws with clipping, which the game's rasteriser cannot (Georgia). Made by `scripts/gen_art.py`.
- `castles/`: world-map buildings named `{castle}-{building}{level}.svg` (level 0 is the empty plot), and the windmill's sails `{castle}-5{level}-sails.svg`, which the map turns over it. Made by `scripts/gen_art.py`.
- `hero/`, `monsters/`: skeleton parts for the animated hero and slime, made separately; `scripts/gen_art.py` never writes there.
"""


def main(argv=None):
    art = os.path.join(asset_out.out_dir(__doc__, argv), "art")
    pictures = build()
    for rel, text in sorted(pictures.items()):
        check(rel, text)
        path = os.path.join(art, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(art, "README.md"), "w", encoding="utf-8") as f:
        f.write(README)
    total = sum(len(t.encode()) for t in pictures.values())
    print("wrote %d pictures (%.1f KB) under %s" % (len(pictures), total / 1024, art))


if __name__ == "__main__":
    main()
