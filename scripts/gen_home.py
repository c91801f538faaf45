#!/usr/bin/env python3
"""Writes the home screen's design (assets/screens/home.json) and the parts it shares with the
level screen (assets/screens/parts/*.json).

Run from anywhere: python3 scripts/gen_home.py [--out DIR]

The design is data the engine loads; this script only saves typing the six maps, seven build
rows and ten skin cards by hand and keeps the building places in step with the map art
(scripts/home_layout.py). Edit here and rerun rather than editing the JSON.

Layout, on the 1080x1920 mock-up: the current castle map fills the screen (a world canvas
behind everything, with the hero standing before the gate); over it the top bar with the coin
balance and the settings button, a column of round buttons on each side (the skin shop, and
the sign-in, quests, achievements, library, leaderboard and name buttons), the maps and build
buttons, and the start button. Panels open over a dimmed backdrop (parts/panel.json); the
daily panels' own designs come from scripts/gen_panels.py, which this script runs too.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402
import gen_panels  # noqa: E402
from design_doc import image  # noqa: E402
from home_layout import BUILDING_SIZE, CASTLES, HERO_FEET, PLOTS  # noqa: E402

W, H = 1080, 1920
INK = "#3b2a20ff"


def centred(x, y):
    """A mock-up point (y down) as a position from the centre of a full-screen parent."""
    return [x - W / 2, H / 2 - y]


def rect(pos=None, size=None, anchor=None, pivot=None, **extra):
    r = dict(extra)  # "stretch" first: a size after it is added to the stretch
    if anchor is not None:
        r["anchor"] = anchor
    if pivot is not None:
        r["pivot"] = pivot
    if pos is not None:
        r["pos"] = pos
    if size is not None:
        r["size"] = size
    return r


def label(text, size=44, color="#ffffff", outline=INK, bold=True, **extra):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color}
    if outline:
        c["outline"] = outline
    if bold:
        c["bold"] = True
    c.update(extra)
    return c


def key_label(key, size=44, color="#ffffff", outline=INK, bold=True, args=None, **extra):
    """A label whose text is the string table's `key` (assets/texts/strings.json), with `args`
    for its placeholders."""
    c = label("", size, color, outline, bold, **extra)
    del c["text"]
    c["key"] = key
    if args:
        c["args"] = [str(a) for a in args]
    return c


def node(name, r=None, components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if r:
        n["rect"] = r
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


CLICK = call("UI", "Home", "PlaySfx")


def noti(pos, size=64, name="Noti", active=False):
    return node(name, rect(pos=pos, size=[size, size]), [image("art/ui/noti.svg")], active=active)


# ---------------------------------------------------------------------------
# Parts shared by the screens


def panel_part():
    """The frame of every panel: a dimmed backdrop that closes on a tap, the window with its
    title ribbon and close button, and the pop-in. Instances put their content under
    Window/Content (it draws under the ribbon and the close button) and size the window."""
    return node("Panel", rect(stretch=True), [{"type": "PanelFrame", "window": "Window"}], [
        # Larger than the screen: the press squash of its button must not bare the edges.
        node("Dim", rect(stretch=True, size=[400, 400]),
             [image(color="#1e120acc", hits=True), button(call("", "PanelFrame", "TapClose"))]),
        node("Window", rect(size=[900, 1100]), [image("art/ui/panel.svg", hits=True)], [
            node("Content", rect(stretch=True)),
            node("Header", rect(anchor=[0.5, 1], pos=[0, 0], size=[700, 158]), [image("art/ui/banner.svg")], [
                # One line that shrinks to the ribbon: titles are longer in some languages.
                node("Title", rect(pos=[0, 20], size=[460, 90]),
                     [label("", 58, "#fff8e6", "#5a3310ff", overflow="Shrink")]),
            ]),
            node("Close", rect(anchor=[1, 1], pos=[-36, -40], size=[116, 120]),
                 [image("art/ui/button_close.svg", hits=True), button(call("", "PanelFrame", "TapClose"))]),
        ]),
    ], active=False)


def panel_instance(name, title, size, picture, content, centre_y=1000, extra=None):
    inst = {"template": "screens/parts/panel.json", "name": name,
            "rect": {"stretch": True},
            "overrides": {
                "Window": {"rect": rect(pos=[0, H / 2 - centre_y], size=size),
                           "components": {"Image": {"picture": picture}}},
                # A title is a text as it is, or {"key": ...} of the string table.
                "Window/Header/Title": {"components": {"Label": title if isinstance(title, dict) else {"text": title}}},
                "Window/Content": {"children": content},
            }}
    if extra:
        inst.update(extra)
    return inst


def settings_part():
    """The settings panel of the home and level screens: vibration, music and sound effects."""
    rows = []
    for i, (name, icon, key) in enumerate((("Vibrate", "vibrate", "settings.vibrate"), ("Music", "music", "settings.music"),
                                           ("SoundFx", "sound", "settings.sound_effects"))):
        rows.append(node(name, rect(pos=[0, 150 - i * 175], size=[680, 150]),
                         [image("art/ui/row_settings.svg", hits=True), {"type": "Button"}], [
            node("Icon", rect(anchor=[0, 0.5], pos=[90, 4], size=[100, 100]), [image("art/ui/icon_%s.svg" % icon)]),
            node("Text", rect(anchor=[0, 0.5], pos=[250, 4], size=[200, 80]),
                 [key_label(key, 52, "#5a3310", None, hAlign="Left", overflow="Shrink")]),
            node("On", rect(anchor=[1, 0.5], pos=[-130, 4], size=[180, 94]), [image("art/ui/toggle_on.svg")]),
            node("Off", rect(anchor=[1, 0.5], pos=[-130, 4], size=[180, 94]), [image("art/ui/toggle_off.svg")],
                 active=False),
            # Slides to the lit end of the track (Setting places it).
            node("Knob", rect(anchor=[1, 0.5], pos=[-89, 4], size=[72, 76]), [image("art/ui/toggle_knob.svg")]),
        ]))
    at = "Window/Content/Rows/"
    return panel_instance("Settings", {"key": "settings.title"}, [800, 820], "art/ui/panel_settings.svg",
                          [node("Rows", rect(pos=[0, -10], size=[680, 520]), None, rows)], centre_y=H / 2,
                          extra={"components": [{"type": "Setting", "vibrateGO": at + "Vibrate",
                                                 "musicGO": at + "Music", "soundFxGO": at + "SoundFx",
                                                 "v": at + "Vibrate", "m": at + "Music", "s": at + "SoundFx"}]})


def settings_with_language():
    """The home screen's settings panel: the shared one with a fourth row, the language. It
    is here only: a new language builds the screen again, which the level screen must not."""
    at = "UI/Settings/Window/Content/Rows/Language"  # a reference of the home screen's own
    row = node("Language", rect(pos=[0, 150 - 3 * 175], size=[680, 150]),
               [image("art/ui/row_settings.svg", hits=True), {"type": "Button"}], [
        node("Icon", rect(anchor=[0, 0.5], pos=[90, 4], size=[100, 100]), [image("art/ui/icon_language.svg")]),
        node("Text", rect(anchor=[0, 0.5], pos=[250, 4], size=[200, 80]),
             [key_label("settings.language", 52, "#5a3310", None, hAlign="Left", overflow="Shrink")]),
        node("Value", rect(anchor=[1, 0.5], pos=[-130, 4], size=[220, 94]), [image("art/ui/pill_dark.svg")], [
            node("Text", rect(stretch=True, size=[-24, 0]),
                 [label("", 40, "#ffffff", INK, overflow="Shrink")]),
        ]),
    ])
    # The row first, then the references to it.
    return {"template": "screens/parts/settings_panel.json",
            "overrides": {"Window": {"rect": {"pos": [0, 0], "size": [800, 1000]}},
                          "Window/Content/Rows": {"rect": {"pos": [0, 80]}, "children": [row]}},
            "components": {"Setting": {"language": at, "languageText": at + "/Value/Text"}}}


def side_button_part():
    """A round button of the home screen's side columns: base, icon, caption, notice mark."""
    return node("SideButton", rect(size=[150, 150]), [image("art/ui/round_gold.svg", hits=True), button()], [
        node("Icon", rect(pos=[0, 6], size=[104, 104]), [image("art/ui/icon_skin.svg")]),
        node("Caption", rect(anchor=[0.5, 0], pos=[0, -14], size=[200, 56]), [label("", 38, "#ffffff", INK, overflow="Shrink")]),
        noti([52, 52]),
    ])


