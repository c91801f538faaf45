#!/usr/bin/env python3
"""Writes the designs of the home screen's daily panels under assets/screens/parts/.

Run by scripts/gen_home.py (or alone: python3 scripts/gen_panels.py [--out DIR]).

Each panel is one document: an instance of the shared panel frame (parts/panel.json) with the
panel's controls under Window/Content and its component on the root: the seven-day sign-in,
the daily quests, the achievements, the library, the leaderboard and the name popup.
References inside a document are relative to its root; the home screen sets the ones that
point outside (its side buttons, its coin icon) when it places the panel. The cards are many
and alike, so they are made here rather than by hand.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402
from design_doc import image  # noqa: E402
from palette import INK, WHITE  # noqa: E402

PAPER_TEXT = "#5a3310"


def rect(pos=None, size=None, anchor=None, pivot=None, stretch=False):
    r = {}
    if stretch:
        r["stretch"] = True
    if anchor:
        r["anchor"] = anchor
    if pivot:
        r["pivot"] = pivot
    if pos:
        r["pos"] = pos
    if size:
        r["size"] = size
    return r


def node(name, r=None, comps=None, children=None, active=None):
    e = {"name": name}
    if active is not None:
        e["active"] = active
    if r:
        e["rect"] = r
    if comps:
        e["components"] = comps
    if children:
        e["children"] = children
    return e


def label(text, size=44, color=WHITE, outline=INK + "ff", bold=False, align=None, **extra):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color}
    if outline:
        c["outline"] = outline
    if bold:
        c["bold"] = True
    if align:
        c["hAlign"] = align
    c.update(extra)
    return c


def text(name, txt, pos, size, font=44, **kw):
    return node(name, rect(pos=pos, size=size), [label(txt, font, **kw)])


def key_label(key, size=44, args=None, **kw):
    """A label whose text is the string table's `key` (assets/texts/strings.json), with `args`
    for its placeholders."""
    c = label("", size, **kw)
    del c["text"]
    c["key"] = key
    if args:
        c["args"] = [str(a) for a in args]
    return c


def key_text(name, key, pos, size, font=44, args=None, **kw):
    return node(name, rect(pos=pos, size=size), [key_label(key, font, args, **kw)])


def panel_doc(name, title, size, body, component, centre_y=1040, title_key=None):
    """A panel in the home screen's shared frame (parts/panel.json: the dimmed backdrop that
    closes on a tap, the window with its ribbon and close button, the pop-in), its controls
    under Window/Content and its component on the root, where the frame sits too. Its title is
    `title_key` of the string table (or `title` as it is)."""
    w, h = size
    title_label = {"key": title_key} if title_key else {"text": title}
    return {"template": "screens/parts/panel.json", "name": name, "rect": {"stretch": True},
            "components": [component],
            "overrides": {
                "Window": {"rect": {"pos": [0, 960 - centre_y], "size": [w, h]},
                           "components": {"Image": {"picture": "art/ui/panel_%s.svg" % PICTURES[name]}}},
                "Window/Header/Title": {"components": {"Label": title_label}},
                "Window/Content": {"children": body},
            }}


# The window picture of each panel, drawn at its size by scripts/gen_art.py.
PICTURES = {"DailyReward": "signin", "DailyQuest": "quests", "Achievement": "achievements",
            "Library": "library", "Leaderboard": "leaderboard", "SetInfo": "name"}
SIZES = {"DailyReward": (900, 1400), "DailyQuest": (980, 1560), "Achievement": (980, 1600),
         "Library": (980, 1400), "Leaderboard": (980, 1460), "SetInfo": (900, 1200)}


def progress_bar(width=430):
    return node("ProgressBar", rect(pos=[-30, 0], size=[width, 110]), None, [
        text("Title", "", [0, 28], [width, 56], 38, color=PAPER_TEXT, outline=None, align="Left", overflow="Shrink"),
        node("Back", rect(pos=[0, -26], size=[width, 46]), [image("art/ui/bar_wide_bg.svg")]),
        node("Progress", rect(pos=[0, -26], size=[width, 46]),
             [image("art/ui/bar_wide_fill.svg", filled=True, fillMethod="Horizontal", fillAmount=0)]),
        text("Number", "0/0", [0, -26], [width, 46], 32),
        # A goal met: the full bar carries its done mark.
        node("Check", rect(pos=[width / 2 - 26, -26], size=[50, 50]), [image("art/ui/done.svg")], active=False),
    ])


def claim_holder():
    """The card's claim controls: the bonus on an active button, covered by a grey one until met."""
    return node("Button", rect(anchor=[1, 0.5], pos=[-130, 0], size=[220, 96]), None, [
        node("ClaimButtonActive", rect(size=[220, 96]),
             [image("art/ui/button_green.svg", hits=True), {"type": "Button"}],
             [node("Coin", rect(pos=[-62, 4], size=[54, 54]), [image("art/ui/coin.svg")])]),
        # Over the active button: while it shows, it takes the presses.
        node("ClaimButtonDeactive", rect(size=[220, 96]), [image("art/ui/button_grey.svg", hits=True)],
             [node("Coin", rect(pos=[-62, 4], size=[54, 54]), [image("art/ui/coin.svg")])]),
        text("Bonus", "0", [26, 4], [130, 70], 40),
    ])


