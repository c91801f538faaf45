"""The drawing of scripts/gen_art.py, one module a subject; gen_art.py names every picture and
writes it under assets/art/.

  svg           writing SVG: numbers, elements, groups, gradients, polygon points, documents
  shapes        shapes drawn in the game's look (shadow, base, outline), strokes, eyes,
                sparkles, drop shadows
  monsters      occupants/monster*.svg: the monsters, recoloured and geared up as they return
  fighters      occupants/dunpai, huwan, bear, kappa: the named fighters
  props         occupants/ pick-ups and props: weapons, food, keys, locks, chests, gold, the
                training post, traps, the caged panda
  towers        towers/: floor frames, tower bases, roofs
  backgrounds   backgrounds/bg*.svg: the level screen's backdrops
  interface     ui/: buttons, panels, banner, coins, goal badges, icons, toggles, the tutorial's
                hand and arrow, particles, plain fills
  castles       castles/: the world map's buildings
  home          the home screen: backgrounds/map_*.svg, the top bar, side buttons and their
                icons, the build window's pieces, skin cards, docks
  level_screen  the level screen's number badge, hint bar and progress bar (ui/)
  panels        the daily panels' pictures (ui/) and flags/

The colours every picture shares (the ink, the outline width, shade and light) are in
scripts/palette.py; the home screen's building places in scripts/home_layout.py.
"""