def side_button(name, pos, icon, caption, base="gold", calls=(), active=True, size=150):
    b = {"template": "screens/parts/side_button.json", "name": name,
         "rect": rect(pos=pos, size=[size, size]),
         "components": {"Image": {"picture": "art/ui/round_%s.svg" % base},
                        "Button": {"onClick": [CLICK] + list(calls)}},
         "overrides": {"Icon": {"components": {"Image": {"picture": "art/ui/icon_%s.svg" % icon}}},
                       "Caption": {"components": {"Label": {"key": caption}}}}}
    if not active:
        b["active"] = False
    return b


def build_row_part():
    """One row of the build window: the upgrade preview and the progress with five stars on the
    left; the price and the disabled, upgrade or build button on the right; the done seal."""
    stars = [node("StarDeactive", rect(size=[220, 44]), [image("art/ui/star_strip.svg")])]
    for s in range(5):
        stars.append(node("Star%d" % (s + 1), rect(pos=[-84 + s * 42, 0], size=[40, 40]),
                          [image("art/ui/star_off.svg")]))
    pill = [160, 84]
    return node("Row", rect(size=[920, 180]), [image("art/ui/row.svg")], [
        # Over the row of the building tapped on the map (WorldMap shows it).
        node("Highlight", rect(stretch=True), [image("art/ui/row_glow.svg")], active=False),
        node("Left", rect(anchor=[0, 0.5], pivot=[0, 0.5], pos=[0, 0], size=[640, 180]), None, [
            node("Upgrade", rect(anchor=[0, 0.5], pivot=[0, 0.5], pos=[14, 0], size=[350, 170]), None, [
                node("From", rect(anchor=[0, 0.5], pos=[80, 2], size=[150, 150]), [image(preserveAspect=True)],
                     [sails(150, turning=False)]),
                node("Arrow", rect(pos=[5, 0], size=[54, 48]), [image("art/ui/arrow_small.svg")]),
                node("To", rect(anchor=[1, 0.5], pos=[-85, 2], size=[150, 150]), [image(preserveAspect=True)],
                     [sails(150, turning=False)]),
            ]),
            node("Name", rect(anchor=[0, 0.5], pos=[510, 52], size=[250, 56]),
                 [label("", 40, "#5a3310", None)]),
            node("ProgressBar", rect(anchor=[0, 0.5], pos=[510, -46], size=[250, 42]), [image("art/ui/bar_frame.svg")], [
                node("Progress", rect(stretch=True, size=[-12, -10]),
                     [image("art/ui/bar_fill.svg", filled=True, fillMethod="Horizontal", fillAmount=0)]),
                node("Horizontal", rect(pos=[0, 48], size=[220, 44]), None, stars),
            ]),
        ]),
        node("Right", rect(anchor=[1, 0.5], pivot=[1, 0.5], pos=[-16, 0], size=[250, 170]), None, [
            # The coin and the price side by side, a gap between them.
            node("CostIcon", rect(pos=[-74, 44], size=[52, 52]), [image("art/ui/coin.svg")]),
            node("Cost", rect(pos=[28, 44], size=[130, 60]), [label("1000", 44, "#ffe680", INK, hAlign="Left")]),
            node("DisableButton", rect(pos=[0, -34], size=pill), [image("art/ui/button_grey.svg", hits=True)], [
                node("Icon", rect(pos=[0, 6], size=[60, 60]), [image("art/ui/icon_lock.svg")]),
            ]),
            node("BuildButton", rect(pos=[0, -34], size=pill), [image("art/ui/button_green.svg", hits=True),
                                                                {"type": "Button"}], [
                node("Text", rect(pos=[0, 6], size=[140, 60]), [key_label("build.build", 40, "#ffffff", "#1f5a10ff", overflow="Shrink")]),
            ]),
            node("UpgradeButton", rect(pos=[0, -34], size=pill), [image("art/ui/button_orange.svg", hits=True),
                                                                  {"type": "Button"}], [
                node("Text", rect(pos=[0, 6], size=[140, 60]), [key_label("build.upgrade", 40, "#ffffff", "#7a3a00ff", overflow="Shrink")]),
            ]),
        ]),
        node("DoneIcon", rect(anchor=[1, 0.5], pos=[-140, 0], size=[130, 130]), [image("art/ui/done.svg")],
             active=False),
    ])