def card(name, y, picture, height=138, width=860):
    return node(name, rect(anchor=[0.5, 1], pos=[0, y], size=[width, height]),
                [image("art/ui/panel_small.svg", color="#ffffffff")], [
                    node("Image", rect(anchor=[0, 0.5], pos=[80, 0], size=[104, 104]), [image(picture)]),
                    progress_bar(),
                    node("Done", rect(anchor=[1, 0.5], pos=[-130, 0], size=[104, 104]), [image("art/ui/done.svg")],
                         active=False),
                    claim_holder(),
                ])


# ---------------------------------------------------------------------------


def daily_reward():
    cards = []
    for n in range(1, 8):
        last = n == 7
        if last:
            pos, size = [0, -890], [740, 300]
        else:
            col, row = (n - 1) % 3, (n - 1) // 3
            pos, size = [-260 + col * 260, -230 - row * 330], [240, 300]
        w = size[0]
        cards.append(node("Day%d" % n, rect(anchor=[0.5, 1], pos=pos, size=size),
                          [image("art/ui/day7_further.svg" if last else "art/ui/day_further.svg")], [
            key_text("Title", "daily_reward.day", [0, 108], [w - 20, 60], 40, args=[n], color=PAPER_TEXT, outline=None,
                     bold=True, overflow="Shrink"),
            node("Icon", rect(pos=[0, 22], size=[130 if last else 96, 130 if last else 96]),
                 [image("art/ui/coin_big.svg")]),
            text("Coin", "0", [0, -50], [w - 20, 60], 44, color="#ffe680"),
            node("ClaimPendingButton", rect(pos=[0, -110], size=[200, 70]), [image("art/ui/button_grey.svg")],
                 [key_text("Text2", "daily_reward.not_yet", [0, 4], [180, 56], 34, overflow="Shrink")]),
            node("ClaimButton", rect(pos=[0, -110], size=[200, 70]),
                 [image("art/ui/button_green.svg", hits=True), {"type": "Button"}],
                 [key_text("Text2", "daily_reward.claim", [0, 4], [180, 56], 34, overflow="Shrink")], active=False),
            node("Done", rect(pos=[w / 2 - 50, 40], size=[84, 84]), [image("art/ui/done.svg")], active=False),
        ]))
    # It says what it pays: "双倍领取" and the doubled amount; the factor is a badge on the video
    # icon, not a multiplier after the amount.
    watch = node("WatchCoinButton", rect(anchor=[0.5, 0], pos=[0, 150], size=[600, 150]),
                 [image("art/ui/button_orange.svg", hits=True), {"type": "Button"}], [
        node("Video", rect(pos=[-220, 6], size=[96, 96]), [image("art/ui/icon_video.svg")]),
        node("X5Text", rect(pos=[-172, 48], size=[90, 56]), [key_label("format.times", 38, args=[2], color="#fff1a8", bold=True)]),
        node("Caption", rect(pos=[-58, 6], size=[190, 80]), [key_label("daily_reward.double", 44, bold=True, overflow="Shrink")]),
        node("Icon", rect(pos=[76, 6], size=[60, 60]), [image("art/ui/coin.svg")]),
        node("Text", rect(pos=[194, 6], size=[170, 80]), [label("0", 48, align="Left")]),
        node("Fetch", rect(anchor=[1, 1], pos=[-20, -20], size=[80, 80]), [image("art/ui/fetch.svg")]),
    ])
    body = cards + [watch]
    return panel_doc("DailyReward", None, SIZES["DailyReward"], body, title_key="daily_reward.title", component={
        "type": "DailyReward",
        "fetch": "Window/Content/WatchCoinButton/Fetch",
        "curDay": "art/ui/day_cur.svg", "furtherDay": "art/ui/day_further.svg", "pastDay": "art/ui/day_past.svg",
        "curDay7": "art/ui/day7_cur.svg", "furtherDay7": "art/ui/day7_further.svg",
        "pastDay7": "art/ui/day7_past.svg"})


