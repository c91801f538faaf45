#!/usr/bin/env python3
"""Stages what the browser build packages into its preloaded data file.

    web_package.py ASSETS SOURCES FONT OUT

OUT/assets is ASSETS, with every sound longer than a short effect encoded as Ogg Vorbis
under its own name (SDL_mixer tells the format from the data, and the music as WAV would be
most of the download), and OUT/fonts/game.ttf is face 0 of FONT cut down to the characters
the game can show: every character of the assets' and the sources' texts, printable ASCII and
the 7,445 of GB 2312, so that a typed real name or display name still draws. Files that are
already staged and newer than their source are kept.
"""

import os
import shutil
import subprocess
import sys

# Sounds above this size are music or long stings; effects stay WAV (no decoding delay).
OGG_ABOVE_BYTES = 64 * 1024
TEXT_SUFFIXES = (".json", ".cpp", ".h")


def fresh(target, source):
    return os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def stage_assets(assets, out):
    wanted = set()
    for folder, _, files in os.walk(assets):
        for name in files:
            source = os.path.join(folder, name)
            rel = os.path.relpath(source, assets)
            target = os.path.join(out, "assets", rel)
            wanted.add(target)
            if fresh(target, source):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if name.endswith(".wav") and os.path.getsize(source) > OGG_ABOVE_BYTES:
                subprocess.run(["sox", source, "-t", "ogg", "-C", "3", target + ".tmp"],
                               check=True)
                os.replace(target + ".tmp", target)
            else:
                shutil.copyfile(source, target)
    # Files whose asset is gone leave the package.
    for folder, _, files in os.walk(os.path.join(out, "assets")):
        for name in files:
            path = os.path.join(folder, name)
            if path not in wanted:
                os.remove(path)


def characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7F)
    for high in range(0xA1, 0xF8):
        for low in range(0xA1, 0xFF):
            try:
                chars.add(bytes([high, low]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def stage_font(font, roots, out):
    target = os.path.join(out, "fonts", "game.ttf")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    text = os.path.join(out, "characters.txt")  # beside the package, for the next run
    chars = "".join(sorted(characters(roots)))
    old = open(text, encoding="utf-8").read() if os.path.exists(text) else None
    if old == chars and fresh(target, font):
        return
    with open(text, "w", encoding="utf-8") as f:
        f.write(chars)
    subprocess.run(["pyftsubset", font, "--font-number=0", "--text-file=" + text,
                    "--output-file=" + target + ".tmp", "--layout-features=*"],
                   check=True, stderr=subprocess.DEVNULL)
    os.replace(target + ".tmp", target)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    assets, sources, font, out = sys.argv[1:]
    stage_assets(assets, out)
    stage_font(font, [assets, sources], out)


if __name__ == "__main__":
    main()