def skin_card_part():
    """A skin shop card: the preview on its dock with the worn marks on the left, the ways to
    get the skin on the right."""
    pill = [230, 96]
    right = [-130, -20]
    return node("Card", rect(size=[460, 270]), [image("art/ui/card.svg")], [
        node("DockDeactive", rect(anchor=[0, 0], pos=[130, 50], size=[220, 80]), [image("art/ui/dock_off.svg")], [
            node("DockActive", rect(stretch=True), [image("art/ui/dock_on.svg")], active=False),
        ]),
        node("Hero", rect(anchor=[0, 0], pivot=[0.5, 0], pos=[130, 36], size=[190, 220]),
             [image(color="#ffffff00", hits=True), button()], [
            node("Preview", rect(stretch=True), [{"type": "SkeletonGraphic", "skeletonData": "skeletons/hero.json",
                                                  "initialSkinName": "captain1", "startingAnimation": "idle",
                                                  "startingLoop": True}]),
        ]),
        node("Used", rect(anchor=[1, 1], pos=[-96, -42], size=[170, 66]), [image("art/ui/used.svg")], [
            node("Text", rect(pos=[-8, 4], size=[140, 50]), [key_label("skins.worn", 34, "#ffffff", "#1f5a10ff", overflow="Shrink")]),
        ], active=False),
        node("BuyButton", rect(anchor=[1, 0.5], pos=right, size=pill), [image("art/ui/button_green.svg", hits=True)], [
            node("Price", rect(pos=[44, 6], size=[140, 60]), [label("0", 42, "#ffffff", "#1f5a10ff", hAlign="Left")]),
            node("Coin", rect(pos=[-64, 6], size=[54, 54]), [image("art/ui/coin.svg")]),
        ], active=False),
        node("BuyDisableButton", rect(anchor=[1, 0.5], pos=right, size=pill),
             [image("art/ui/button_grey.svg", hits=True)], [
            node("Price", rect(pos=[44, 6], size=[140, 60]), [label("0", 42, "#ffffff", "#5a5048ff", hAlign="Left")]),
            node("Coin", rect(pos=[-64, 6], size=[54, 54]), [image("art/ui/coin.svg", color="#d8d0c8")]),
        ], active=False),
        node("AchievementButton", rect(anchor=[1, 0.5], pos=right, size=pill),
             [image("art/ui/button_purple.svg", hits=True)], [
            node("Text", rect(pos=[0, 6], size=[210, 60]), [key_label("skins.from_achievements", 38, "#ffffff", "#4a2a6aff", overflow="Shrink")]),
        ], active=False),
        # An owned skin not worn: a tap on the hero wears it (SkinSelect shows it).
        node("WearHint", rect(anchor=[1, 0.5], pos=right, size=pill),
             [key_label("skins.wear_hint", 30, "#5a3310", None, overflow="Shrink")], active=False),
        node("AdsButton", rect(anchor=[1, 0.5], pos=right, size=pill), [image("art/ui/button_blue.svg", hits=True)], [
            node("Text", rect(pos=[24, 6], size=[170, 60]), [key_label("skins.watch_ad", 36, "#ffffff", "#1a4a7aff", overflow="Shrink")]),
            node("Video", rect(pos=[-80, 6], size=[56, 56]), [image("art/ui/icon_video.svg")]),
            node("Fetch", rect(pos=[-80, 6], size=[60, 60]), [image("art/ui/fetch.svg")], active=False),
        ], active=False),
    ])