def daily_quest():
    pictures = ["art/ui/trophy.svg"] + ["art/ui/star.svg"] * 8  # the cards take their quest's picture
    cards = [card("Quest%d" % (k + 1), -190 - k * 142, pictures[k]) for k in range(9)]
    countdown = key_text("Countdown", "daily_quest.countdown", [0, 115], [880, 60], 38, args=["00:00:00"],
                         color=PAPER_TEXT, outline=None)
    countdown["rect"]["anchor"] = [0.5, 0]
    body = [countdown] + cards
    for c in cards:
        c["rect"]["pos"][1] += 20
    return panel_doc("DailyQuest", None, SIZES["DailyQuest"], body, title_key="daily_quest.title", component={
        "type": "DailyQuest", "countdown": "Window/Content/Countdown",
        "items": ["Window/Content/Quest%d" % (k + 1) for k in range(9)]})


def achievement():
    badges = ["art/ui/ach_level.svg"] * 5 + ["art/ui/ach_signin.svg"] * 3 + ["art/ui/ach_skin.svg"] * 2
    cards = [card("Item%d" % (j + 1), -k_y(j), badges[j]) for j in range(10)]
    skins = []
    for k in range(3):
        x = -280 + k * 280
        skins.append(node("Bonus%d" % (k + 1), rect(anchor=[0.5, 1], pos=[x, -470], size=[250, 300]), None, [
            node("Frame", rect(size=[250, 300]), [image("art/ui/lib_frame.svg")]),
            node("Skin", rect(pos=[0, -10], size=[200, 260]),
                 [{"type": "SkeletonGraphic", "skeletonData": "skeletons/hero.json", "startingAnimation": "idle",
                   "startingLoop": True, "raycastTarget": True}, {"type": "Button"}]),
            key_text("Need", "achievement.need", [0, -170], [250, 50], 34, args=[(3, 6, 10)[k]], color=PAPER_TEXT,
                     outline=None, overflow="Shrink"),
            node("Done%d" % (k + 1), rect(pos=[80, 110], size=[84, 84]), [image("art/ui/done.svg")], active=False),
        ]))
    overall = node("Overall", rect(anchor=[0.5, 1], pos=[0, -220], size=[800, 90]), None, [
        node("Back", rect(pos=[0, -10], size=[800, 56]), [image("art/ui/bar_wide_bg.svg")]),
        node("Progress", rect(pos=[0, -10], size=[800, 56]),
             [image("art/ui/bar_wide_fill.svg", filled=True, fillMethod="Horizontal", fillAmount=0)]),
        key_text("Text", "achievement.progress", [0, -10], [800, 56], 38, args=[0, 10]),
    ])
    content = node("Content", rect(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, 0], size=[880, 142 * 10]), None, cards)
    view = node("List", rect(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, -690], size=[880, 142 * 6 + 10]),
                [image(color="#00000000", hits=True), {"type": "ScrollView", "horizontal": False,
                                                       "content": "Window/Content/List/Content"}], [content])
    body = [overall] + skins + [view]
    return panel_doc("Achievement", None, SIZES["Achievement"], body, title_key="achievement.title", component={
        "type": "Achievement", "progressBar": "Window/Content/Overall/Progress", "progressText": "Window/Content/Overall/Text",
        "items": ["Window/Content/List/Content/Item%d" % (j + 1) for j in range(10)],
        "skinBonus": ["Window/Content/Bonus%d/Skin" % (k + 1) for k in range(3)]})


