#!/usr/bin/env python3
"""Checks that the generated assets are what their generators make today.

Run from anywhere: python3 scripts/check_generated.py [--levels-tool FILE] [NAME ...]

Every generator (or the NAMEs given, e.g. gen_art) writes into a scratch folder of its own,
and each file it writes is compared byte for byte with the one under assets/. A file that
differs or is missing is named together with the command that makes it again, and so is a file
left in a generator's part of assets/ that it no longer writes. Exit status 0 only when every
file matches.

The levels (scripts/gen_levels.py asks the game's rules of the content tool) and their
templates (assets/levels/, which the content tool writes) need floorbound-levels: give it with
--levels-tool (build/<preset>/tools/levels/floorbound-levels); without it they are skipped, and
said so.
"""

import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


class Generator:
    """A generator: its name, the command that runs it into a folder (a function of the folder
    and the levels tool), the command a developer runs to remake the shipped files, and the
    parts of assets/ it owns: folders (ending in "/") or single files. A path belongs to the
    generator that names the longest part containing it."""

    def __init__(self, name, command, remake, owns, needs_tool=False):
        self.name = name
        self.command = command
        self.remake = remake
        self.owns = owns
        self.needs_tool = needs_tool


def script(name, *, tool=False):
    return lambda out, levels_tool: (
        [sys.executable, os.path.join(ROOT, "scripts", name + ".py"), "--out", out] +
        (["--levels-tool", levels_tool] if tool else []))


GENERATORS = [
    Generator("gen_art", script("gen_art"), "python3 scripts/gen_art.py", ["art/"]),
    Generator("gen_skeletons", script("gen_skeletons"), "python3 scripts/gen_skeletons.py",
              ["art/hero/", "art/monsters/", "skeletons/hero.json", "skeletons/monster_slime.json"]),
    Generator("gen_occupant_skeletons", script("gen_occupant_skeletons"),
              "python3 scripts/gen_occupant_skeletons.py", ["skeletons/occupants/"]),
    Generator("gen_home", script("gen_home"), "python3 scripts/gen_home.py",
              ["screens/home.json", "screens/parts/"]),
    Generator("gen_audio", script("gen_audio"), "python3 scripts/gen_audio.py", ["audio/"]),
    Generator("gen_countries", script("gen_countries"), "python3 scripts/gen_countries.py",
              ["texts/countries.json"]),
    Generator("gen_levels", script("gen_levels", tool=True), "python3 scripts/gen_levels.py",
              ["config.json"], needs_tool=True),
    # The standard template of every level, from the configuration's levels.
    Generator("level_templates",
              lambda out, tool: [tool, "generate", "--config", os.path.join(ASSETS, "config.json"),
                                 "--out", os.path.join(out, "levels")],
              "build/<preset>/tools/levels/floorbound-levels generate --out assets/levels",
              ["levels/"], needs_tool=True),
]


# Written by hand, though they sit in a folder that a generator writes.
HAND_MADE = {"screens/parts/services.json"}


def owner(rel):
    """The generator owning the assets path `rel`, or None for a file made by hand."""
    if rel in HAND_MADE:
        return None
    best, length = None, -1
    for gen in GENERATORS:
        for part in gen.owns:
            inside = rel.startswith(part) if part.endswith("/") else rel == part
            if inside and len(part) > length:
                best, length = gen, len(part)
    return best


def files_under(folder):
    out = set()
    for base, dirs, names in os.walk(folder):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for n in names:
            out.add(os.path.relpath(os.path.join(base, n), folder).replace(os.sep, "/"))
    return out


def same(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def check(gen, scratch, tool):
    """Problems of one generator, as lines; empty when everything matches."""
    out = os.path.join(scratch, gen.name)
    os.makedirs(out)
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    run = subprocess.run(gen.command(out, tool), cwd=scratch, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        return ["%s failed (exit status %d):\n%s" % (gen.name, run.returncode, run.stdout)]
    written = {rel for rel in files_under(out) if owner(rel) is gen}
    strays = sorted(set(files_under(out)) - written)
    problems = []
    for rel in strays:
        problems.append("%s writes assets/%s, which is not its part of assets/ (see GENERATORS "
                        "in scripts/check_generated.py)" % (gen.name, rel))
    for rel in sorted(written):
        shipped = os.path.join(ASSETS, rel)
        if not os.path.exists(shipped):
            problems.append("assets/%s is missing" % rel)
        elif not same(os.path.join(out, rel), shipped):
            problems.append("assets/%s differs from what it makes" % rel)
    for rel in sorted(files_under(ASSETS)):
        if owner(rel) is gen and rel not in written:
            problems.append("assets/%s is no longer made by it: remove it, or make it again" % rel)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levels-tool", metavar="FILE",
                        help="floorbound-levels, for gen_levels and the level templates")
    parser.add_argument("names", nargs="*", metavar="NAME",
                        help="generators to check (default: all): %s"
                        % ", ".join(g.name for g in GENERATORS))
    args = parser.parse_args()
    known = {g.name: g for g in GENERATORS}
    for n in args.names:
        if n not in known:
            parser.error("no generator %s; there are %s" % (n, ", ".join(known)))
    chosen = [known[n] for n in args.names] if args.names else GENERATORS
    tool = os.path.abspath(args.levels_tool) if args.levels_tool else None

    failed = False
    with tempfile.TemporaryDirectory(prefix="floorbound-generated-") as scratch:
        for gen in chosen:
            if gen.needs_tool and not tool:
                print("%s: skipped (it needs --levels-tool)" % gen.name)
                continue
            problems = check(gen, scratch, tool)
            if not problems:
                print("%s: every file matches" % gen.name)
                continue
            failed = True
            print("%s: %d file(s) are not what it makes; run %s and commit what it writes:"
                  % (gen.name, len(problems), gen.remake))
            for p in problems:
                print("  " + p)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
