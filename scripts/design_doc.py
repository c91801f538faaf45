"""Pieces of screen designs shared by the design generators (gen_home.py, gen_panels.py)."""


def image(picture=None, color=None, hits=False, **extra):
    """An Image component: a picture, a colour fill, or both; it takes no hits unless asked."""
    c = {"type": "Image"}
    if picture:
        c["picture"] = picture
    if color:
        c["color"] = color
    if not hits:
        c["raycastTarget"] = False
    c.update(extra)
    return c