def k_y(j):
    return 77 + j * 142


def library():
    pictures = ["art/ui/lib_hero.svg", "art/occupants/monster1.svg", "art/occupants/knife.svg",
                "art/ui/lib_jade_sword.svg", "art/occupants/princess.svg", "art/occupants/mace.svg",
                "art/occupants/kappa.svg"]
    entries = []
    for i, pic in enumerate(pictures):
        row, col = i // 4, i % 4
        x = -330 + col * 220 if row == 0 else -220 + col * 220
        entries.append(node("Entry%d" % (i + 1), rect(anchor=[0.5, 1], pos=[x, -300 - row * 230], size=[200, 200]),
                            [image("art/ui/lib_frame.svg", hits=True), {"type": "Button"}], [
            node("Picture", rect(size=[170, 170]), [image(pic)]),
            node("Active", rect(size=[220, 220]), [image("art/ui/lib_active.svg")], active=i == 0),
            node("Locked", rect(size=[200, 200]), [image("art/ui/lib_locked.svg")],
                 [text("Text", "", [0, -60], [190, 60], 44, bold=True, overflow="Shrink")], active=False),
            # a piece met in a level and not yet looked at here
            node("New", rect(anchor=[1, 1], pos=[-14, -6], size=[96, 52]), [image("art/ui/new_badge.svg")],
                 [key_text("Text", "library.new", [0, 3], [90, 50], 36, bold=True, overflow="Shrink")], active=False),
        ]))
    detail = node("Detail", rect(anchor=[0.5, 0], pos=[0, 330], size=[860, 560]), [image("art/ui/panel_small.svg")], [
        key_text("Title", "library.hero.title", [0, 190], [760, 80], 54, color=PAPER_TEXT, outline=None, bold=True),
        node("Desc", rect(pos=[0, -40], size=[740, 360]),
             [key_label("library.hero.info", 36, color=PAPER_TEXT, outline=None, align="Left", vAlign="Top")]),
    ])
    return panel_doc("Library", None, SIZES["Library"], entries + [detail], title_key="library.title", component={
        "type": "Library", "items": ["Window/Content/Entry%d" % (i + 1) for i in range(7)],
        "title": "Window/Content/Detail/Title", "desc": "Window/Content/Detail/Desc", "curActive": "Window/Content/Entry1/Active"})


