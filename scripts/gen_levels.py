#!/usr/bin/env python3
"""Designs Floorbound's 100 levels and writes them into assets/config.json.

Run from anywhere: python3 scripts/gen_levels.py [--levels-tool FILE] [--check] [--out DIR]

Only the "levels" member of assets/config.json is replaced; every other member stays
as it is, byte for byte. Each level names "levels/level_NNN.json" as its template; make
those with the level tool afterwards:

    floorbound-levels generate --out assets/levels
    floorbound-levels validate && floorbound-levels solve --all

Levels 1 to 20 teach one thing at a time and are written out by hand below. Levels 21
to 100 are built from a seeded random generator (so every run writes the same levels):
each is made along an intended order of drops, with monsters just weaker than the hero
will be when he gets to them, then many candidates are searched with the same rules as
the game and the one whose share of winning orders is closest to the level's target is
kept. The share falls from about a half to a few in a hundred, so later levels are
puzzles where most orders lose.

The rules are the game's own: what a meeting does to the hero and how many orders of drops win
are asked of the content tool (`floorbound-levels evaluate`, one process for the whole run),
found with --levels-tool FILE or else in build/release/ or build/dev/.

With --check nothing is written: the levels are only built and summarised. With --out DIR the
configuration goes to DIR/config.json (the other members still come from assets/config.json).
"""

import json
import math
import os
import random
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402

CONFIG = os.path.join(asset_out.ASSETS, "config.json")

# ---------------------------------------------------------------------------
# Occupant kinds by their numbers in the configuration.

MONSTER1, MONSTER2, MONSTER3, MONSTER4, MONSTER5, MONSTER6, MONSTER7 = range(7)
DUNPAI, HUWAN, SWORD, KNIFE, GOLD, MUZHUANG, KAPPA, CHEST, KEY, LOCK, FOOD = range(7, 18)
SHIELD, MONSTER10, PRINCESS, SHURIKEN, TRAP, BEAR, MACE, POLLAXE, SWORD2, GLOVE = range(18, 28)
MONSTER8, MONSTER9, MONSTER11, MONSTER12, MONSTER13, MONSTER14, MONSTER15 = range(28, 35)
MONSTER16, MONSTER17, MONSTER18, MONSTER19 = range(35, 39)
KIND_COUNT = 39

# Monster looks from the weakest to the strongest.
MONSTER_LOOKS = [MONSTER1, MONSTER2, MONSTER3, MONSTER4, MONSTER5, MONSTER6, MONSTER7, DUNPAI,
                 MONSTER8, MONSTER9, HUWAN, MONSTER10, MONSTER11, MONSTER12, BEAR, MONSTER13,
                 MONSTER14, MONSTER15, MONSTER16, MONSTER17, MONSTER18, MONSTER19]
# Items from small to big.
ITEM_LOOKS = [KNIFE, SHURIKEN, GLOVE, SWORD, SHIELD, MACE, SWORD2, POLLAXE]

KILL_ALL, OPEN_CHEST, SAVE_PRINCESS, COLLECT_GOLD = range(4)

# Towers on screen before the camera's pan; the rest come into view once a tower is cleared.
# The levels were designed, and their share of winning orders measured, with the third tower
# coming into view only then (the level screen now frames all three from the start).
TOWERS_IN_VIEW_AT_START = 2

# ---------------------------------------------------------------------------
# The rules, asked of the game's content tool.


