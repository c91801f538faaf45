"""Level screen pieces: the badge behind the hero's number, the tutorial's hint bar
and the boot screen's progress bar, drawn at the sizes they are shown at so
their rounded ends stay round."""

from palette import INK, SW, light
from art.svg import Defs, doc, el
from art.interface import pill_button


def number_badge(w=220, h=84):
    """A dark rounded plate that keeps the hero's number readable over sky, walls and snow."""
    r = h / 2 - 4
    out = [el("rect", x=4, y=9, width=w - 8, height=h - 12, rx=r, fill=INK, opacity=0.3),
           el("rect", x=4, y=4, width=w - 8, height=h - 12, rx=r, fill="#4a3426", stroke=INK, stroke_width=5,
              opacity=0.82),
           el("rect", x=r, y=11, width=w - 2 * r, height=9, rx=4.5, fill="#ffffff", opacity=0.16)]
    return doc(w, h, out)


def hint_bar(w=900, h=110):
    """A parchment strip with an ink rim, for the tutorial's hint."""
    r = h / 2 - 6
    out = [el("rect", x=6, y=14, width=w - 12, height=h - 18, rx=r, fill=INK, opacity=0.25),
           el("rect", x=6, y=6, width=w - 12, height=h - 18, rx=r, fill="#fff3d6", stroke=INK, stroke_width=SW),
           el("rect", x=r, y=16, width=w - 2 * r, height=10, rx=5, fill="#ffffff", opacity=0.7),
           el("rect", x=r, y=h - 34, width=w - 2 * r, height=8, rx=4, fill="#e8c890", opacity=0.6)]
    return doc(w, h, out)


def progress_bar(fill, w=800, h=60):
    """The boot screen's loading bar: a dark rounded trough and its green filling."""
    d = Defs()
    r = (h - 8) / 2
    if fill:
        col = "#6ad04a"
        out = [el("rect", x=6, y=6, width=w - 12, height=h - 12, rx=r - 2,
                  fill=d.linear([(0, light(col, 0.25)), (100, col)])),
               el("rect", x=r, y=12, width=w - 2 * r, height=10, rx=5, fill="#ffffff", opacity=0.45)]
    else:
        out = [el("rect", x=4, y=8, width=w - 8, height=h - 8, rx=r, fill=INK, opacity=0.25),
               el("rect", x=4, y=4, width=w - 8, height=h - 8, rx=r, fill="#5a4236", stroke=INK, stroke_width=SW)]
    return doc(w, h, out, d)


def level_art():
    ui = {"number_badge": number_badge(), "hint_bar": hint_bar(), "progress_frame": progress_bar(False),
          "progress_fill": progress_bar(True), "button_ad_close": pill_button("#8a8f9c", 260, 120)}
    return {"ui/%s.svg" % name: text for name, text in ui.items()}