def leaderboard():
    rows = []
    for n in range(6):
        rows.append(node("Row%d" % (n + 1), rect(anchor=[0.5, 1], pos=[0, -340 - n * 130], size=[800, 124]),
                         [image("art/ui/rank_row.svg")], [
            text("Rank", "-", [-336, 4], [70, 60], 40),
            node("Flag", rect(pos=[-236, 4], size=[88, 66]), [image(enabled=False)]),
            # Up to 20 characters: what does not fit its row ends in "…".
            text("Name", "---", [40, 4], [440, 60], 40, color=PAPER_TEXT, outline=None, align="Left",
                 overflow="Ellipsis"),
            text("Score", "-", [290, 4], [180, 60], 40, color=PAPER_TEXT, outline=None, align="Right"),
        ]))
    tabs = [node("TabWorld", rect(anchor=[0.5, 1], pos=[-170, -210], size=[320, 124]),
                 [image("art/ui/tab_on.svg", hits=True), {"type": "Button"}], [key_text("Text", "leaderboard.world", [0, 6], [300, 80], 48, overflow="Shrink")]),
            node("TabLocal", rect(anchor=[0.5, 1], pos=[170, -210], size=[320, 124]),
                 [image("art/ui/tab_off.svg", hits=True), {"type": "Button"}], [key_text("Text", "leaderboard.local", [0, 6], [300, 80], 48, overflow="Shrink")])]
    own = node("Own", rect(anchor=[0.5, 0], pos=[0, 290], size=[800, 124]), [image("art/ui/rank_row.svg")], [
        text("Rank", "-", [-336, 4], [70, 60], 40),
        node("Flag", rect(pos=[-236, 4], size=[88, 66]), [image(enabled=False)]),
        key_text("Name", "leaderboard.me", [40, 4], [440, 60], 40, color=PAPER_TEXT, outline=None, align="Left",
                 overflow="Ellipsis"),
        text("Level", "-", [290, 4], [180, 60], 40, color=PAPER_TEXT, outline=None, align="Right")])
    pages = [node("Left", rect(anchor=[0.5, 0], pos=[-200, 140], size=[120, 120]),
                  [image("art/ui/button_round.svg", hits=True), {"type": "Button"}], [text("Text", "<", [0, 4], [100, 90], 60, bold=True)]),
             node("Right", rect(anchor=[0.5, 0], pos=[200, 140], size=[120, 120]),
                  [image("art/ui/button_round.svg", hits=True), {"type": "Button"}], [text("Text", ">", [0, 4], [100, 90], 60, bold=True)]),
             node("Loading", rect(pos=[0, 0], size=[160, 160]), [image("art/ui/fetch.svg")], active=False),
             # Over the rows' place: a page that could not be had, or nobody ranked yet.
             node("Message", rect(pos=[0, 120], size=[800, 80]),
                  [label("", 40, color=PAPER_TEXT, outline=None)], active=False)]
    return panel_doc("Leaderboard", None, SIZES["Leaderboard"], tabs + rows + [own] + pages, title_key="leaderboard.title",
                     component={
        "type": "Leaderboard", "selected": "art/ui/tab_on.svg", "unSelected": "art/ui/tab_off.svg",
        "tabWorld": "Window/Content/TabWorld", "tabLocal": "Window/Content/TabLocal", "username": "Window/Content/Own/Name",
        "rank": "Window/Content/Own/Rank", "ownLevel": "Window/Content/Own/Level",
        "ownFlag": "Window/Content/Own/Flag", "presets": ["Window/Content/Row%d" % (n + 1) for n in range(6)],
        "left": "Window/Content/Left", "right": "Window/Content/Right", "loading": "Window/Content/Loading",
        "message": "Window/Content/Message"})


def anchored(e):
    e["rect"]["anchor"] = [0.5, 1]
    return e


def glow(name, pos, size):
    """The highlight behind a text field, shown while it is focused: the field's own shape in gold,
    a little larger, so that it rings the field."""
    return node(name, rect(anchor=[0.5, 1], pos=pos, size=[size[0] + 20, size[1] + 16]),
                [image("art/ui/text_field.svg", color="#ffb020ff")], active=False)


def field(name, pos, size, placeholder_key, limit, next_field=None):
    at = "Window/Content/" + name
    comp = {"type": "TextInput", "placeholder": at + "/Placeholder", "textLabel": at + "/Text",
            "highlight": "Window/Content/%sGlow" % name, "characterLimit": limit}
    if next_field:
        comp["next"] = "Window/Content/" + next_field
    return [glow(name + "Glow", pos, size),
            node(name, rect(anchor=[0.5, 1], pos=pos, size=size), [image("art/ui/text_field.svg", hits=True), comp], [
                node("Placeholder", rect(pos=[14, 4], size=[size[0] - 60, 90]),  # just after the caret
                     [key_label(placeholder_key, 40, color="#a89888", outline=None, align="Left")]),
                node("Text", rect(pos=[0, 0], size=[size[0] - 60, 100]),
                     [label("", 46, color=PAPER_TEXT, outline=None, align="Left")]),
            ])]


