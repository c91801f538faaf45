"""Where things stand on the home screen's castle maps, shared by the art and the screen design.

Coordinates are those of the 1080x1920 mock-up, x from the left, y from the top.
"""

# The centre of each building's 300x300 picture, building positions 1 to 7 (house, tower,
# gate, church, windmill, market, keep). A building's feet are 100 px below its centre. They
# keep clear of the round side buttons (centred 105 px from either edge, 150 wide), so every
# building can be tapped.
PLOTS = [(310, 1040), (770, 700), (540, 1210), (310, 700), (770, 1040), (540, 880), (540, 520)]
BUILDING_SIZE = 300
# Where the hero stands (his feet), in front of the gate.
HERO_FEET = (540, 1630)
# The castles in profile order, with the string table's key of the name their maps show.
CASTLES = [(castle, "map." + castle) for castle in ("earth", "desert", "iceland", "inferno", "jade", "olympus")]