# ---------------------------------------------------------------------------
# The home screen


# The skies with clouds in them; each drifts to and fro at its own pace.
CLOUDY = ("earth", "jade", "olympus", "desert")
CLOUDS = [((180, 200), 0.9, 110, 16.0), ((700, 370), 0.6, -90, 12.0)]
# The windmill (building 5) turns its sails about their hub, a point of its 300x300 picture.
WINDMILL, HUB = 5, (145, 100)


def sails(size, turning=True):
    """A windmill's sails over its building picture (`size` square), pivoting on the hub.
    WorldMap gives them the sails of the building's level, or hides them for other buildings."""
    hub = [HUB[0] / BUILDING_SIZE, 1 - HUB[1] / BUILDING_SIZE]
    comps = [image()]
    if turning:
        comps.append({"type": "Motion", "kind": "Spin", "amount": -1, "seconds": 9})
    return node("Sails", rect(anchor=hub, pivot=hub, pos=[0, 0], size=[size, size]), comps, active=False)


def open_at(n):
    """A tap on building place n (1 to 7) opens the build window at that building."""
    return button(CLICK, call("Map", "WorldMap", "OpenAt", str(n - 1)))


def castle_map(k, castle, name):
    children = [node("Background", rect(stretch=True), [image("art/backgrounds/map_%s.svg" % castle)])]
    if castle in CLOUDY:
        for c, ((x, y), scale, drift, seconds) in enumerate(CLOUDS, 1):
            children.append(node("Cloud%d" % c, rect(pos=centred(x, y), size=[300 * scale, 150 * scale]),
                                 [image("art/ui/cloud.svg"),
                                  {"type": "Motion", "kind": "Drift", "amount": drift, "seconds": seconds}]))
    pennants = [node("Pennant%d" % p, rect(pivot=[1 / 3, 0], pos=[x, 10], size=[60, 100]),
                     [image("art/ui/pennant.svg"),
                      {"type": "Motion", "kind": "Sway", "amount": 7, "seconds": 2.6, "delay": 0.7 * (p - 1)}])
                for p, x in ((1, -250), (2, 270))]
    children.append(node("Name", rect(pos=centred(540, 240), size=[560, 126]), [image("art/ui/banner.svg")],
                         pennants + [node("Text", rect(pos=[0, 14], size=[360, 80]),
                                          [key_label(name, 52, "#fff8e6", "#5a3310ff", overflow="Shrink")])]))
    # An empty plot shows the plan of what its first build puts there; it goes once built.
    for n, (x, y) in enumerate(PLOTS, 1):
        children.append(node("Plot%d" % n, rect(pos=centred(x, y), size=[BUILDING_SIZE, BUILDING_SIZE]),
                             [image("art/castles/%s-%d0.svg" % (castle, n), hits=True), open_at(n)]))
    order = sorted(range(len(PLOTS)), key=lambda i: PLOTS[i][1])  # farther first
    for i in order:
        x, y = PLOTS[i]
        parts = [sails(BUILDING_SIZE)] if i + 1 == WINDMILL else None
        children.append(node("Castle%d" % (i + 1), rect(pos=centred(x, y), size=[BUILDING_SIZE, BUILDING_SIZE]),
                             [image("art/castles/%s-%d1.svg" % (castle, i + 1), hits=True), open_at(i + 1)],
                             parts, active=False))
    children.append(node("Hammer", rect(pivot=[0.5, 0.1], pos=centred(930, 1470), size=[170, 170]),
                         [image("art/ui/hammer.svg")], active=False))
    # Its particles are sized for the scale of 50 the build gives it.
    children.append(node("Smoke", rect(size=[2, 2]), [{
        "type": "ParticleSystem", "enabled": False, "picture": "art/ui/smoke.svg", "burst": 16, "rate": 0,
        "duration": 0.3, "loop": False, "playOnAwake": False, "lifetime": [0.7, 1.3], "speed": [0.6, 2.4],
        "direction": 90, "spread": 200, "gravity": [0, 0.8], "startColor": "#ffffffee", "endColor": "#ffffff00",
        "size": [2.6, 5.2], "spin": 40, "maxParticles": 40}], active=False))
    return node("Map%d" % (k + 1), rect(stretch=True), None, children, active=(k == 0))