def set_info():
    template = node("Template", rect(size=[720, 96]), [image(color="#fff3d6ff", hits=True)], [
        node("Flag", rect(anchor=[0, 0.5], pos=[70, 0], size=[88, 66]), [image()]),
        node("Label", rect(pos=[60, 0], size=[560, 80]), [label("", 38, color=PAPER_TEXT, outline=None, align="Left")]),
    ], active=False)
    country = node("Country", rect(anchor=[0.5, 1], pos=[0, -640], size=[720, 124]),
                   [image("art/ui/text_field.svg", hits=True),
                    {"type": "Dropdown", "captionText": "Window/Content/Country/Label", "captionImage": "Window/Content/Country/Flag",
                     "itemTemplate": "Window/Content/Country/Template", "listHeight": 480,
                     "options": [{"key": "set_info.choose_country"}]}], [
        node("Flag", rect(anchor=[0, 0.5], pos=[80, 4], size=[88, 66]), [image()]),
        node("Label", rect(pos=[60, 4], size=[560, 90]),
             [key_label("set_info.choose_country", 40, color=PAPER_TEXT, outline=None, align="Left")]),
        node("Arrow", rect(anchor=[1, 0.5], pos=[-50, 4], size=[50, 50]), [label("▼", 40, color=PAPER_TEXT, outline=None)]),
        template,
    ])
    body = [anchored(key_text("NameTitle", "set_info.name_title", [-180, -200], [360, 70], 44, color=PAPER_TEXT,
                              outline=None, bold=True, align="Left"))]
    body += field("Username", [0, -290], [720, 124], "set_info.name_placeholder", 20)
    body.append(anchored(key_text("CountryTitle", "set_info.country_title", [-180, -410], [360, 70], 44,
                                  color=PAPER_TEXT, outline=None, bold=True, align="Left")))
    body += field("Search", [0, -510], [720, 110], "set_info.search_placeholder", 20)
    body += [
        country,
        # Where the list would open: a search that finds nothing says so.
        node("NoMatch", rect(anchor=[0.5, 1], pos=[0, -760], size=[720, 70]),
             [key_label("set_info.no_match", 38, color=PAPER_TEXT, outline=None)], active=False),
        node("Warning", rect(anchor=[0.5, 0], pos=[0, 330], size=[720, 70]),
             [label("", 40, color="#e5483c", outline="#ffffffff")], active=False),
        node("Save", rect(anchor=[0.5, 0], pos=[0, 160], size=[420, 150]),
             [image("art/ui/button_green.svg", hits=True), {"type": "Button"}],
             [key_text("Text", "set_info.save", [0, 8], [360, 100], 60, bold=True)]),
    ]
    return panel_doc("SetInfo", None, SIZES["SetInfo"], body, title_key="set_info.title", component={
        "type": "SetInfo", "username": "Window/Content/Username", "country": "Window/Content/Country", "save": "Window/Content/Save",
        "search": "Window/Content/Search", "noMatch": "Window/Content/NoMatch",
        "warning": "Window/Content/Warning", "flagTable": "data/country_flags.json"})


PANELS = {"daily_reward": daily_reward, "daily_quest": daily_quest, "achievement": achievement,
          "library": library, "leaderboard": leaderboard, "set_info": set_info}


def main(argv=None):
    out = os.path.join(asset_out.out_dir(__doc__, argv), "screens", "parts")
    os.makedirs(out, exist_ok=True)
    for name, fn in PANELS.items():
        doc = fn()
        doc = {"comment": "Made by scripts/gen_panels.py; edit the script and rerun it.", **doc}
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print("wrote %d panel designs under %s" % (len(PANELS), out))


if __name__ == "__main__":
    main()