class Rules:
    """The game's rules as `floorbound-levels evaluate` answers them: one question a line."""

    def __init__(self, tool):
        if not tool or not os.path.isfile(tool):
            raise SystemExit("gen_levels.py needs floorbound-levels (give --levels-tool FILE, or "
                             "build it: cmake --build --preset release --target floorbound-levels)")
        self.proc = subprocess.Popen([tool, "evaluate"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        self.met = {}

    def ask(self, question):
        self.proc.stdin.write(json.dumps(question) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise SystemExit("floorbound-levels evaluate stopped (exit status %s)" % self.proc.poll())
        answer = json.loads(line)
        if "error" in answer:
            raise SystemExit("floorbound-levels evaluate: %s, asked %s" % (answer["error"], question))
        return answer

    def after(self, kind, atk, hero):
        """The hero's attack after meeting one occupant (the same meeting is asked once)."""
        key = (kind, atk, hero)
        if key not in self.met:
            self.met[key] = self.ask({"meet": {"type": kind, "atk": atk}, "heroAtk": hero})["heroAtk"]
        return self.met[key]

    def search(self, level):
        """Every order of drops counted: "winningOrders", "totalOrders", "repeatableMoves"
        (a floor that can be entered again and again), "complete" and one winning "drops"."""
        return self.ask({"level": level_json(level), "towersInViewAtStart": TOWERS_IN_VIEW_AT_START})

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def default_tool():
    for preset in ("release", "dev"):
        path = os.path.join(asset_out.ROOT, "build", preset, "tools", "levels", "floorbound-levels")
        if os.path.isfile(path):
            return path
    return None


# ---------------------------------------------------------------------------
# Writing floors: occupants are listed in the order the hero meets them; the configuration
# stores them the other way round (he deals with the last entry first).


def floor(*met):
    return list(reversed(met))


def m(atk, look=MONSTER1):
    return (look, atk)


def lvl(goal, hero, *towers):
    return {"type": goal, "heroAtk": hero, "towers": [list(t) for t in towers]}


# One tower per argument, its floors from the ground up (slot 0 first).
TEACHING = [
    # 1. The tutorial: one floor, one weaker monster.
    lvl(KILL_ALL, 10, [floor(m(5))]),
    # 2. Choose the weaker of two.
    lvl(KILL_ALL, 10, [floor(m(14, MONSTER2)), floor(m(7))]),
    # 3. Items add to the attack.
    lvl(KILL_ALL, 8, [floor(m(12, MONSTER3)), floor((SWORD, 6))]),
    # 4. Food multiplies it.
    lvl(KILL_ALL, 10, [floor(m(15, MONSTER4)), floor((FOOD, 20))]),
    # 5. Several floors: the right order.
    lvl(KILL_ALL, 7, [floor(m(19, MONSTER5)), floor(m(9, MONSTER2)), floor(m(4))]),
    # 6. A floor's occupants are met from the nearest.
    lvl(KILL_ALL, 9, [floor((KNIFE, 6), m(14, MONSTER6)), floor(m(12, MONSTER3))]),
    # 7. A key opens the locked floor.
    lvl(KILL_ALL, 10, [floor(m(8, MONSTER3)), floor((KEY, 0)), floor((LOCK, 0), m(16, MONSTER7))]),
    # 8. A chest needs the key too.
    lvl(OPEN_CHEST, 10, [floor((CHEST, 100)), floor(m(7, MONSTER2)), floor(m(15, MONSTER4), (KEY, 0))]),
    # 9. Traps take attack away: spring them when strong.
    lvl(KILL_ALL, 12, [floor((TRAP, -10)), floor(m(6, MONSTER2)), floor(m(16, MONSTER5))]),
    # 10. Training posts add to it.
    lvl(KILL_ALL, 6, [floor(m(13, MONSTER6)), floor((MUZHUANG, 8)), floor(m(3))]),
    # 11. The Kappa drains as it is beaten.
    lvl(KILL_ALL, 9, [floor((KAPPA, -7)), floor(m(12, MONSTER7)), floor((SHURIKEN, 4))]),
    # 12. The princess, behind her guard.
    lvl(SAVE_PRINCESS, 10, [floor(m(8, MONSTER2)), floor(m(16, MONSTER8), (PRINCESS, 0))]),
    # 13. Gold.
    lvl(COLLECT_GOLD, 8, [floor((GOLD, 100)), floor(m(6)), floor(m(12, MONSTER9), (GOLD, 50))]),
    # 14. Two towers.
    lvl(KILL_ALL, 6, [floor(m(5, MONSTER3)), floor(m(19, MONSTER10))], [floor(m(9, MONSTER4))]),
    # 15. The camera pans to a third tower once a tower is cleared.
    lvl(KILL_ALL, 5, [floor(m(3))], [floor(m(6, MONSTER5))],
        [floor(m(13, MONSTER11)), floor(m(20, MONSTER12))]),
    # 16. Key and chest in different towers.
    lvl(OPEN_CHEST, 10, [floor(m(7, MONSTER2)), floor((CHEST, 200))],
        [floor(m(15, DUNPAI), (KEY, 0)), floor((GLOVE, 5))]),
    # 17. A locked princess.
    lvl(SAVE_PRINCESS, 9, [floor((KEY, 0)), floor(m(8, MONSTER3))],
        [floor(m(12, HUWAN)), floor((LOCK, 0), m(28, MONSTER13), (PRINCESS, 0))]),
    # 18. Food is worth most when the hero is strong; traps hurt least then.
    lvl(COLLECT_GOLD, 8, [floor(m(6, MONSTER4)), floor((FOOD, 15)), floor(m(20, BEAR), (GOLD, 80))],
        [floor((TRAP, -12)), floor(m(13, MONSTER6))]),
    # 19. Kappas, posts and food together.
    lvl(KILL_ALL, 11, [floor((KAPPA, -6)), floor((MUZHUANG, 6)), floor(m(16, MONSTER14))],
        [floor(m(9, MONSTER7), (FOOD, 20)), floor((KAPPA, -20))]),
    # 20. Three towers, a key, a lock and a chest.
    lvl(OPEN_CHEST, 12, [floor(m(10, MONSTER8)), floor((KEY, 0), (SWORD2, 8))],
        [floor((LOCK, 0), m(28, MONSTER15)), floor(m(17, MONSTER9))],
        [floor((CHEST, 300)), floor((POLLAXE, 10), m(70, MONSTER16))]),
]

# ---------------------------------------------------------------------------
# Generated levels.


def tower_layout(rng, floors, towers):
    """Floors per tower: each 1..4."""
    counts = [1] * towers
    for _ in range(floors - towers):
        choices = [i for i in range(towers) if counts[i] < 4]
        counts[rng.choice(choices)] += 1
    return counts


def intended_order(rng, counts):
    """A random order of all floors in which tower 2 comes only after a tower is cleared."""
    floors = [(t, s) for t, n in enumerate(counts) for s in range(n)]
    while True:
        rng.shuffle(floors)
        left = list(counts)
        ok = True
        panned = False
        for t, _ in floors:
            if t >= TOWERS_IN_VIEW_AT_START and not panned:
                ok = False
                break
            left[t] -= 1
            if left[t] == 0:
                panned = True
        if ok:
            return list(floors)


class Builder:
    """Fills the floors along an intended order, keeping the hero's attack as it goes."""

    def __init__(self, rng, tightness, rules):
        self.rng = rng
        self.tight = tightness
        self.rules = rules

    def meets(self, met, kind, atk, hero):
        """Puts an occupant on the floor being filled: the hero's attack after meeting it. The
        looks of monsters ("M") and items ("I") are given later; any of them rules the same."""
        met.append([kind, atk])
        rule_kind = {"M": MONSTER1, "I": SWORD}.get(kind, kind)
        return self.rules.after(rule_kind, atk, hero)

    def monster(self, hero, tight=None):
        """A monster the hero beats now with `hero` attack, close to it when tight."""
        tight = self.tight if tight is None else tight
        rng = self.rng
        if rng.random() < tight:
            gap = rng.randint(1, max(1, int(hero * 0.18)))
        else:
            gap = rng.randint(max(1, int(hero * 0.3)), max(1, int(hero * 0.75)))
        return max(1, hero - gap)

    def item(self, hero):
        return max(1, int(hero * self.rng.uniform(0.2, 0.6)))

    def fill(self, role, hero):
        """Occupants in meeting order for a floor of `role`, and the attack after it."""
        rng = self.rng
        met = []

        def fight(h, tight=None):
            return self.meets(met, "M", self.monster(h, tight), h)

        if role == "key":
            if rng.random() < 0.5:
                hero = fight(hero)
            met.append([KEY, 0])
        elif role == "lock":
            met.append([LOCK, 0])
            hero = fight(hero)
        elif role == "chest":
            met.append([CHEST, rng.choice([100, 200, 300, 500])])
            if rng.random() < 0.4:
                met.append([GOLD, rng.choice([50, 100, 150])])
        elif role == "princess":
            hero = fight(hero, tight=1.0)
            met.append([PRINCESS, 0])
        elif role == "gold":
            if rng.random() < 0.6:
                hero = fight(hero)
            met.append([GOLD, rng.choice([50, 80, 100, 120, 200])])
        elif role == "food":
            hero = self.meets(met, FOOD, rng.choice([15, 15, 20, 20, 25, 30]), hero)
            if rng.random() < 0.3:
                hero = fight(hero)
        elif role == "trap":
            hero = self.meets(met, TRAP, -max(1, int(hero * rng.uniform(0.3, 0.8))), hero)
        elif role == "kappa":
            hero = self.meets(met, KAPPA, -max(1, int(hero * rng.uniform(0.3, 0.8))), hero)
        elif role == "post":
            if rng.random() < 0.6:
                hero = self.meets(met, MUZHUANG, self.item(hero), hero)
            else:
                hero = self.meets(met, MUZHUANG, -max(1, int(hero * rng.uniform(0.2, 0.6))), hero)
        elif role == "item":
            hero = self.meets(met, "I", self.item(hero), hero)
            if rng.random() < 0.5:
                hero = fight(hero)
        else:  # monsters: one, or two in a row
            hero = fight(hero)
            if rng.random() < 0.25 + 0.2 * self.tight:
                hero = fight(hero)
        return met, hero


ROLE_WEIGHTS = [("monster", 10), ("item", 3), ("food", 2), ("trap", 2), ("kappa", 2),
                ("post", 1.5), ("gold", 1)]


def dress(level, n, rng):
    """Gives monsters and items their looks: stronger ones look fiercer, later levels use
    later looks."""
    monsters = sorted({atk for tower in level["towers"] for fl in tower for k, atk in fl
                       if k == "M"})
    base = int((n - 21) / 79 * (len(MONSTER_LOOKS) - 6))
    for tower in level["towers"]:
        for fl in tower:
            for occ in fl:
                if occ[0] == "M":
                    rank = monsters.index(occ[1]) * 6 // max(1, len(monsters))
                    occ[0] = MONSTER_LOOKS[min(len(MONSTER_LOOKS) - 1, base + rank)]
                elif occ[0] == "I":
                    occ[0] = rng.choice(ITEM_LOOKS)
    for tower in level["towers"]:
        for i, fl in enumerate(tower):
            tower[i] = [tuple(o) for o in fl]


def candidate(n, rng, rules):
    d = (n - 21) / 79.0
    towers = rng.choices([1, 2, 3], weights=[max(0.1, 0.35 - 0.3 * d), 0.45, 0.2 + 0.35 * d])[0]
    floors = int(round(3 + 7 * d + rng.uniform(-1, 1.5)))
    floors = max(towers, min(4 * towers, max(3, floors)))
    counts = tower_layout(rng, floors, towers)
    goal = rng.choice([KILL_ALL, KILL_ALL, OPEN_CHEST, SAVE_PRINCESS, COLLECT_GOLD])
    order = intended_order(rng, counts)

    roles = [None] * len(order)
    free = list(range(len(order)))

    def take(position):
        free.remove(position)
        return position

    # The key comes before every lock and chest of the level.
    wants_key = goal == OPEN_CHEST or (len(order) >= 4 and rng.random() < 0.25 + 0.35 * d)
    if wants_key and len(order) >= 2:
        k = take(rng.choice(free[:max(1, len(free) - 1)]))
        roles[k] = "key"
        later = [p for p in free if p > k]
        if goal == OPEN_CHEST and later:
            roles[take(rng.choice(later))] = "chest"
            later = [p for p in free if p > k]
        if later and rng.random() < 0.7:
            roles[take(rng.choice(later))] = "lock"
    if goal == SAVE_PRINCESS and free:
        roles[take(free[-1] if rng.random() < 0.6 else rng.choice(free))] = "princess"
    if goal == COLLECT_GOLD and free:
        for _ in range(rng.randint(1, 2)):
            if free:
                roles[take(rng.choice(free))] = "gold"
    if goal == OPEN_CHEST and "chest" not in roles:
        return None
    names, weights = zip(*ROLE_WEIGHTS)
    for p in list(free):
        roles[p] = rng.choices(names, weights=weights)[0]
    # The first floor of the order must be one the hero survives and that is open.
    if roles[0] in ("trap", "kappa", "lock", "chest"):
        roles[0] = "monster"

    hero = rng.randint(5, 12) + int(d * 40)
    builder = Builder(rng, tightness=0.35 + 0.6 * d, rules=rules)
    level = {"type": goal, "heroAtk": hero, "towers": [[None] * c for c in counts]}
    for (t, s), role in zip(order, roles):
        met, hero = builder.fill(role, hero)
        if hero <= 0:
            return None
        level["towers"][t][s] = floor(*met)
    dress(level, n, rng)
    return level


def target_share(n):
    """The share of orders that should win at level n."""
    d = (n - 21) / 79.0
    return math.exp(math.log(0.5) * (1 - d) + math.log(0.015) * d)


def too_flat(level):
    """Three towers of a single floor each fill the screen's width but not a half of its height:
    they would stand squeezed at the bottom of the screen under empty sky."""
    towers = level["towers"]
    return len(towers) >= 3 and max(len(t) for t in towers) < 2


def generate(n, rng, rules):
    want = target_share(n)
    best = None
    tries = 0
    while tries < 80 or best is None:
        tries += 1
        level = candidate(n, rng, rules)
        # Rejected only once made, so that every candidate draws the same random numbers.
        if level is None or too_flat(level):
            continue
        found = rules.search(level)
        # A floor that can be entered again and again makes the orders endless; a level too
        # big to count is not one a player would finish either.
        if found["repeatableMoves"] or not found["complete"]:
            continue
        win, total = found["winningOrders"], found["totalOrders"]
        if win == 0 or total < 2:
            continue
        score = abs(math.log(win / total) - math.log(want))
        if best is None or score < best[0]:
            best = (score, level, win, total)
    return best[1]


# ---------------------------------------------------------------------------


def levels(rules):
    out = [json.loads(json.dumps(l)) for l in TEACHING]  # tuples to lists
    rng = random.Random(20240611)
    for n in range(len(out) + 1, 101):
        out.append(generate(n, rng, rules))
    return out


def level_json(level):
    """A level as the configuration stores it, but for its template."""
    return {"type": level["type"], "heroAtk": level["heroAtk"],
            "towers": [{"slots": [{"enemies": [{"type": k, "atk": a} for k, a in fl]}
                                  for fl in tower]} for tower in level["towers"]]}


def to_config(level, n):
    record = {"type": level["type"], "layoutTemplate": "levels/level_%03d.json" % n}
    record.update(level_json(level))
    return record


def levels_text(records):
    """The levels array, one line per tower, to sit at the config's top level."""
    lines = ["["]
    for i, rec in enumerate(records):
        head = json.dumps({k: rec[k] for k in ("type", "layoutTemplate", "heroAtk")},
                          ensure_ascii=False)[:-1]
        lines.append("    %s, \"towers\": [" % head)
        for j, tower in enumerate(rec["towers"]):
            sep = "," if j + 1 < len(rec["towers"]) else ""
            lines.append("      %s%s" % (json.dumps(tower, ensure_ascii=False), sep))
        lines.append("    ]}%s" % ("," if i + 1 < len(records) else ""))
    lines.append("  ]")
    return "\n".join(lines)


def replace_levels(text, new_value):
    """Swaps the value of the top-level member "levels" in the config's text."""
    match = re.search(r'\n  "levels"\s*:\s*', text)
    if not match:
        raise SystemExit("assets/config.json has no top-level \"levels\" member")
    start = match.end()
    depth, i, in_string = 0, start, False
    while True:
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in "[{":
            depth += 1
        elif c in "]}":
            depth -= 1
            if depth == 0:
                break
        i += 1
    return text[:start] + new_value + text[i + 1:]


def main(argv=None):
    parser = asset_out.parser(__doc__)
    parser.add_argument("--check", action="store_true", help="build and summarise only")
    parser.add_argument("--levels-tool", metavar="FILE", default=default_tool(),
                        help="floorbound-levels (default: build/release/ or build/dev/)")
    args = parser.parse_args(argv)

    rules = Rules(args.levels_tool)
    made = levels(rules)
    used = set()
    hardest = None
    for n, level in enumerate(made, 1):
        found = rules.search(level)
        win, total = found["winningOrders"], found["totalOrders"]
        if not win:
            raise SystemExit("level %d is not solvable" % n)
        floors = sum(len(t) for t in level["towers"])
        for tower in level["towers"]:
            for fl in tower:
                used.update(k for k, _ in fl)
        if hardest is None or win / total < hardest[1] / hardest[2]:
            hardest = (n, win, total)
        print("level %3d: goal %d, %d tower(s), %2d floor(s), hero %4d, %d of %d orders win"
              % (n, level["type"], len(level["towers"]), floors, level["heroAtk"], win, total))
    missing = sorted(set(range(KIND_COUNT)) - used)
    if missing:
        raise SystemExit("occupant kinds never used: %s" % missing)
    goals = {level["type"] for level in made}
    if goals != {KILL_ALL, OPEN_CHEST, SAVE_PRINCESS, COLLECT_GOLD}:
        raise SystemExit("goal types never used: %s" % sorted({0, 1, 2, 3} - goals))
    print("hardest: level %d, %d of %d orders win" % hardest)
    rules.close()
    if args.check:
        return
    records = [to_config(level, n) for n, level in enumerate(made, 1)]
    with open(CONFIG, encoding="utf-8") as f:
        text = f.read()
    json.loads(text)  # refuse to edit a broken file
    new_text = replace_levels(text, levels_text(records))
    parsed = json.loads(new_text)
    if parsed["levels"] != records:
        raise SystemExit("internal error: the written levels read back differently")
    out = os.path.join(os.path.abspath(args.out), "config.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(new_text)
    print("wrote %d levels into %s" % (len(records), out))


if __name__ == "__main__":
    main()
