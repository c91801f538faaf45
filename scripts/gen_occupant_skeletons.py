#!/usr/bin/env python3
"""Writes the skeletons of the animated floor occupants.

Run from anywhere: python3 scripts/gen_occupant_skeletons.py [--out DIR]

Outputs assets/skeletons/occupants/{name}.json, one per animated look:
  monster1..monster19, dunpai, huwan, bear, kappa   idle, Attack, Die
  chest                                             idle, Open
  trap                                              idle, Attack (springs)
  princess                                          idle
  lock                                              idle, Open (shown on a locked floor)

Each skeleton is one body bone carrying the occupant's whole picture from
assets/art/occupants/ (made by scripts/gen_art.py), so redrawing the art needs
no change here. The origin is at the feet: the middle of the picture's bottom
edge, a little above it where the pictures draw their ground shadow. The
occupants face left, toward the hero, so a lunge goes to -x and a fall to +x.
"""

import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402
from asset_out import ASSETS  # noqa: E402  (the pictures are read from the repository's)
from gen_skeletons import keys_attach, keys_color, keys_rotate, keys_xy, place  # noqa: E402

MONSTERS = ["monster%d" % i for i in range(1, 20)] + ["dunpai", "huwan", "bear", "kappa"]
# Where the feet are, measured up from the bottom edge of a picture.
FEET = 16

OPAQUE, CLEAR = "#ffffffff", "#ffffff00"


def picture_size(name):
    path = os.path.join(ASSETS, "art", "occupants", name + ".svg")
    with open(path, encoding="utf-8") as f:
        head = f.read(400)
    m = re.search(r'width="([\d.]+)" height="([\d.]+)"', head)
    if not m:
        raise SystemExit("%s: no width and height" % path)
    w, h = float(m.group(1)), float(m.group(2))
    return (int(w) if w.is_integer() else w), (int(h) if h.is_integer() else h)


def standing(attachments, slot_name="body"):
    """A skeleton of one bone at the feet; `attachments` maps attachment name to picture stem,
    the first one shown in the setup pose."""
    first = next(iter(attachments.values()))
    w, h = picture_size(first)
    skin = {}
    for att, stem in attachments.items():
        aw, ah = picture_size(stem)
        skin[att] = place("art/occupants/%s.svg" % stem, aw, ah, (aw / 2, ah - FEET), (0, 0))
    return {
        "width": w,
        "height": h,
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
        "slots": [{"name": slot_name, "bone": "body", "attachment": next(iter(attachments)),
                   "color": OPAQUE}],
        "skins": {"default": {slot_name: skin}},
        "animations": {},
    }


def breathe(period=1.2, amount=0.04):
    half = period / 2
    return {"bones": {"body": {"scale": keys_xy((0, 1, 1), (half, 1 - amount / 2, 1 + amount),
                                                (period, 1, 1))}}}


def monster(name):
    doc = standing({"body": name})
    doc["animations"] = {
        "idle": breathe(),
        # Rear back, lunge at the hero on the left, hold the hit, step back.
        "Attack": {"bones": {
            "root": {"translate": keys_xy((0, 0, 0), (0.15, 14, 0), (0.3, -70, 0), (0.42, -70, 0),
                                          (0.7, 0, 0))},
            "body": {"rotate": keys_rotate((0, 0), (0.15, -6), (0.3, 12), (0.42, 12), (0.7, 0)),
                     "scale": keys_xy((0, 1, 1), (0.15, 1.06, 0.94), (0.3, 0.96, 1.05),
                                      (0.7, 1, 1))},
        }},
        # Knocked back off its feet, over onto its back, and gone.
        "Die": {"bones": {
            "root": {"translate": keys_xy((0, 0, 0), (0.2, 40, 24), (0.5, 70, 0), (1.0, 76, 0))},
            "body": {"rotate": keys_rotate((0, 0), (0.2, -25), (0.5, -85), (1.0, -90))},
        }, "slots": {"body": {"color": keys_color((0, OPAQUE), (0.45, OPAQUE), (1.0, CLEAR))}}},
    }
    return doc


def chest():
    doc = standing({"closed": "chest", "open": "chest_open"})
    doc["animations"] = {
        "idle": breathe(1.6, 0.02),
        "Open": {"bones": {"body": {"scale": keys_xy((0, 1, 1), (0.1, 1.08, 0.92), (0.2, 0.95, 1.1),
                                                     (0.35, 1, 1))}},
                 "slots": {"body": {"attachment": keys_attach((0.12, "open"))}}},
    }
    return doc


def trap():
    doc = standing({"set": "trap", "sprung": "trap_sprung"})
    doc["animations"] = {
        "idle": {"bones": {"body": {"scale": keys_xy((0, 1, 1), (1.0, 1, 1))}}},
        # Snaps shut with a jolt.
        "Attack": {"bones": {"body": {"scale": keys_xy((0, 1, 1), (0.06, 1.12, 0.85),
                                                       (0.14, 0.94, 1.15), (0.3, 1, 1))}},
                   "slots": {"body": {"attachment": keys_attach((0.06, "sprung"))}}},
    }
    return doc


def princess():
    doc = standing({"body": "princess"})
    doc["animations"] = {"idle": breathe(1.4, 0.03)}
    return doc


def lock():
    doc = standing({"locked": "lock", "open": "lock_open"})
    doc["animations"] = {
        "idle": {"bones": {"body": {"rotate": keys_rotate((0, 0), (0.8, 4), (1.6, 0), (2.4, -4),
                                                          (3.2, 0))}}},
        # Springs open, lifts away and fades: the floor is free.
        "Open": {"bones": {"body": {"translate": keys_xy((0, 0, 0), (0.15, 0, 0), (0.8, 0, 60)),
                                    "scale": keys_xy((0, 1, 1), (0.1, 1.15, 1.15), (0.25, 1, 1))}},
                 "slots": {"body": {"attachment": keys_attach((0.1, "open")),
                                    "color": keys_color((0, OPAQUE), (0.35, OPAQUE),
                                                        (0.8, CLEAR))}}},
    }
    return doc


def main(argv=None):
    out_dir = os.path.join(asset_out.out_dir(__doc__, argv), "skeletons", "occupants")
    os.makedirs(out_dir, exist_ok=True)
    docs = {name: monster(name) for name in MONSTERS}
    docs.update(chest=chest(), trap=trap(), princess=princess(), lock=lock())
    for name, doc in docs.items():
        with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, indent=1) + "\n")
    print("wrote %d skeletons to %s" % (len(docs), out_dir))


if __name__ == "__main__":
    main()
