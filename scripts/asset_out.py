"""Where an asset generator writes: the repository's assets/ folder, or another folder of the
same layout given with --out (scripts/check_generated.py makes everything into a scratch
folder that way and compares). What a generator reads (assets/config.json, the pictures
another generator made) always comes from the repository's assets/."""

import argparse
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def parser(doc):
    """An argument parser for a generator whose module docstring is `doc`, with --out."""
    p = argparse.ArgumentParser(description=doc.strip().split("\n")[0])
    p.add_argument("--out", metavar="DIR", default=ASSETS,
                   help="the assets folder to write into (default: the repository's assets/)")
    return p


def out_dir(doc, argv=None):
    """The folder given with --out (absolute), for a generator that takes no other option."""
    return os.path.abspath(parser(doc).parse_args(argv).out)
