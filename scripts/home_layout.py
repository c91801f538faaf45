"""Where things stand on the home screen's castle maps, shared by the art and the screen design.

Coordinates are those of the 1080x1920 mock-up, x from the left, y from the top.
"""

# The centre of each building's 300x300 picture, building positions 1 to 7 (house, tower,
# gate, church, windmill, market, keep). A building's feet are 100 px below its centre.
PLOTS = [(250, 960), (800, 760), (540, 1200), (265, 660), (830, 1080), (540, 900), (540, 500)]
BUILDING_SIZE = 300
# Where the hero stands (his feet), in front of the gate.
HERO_FEET = (540, 1630)
# The castles in profile order, with the string table's key of the name their maps show.
CASTLES = [(castle, "map." + castle) for castle in ("earth", "desert", "iceland", "inferno", "jade", "olympus")]