def home_screen():
    maps = [castle_map(k, c, n) for k, (c, n) in enumerate(CASTLES)]
    hero = node("Hero", rect(pivot=[0.5, 0], pos=centred(*HERO_FEET), size=[230, 300]),
                [{"type": "HeroRenderer"},
                 {"type": "SkeletonGraphic", "skeletonData": "skeletons/hero.json", "startingAnimation": "idle",
                  "startingLoop": True}])
    castle_noti = node("CastleNoti", rect(size=[84, 84]),
                       [image("art/ui/noti.svg", hits=True), button(CLICK, call("Map", "WorldMap", "OpenAtMark"))],
                       active=False)
    world_map = {"type": "WorldMap",
                 "maps": ["Map/Map%d" % (k + 1) for k in range(len(CASTLES))],
                 "curMap": 0, "active": "art/ui/star.svg", "deactive": "art/ui/star_off.svg",
                 "castles": ["UI/BuildWindow/Window/Content/Rows/Row%d" % (r + 1) for r in range(7)],
                 "buildWindow": "UI/BuildWindow", "castleNoti": "Map/CastleNoti",
                 "buildNoti": "UI/BuildButton/Noti", "mapNoti": "UI/MapButton/Noti",
                 "visitBtns": ["UI/MapsWindow/Window/Content/Maps/Visit%d" % (k + 1) for k in range(len(CASTLES))]}
    # 50 canvas units to a world unit: the hammer and smoke of a build come 2 units (100 px)
    # above the building, over its roof.
    map_root = node("Map", rect(size=[W, H], scale=0.02), [{"type": "Canvas", "mode": "World"}, world_map],
                    maps + [castle_noti, hero])

    left, right = 105, W - 105
    ys = [330, 540, 750, 960]
    columns = [
        side_button("SkinButton", centred(left, ys[0]), "skin", "home.skins", "purple",
                    [call("UI/SkinShop", "PanelFrame", "Open")]),
        side_button("SignInButton", centred(left, ys[1]), "signin", "home.sign_in", "red",
                    [call("UI/DailyReward", "PanelFrame", "Open")]),
        side_button("QuestButton", centred(left, ys[2]), "quest", "home.quests", "orange",
                    [call("UI/DailyQuest", "PanelFrame", "Open")]),
        side_button("AchievementButton", centred(left, ys[3]), "achievement", "home.achievements", "gold",
                    [call("UI/Achievement", "PanelFrame", "Open")]),
        side_button("LibraryButton", centred(right, ys[0]), "library", "home.library", "blue",
                    [call("UI/Library", "PanelFrame", "Open")]),
        # The leaderboard asks for a name first; the name button changes it later.
        side_button("LeaderboardButton", centred(right, ys[1]), "leaderboard", "home.leaderboard", "teal",
                    [call("UI/SetInfo", "SetInfo", "OpenPopUp")]),
        side_button("NameButton", centred(right, ys[2]), "name", "home.name", "green",
                    [call("UI/SetInfo", "PanelFrame", "Open")]),
    ]
    bottom = [
        side_button("MapButton", centred(150, 1540), "map", "home.maps", "blue",
                    [call("UI/MapsWindow", "PanelFrame", "Open")], size=170),
        side_button("BuildButton", centred(930, 1540), "build", "home.build", "orange",
                    [call("Map", "WorldMap", "OpenPopUp")], size=170),
        node("StartButton", rect(anchor=[0.5, 0], pos=[0, 150], size=[600, 190]),
             [image("art/ui/button_green.svg", hits=True), button(CLICK, call("UI", "Home", "StartGame")),
              {"type": "Motion", "kind": "Pulse", "amount": 0.045, "seconds": 1.6}], [
            node("LevelText", rect(pos=[0, 8], size=[520, 130]), [key_label("home.start", 76, "#ffffff", "#1f5a10ff", args=[1])]),
        ]),
    ]
    top = [
        node("TopBar", rect(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, 0], size=[W, 240]), [image("art/ui/topbar.svg")]),
        node("SettingsButton", rect(anchor=[1, 1], pos=[-95, -95], size=[130, 130]),
             [image("art/ui/button_round.svg", hits=True), button(CLICK, call("UI/Settings", "PanelFrame", "Open"))], [
            node("Icon", rect(pos=[0, 4], size=[84, 84]), [image("art/ui/icon_settings.svg")]),
        ]),
    ]

    rows = []
    for r in range(7):
        rows.append({"template": "screens/parts/build_row.json", "name": "Row%d" % (r + 1),
                     "rect": rect(pos=[0, 3 * 192 - r * 192], size=[920, 180])})
    build_window = panel_instance("BuildWindow", {"key": "build.title"}, [1000, 1580], "art/ui/panel_build.svg",
                                  [node("Rows", rect(pos=[0, -40], size=[920, 1340]), None, rows)], centre_y=1050)

    visits = []
    for k, (castle, name) in enumerate(CASTLES):
        col, row = k % 3, k // 3
        visits.append(node("Visit%d" % (k + 1), rect(pos=[-300 + col * 300, 170 - row * 330], size=[280, 300]),
                           [image("art/ui/map_card.svg", hits=True),
                            button(CLICK, call("Map", "WorldMap", "SetCurMap", str(k)),
                                   call("UI/MapsWindow", "PanelFrame", "Close"))], [
            node("Icon", rect(pos=[0, 30], size=[220, 220]), [image("art/castles/%s-75.svg" % castle)]),
            node("Name", rect(anchor=[0.5, 0], pos=[0, 46], size=[260, 60]), [key_label(name, 44, "#5a3310", None, overflow="Shrink")]),
            noti([110, 120]),
        ]))
    maps_window = panel_instance("MapsWindow", {"key": "maps.title"}, [960, 1040], "art/ui/panel_maps.svg",
                                 [node("Maps", rect(pos=[0, -40], size=[900, 700]), None, visits)])

    cards = []
    for k in range(len(SKINS)):
        col, row = k % 2, k // 2
        cards.append({"template": "screens/parts/skin_card.json", "name": "Card%d" % (k + 1),
                      "rect": rect(pos=[-240 + col * 480, 2 * 282 - row * 282], size=[460, 270]),
                      "overrides": {"Hero/Preview": {"components": {"SkeletonGraphic": {
                          "skeletonData": SKINS[k]["data"], "initialSkinName": SKINS[k]["skinName"]}}}}})
    skin_shop = panel_instance("SkinShop", {"key": "skins.title"}, [1000, 1640], "art/ui/panel_skins.svg",
                               [node("Cards", rect(pos=[0, -56], size=[940, 1400]), None, cards)],
                               centre_y=1060,
                               extra={"components": [{"type": "SkinSelect", "skinBtn": "UI/SkinButton",
                                                      "presets": ["UI/SkinShop/Window/Content/Cards/Card%d" % (k + 1)
                                                                  for k in range(len(SKINS))]}]})
    settings = settings_with_language()
    # The daily panels (scripts/gen_panels.py), tied to the side buttons that carry their marks.
    daily = [
        {"template": "screens/parts/daily_reward.json",
         "components": {"DailyReward": {"dailyBtn": "UI/SignInButton"}}},
        {"template": "screens/parts/daily_quest.json",
         "components": {"DailyQuest": {"questBtn": "UI/QuestButton"}}},
        {"template": "screens/parts/achievement.json",
         "components": {"Achievement": {"questBtn": "UI/AchievementButton"}}},
        {"template": "screens/parts/library.json"},
        {"template": "screens/parts/leaderboard.json"},
        {"template": "screens/parts/set_info.json", "components": {"SetInfo": {"noti": "UI/NameButton/Noti"}}},
    ]

    # Drawn last, so the balance stays readable over an open panel.
    coins = node("Coins", rect(anchor=[0, 1], pivot=[0, 1], pos=[26, -40], size=[360, 100]),
                 [image("art/ui/pill_dark.svg")], [
        node("Icon", rect(anchor=[0, 0.5], pos=[52, 2], size=[92, 92]), [image("art/ui/coin.svg")]),
        node("Amount", rect(pos=[52, 4], size=[230, 84]),
             [{"type": "CoinDisplay"}, label("0", 52, "#ffe680", INK, hAlign="Left")]),
    ])
    # Coins won anywhere on the screen fly to the balance's coin.
    reward_fx = {"type": "RewardFx", "coinPicture": "art/ui/coin.svg", "sparkPicture": "art/ui/spark.svg",
                 "coinTarget": "UI/Coins/Icon"}
    ui = node("UI", None, [{"type": "Canvas", "mode": "Overlay"}, {"type": "Home"}, reward_fx],
              top + columns + bottom + [build_window, maps_window, skin_shop] + daily + [settings, coins])
    camera = node("Main Camera", {"z": -10}, [{"type": "Camera", "orthographicSize": 19.2, "background": "#8fd3f0"}])
    return {"comment": "The home screen, written by scripts/gen_home.py: the castle maps behind everything, "
                       "the top bar, the side buttons, the start button and the panels.",
            "roots": [camera, map_root, ui]}


def load_skins():
    with open(os.path.join(asset_out.ASSETS, "config.json"), encoding="utf-8") as f:
        return json.load(f)["skins"]


SKINS = load_skins()


def write(screens, rel, document):
    path = os.path.join(screens, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main(argv=None):
    out = asset_out.out_dir(__doc__, argv)
    screens = os.path.join(out, "screens")
    write(screens, "parts/panel.json", panel_part())
    write(screens, "parts/settings_panel.json", settings_part())
    write(screens, "parts/side_button.json", side_button_part())
    write(screens, "parts/build_row.json", build_row_part())
    write(screens, "parts/skin_card.json", skin_card_part())
    gen_panels.main(["--out", out])
    write(screens, "home.json", home_screen())
    print("wrote home.json and its parts under", screens)


if __name__ == "__main__":
    main()
