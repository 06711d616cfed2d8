#!/usr/bin/python3
"""Draws every PNG image the program embeds and writes them to resources/images/.

Run with Debian's /usr/bin/python3 (needs python3-pil and fonts-open-sans):

    /usr/bin/python3 tools/generate_images.py [--out DIR]

Each image is drawn at a multiple of its final size and scaled down with a Lanczos
filter, so edges come out smooth. Nothing random or time-dependent goes into a file:
two runs write byte-identical images. Sizes that the program places or scales by are
checked before anything is written.
"""
import argparse
import math
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIR = Path("/usr/share/fonts/truetype/open-sans")
FONT_BOLD = FONT_DIR / "OpenSans-Bold.ttf"

# Palette shared by every image.
INK = (0x1B, 0x1D, 0x29)
PANEL = (0x30, 0x33, 0x3C)
EDGE = (0x3F, 0x41, 0x4B)
ICON_GREY = (0x90, 0x91, 0x97)
TEXT_GREY = (0x80, 0x80, 0x80)
ICON_BRIGHT = (0xF4, 0xF4, 0xF6)
ORANGE = (0xFF, 0xAB, 0x21)
ORANGE_DEEP = (0xFF, 0x97, 0x00)
GREEN = (0x34, 0xC7, 0x6B)
RED = (0xF0, 0x4E, 0x4E)
STATUS_OFF = (0x6E, 0x70, 0x76)

# Supersampling factor used for small images; large backgrounds use less to stay light.
SUPERSAMPLE = 4


def rgba(colour, alpha=255):
    """Returns an RGBA tuple from an RGB or RGBA tuple, overriding the alpha when given RGB."""
    return tuple(colour) if len(colour) == 4 else (*colour, alpha)


def lerp_colour(a, b, t):
    """Linear blend of two RGBA tuples, t in 0..1."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


class Canvas:
    """A supersampled RGBA surface addressed in design units.

    One design unit is `unit` final pixels. A view made with `view` shares the pixels
    and maps its own units through an extra offset and scale, so a glyph drawn for a
    24-unit box can be placed anywhere inside a larger design.
    """

    def __init__(self, width, height, unit=1.0, supersample=SUPERSAMPLE):
        self.size = (width, height)
        self.supersample = supersample
        self.k = unit * supersample
        self.ox, self.oy, self.s = 0.0, 0.0, 1.0
        self.image = Image.new("RGBA", (width * supersample, height * supersample), (0, 0, 0, 0))

    def view(self, ox, oy, scale):
        """Returns a canvas on the same pixels whose origin is (ox, oy) and whose unit is `scale` units."""
        other = object.__new__(Canvas)
        other.__dict__.update(self.__dict__)
        other.ox = self.ox + ox * self.s
        other.oy = self.oy + oy * self.s
        other.s = self.s * scale
        return other

    # Coordinate mapping -------------------------------------------------------------
    def px(self, x, y):
        return ((self.ox + x * self.s) * self.k - 0.5, (self.oy + y * self.s) * self.k - 0.5)

    def length(self, v):
        return v * self.s * self.k

    def box(self, x0, y0, x1, y1):
        a = ((self.ox + x0 * self.s) * self.k, (self.oy + y0 * self.s) * self.k)
        b = ((self.ox + x1 * self.s) * self.k - 1, (self.oy + y1 * self.s) * self.k - 1)
        return [a[0], a[1], b[0], b[1]]

    # Masks ---------------------------------------------------------------------------
    def blank(self):
        mask = Image.new("L", self.image.size, 0)
        return mask, ImageDraw.Draw(mask)

    def rect(self, x0, y0, x1, y1, radius=0.0):
        mask, draw = self.blank()
        if radius > 0:
            draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.length(radius), fill=255)
        else:
            draw.rectangle(self.box(x0, y0, x1, y1), fill=255)
        return mask

    def rect_border(self, x0, y0, x1, y1, radius, width):
        outer = self.rect(x0, y0, x1, y1, radius)
        inner = self.rect(x0 + width, y0 + width, x1 - width, y1 - width, max(radius - width, 0.0))
        return ImageChops.subtract(outer, inner)

    def circle(self, cx, cy, r):
        mask, draw = self.blank()
        draw.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=255)
        return mask

    def ring(self, cx, cy, r, width):
        """A ring whose stroke of `width` is centred on radius r."""
        outer = self.circle(cx, cy, r + width / 2)
        inner = self.circle(cx, cy, r - width / 2)
        return ImageChops.subtract(outer, inner)

    def stroke(self, points, width):
        """A polyline with round caps and joints."""
        mask, draw = self.blank()
        pts = [self.px(x, y) for x, y in points]
        w = self.length(width)
        draw.line(pts, fill=255, width=max(1, round(w)), joint="curve")
        for x, y in points:
            cx, cy = self.px(x, y)
            draw.ellipse([cx - w / 2, cy - w / 2, cx + w / 2, cy + w / 2], fill=255)
        return mask

    def arc(self, cx, cy, r, start, end, width):
        """An arc with round caps; angles in degrees, clockwise from three o'clock."""
        mask, draw = self.blank()
        half = width / 2
        draw.arc(self.box(cx - r - half, cy - r - half, cx + r + half, cy + r + half),
                 start, end, fill=255, width=max(1, round(self.length(width))))
        for angle in (start, end):
            ex = cx + r * math.cos(math.radians(angle))
            ey = cy + r * math.sin(math.radians(angle))
            bx, by = self.px(ex, ey)
            w = self.length(width)
            draw.ellipse([bx - w / 2, by - w / 2, bx + w / 2, by + w / 2], fill=255)
        return mask

    def polygon(self, points):
        mask, draw = self.blank()
        draw.polygon([self.px(x, y) for x, y in points], fill=255)
        return mask

    def text(self, text, font_path, size, cx, cy, tracking=0.0):
        """Text whose inked glyphs are centred on (cx, cy), letters spaced `tracking` units apart."""
        font = ImageFont.truetype(str(font_path), max(1, round(self.length(size))),
                                  layout_engine=ImageFont.Layout.BASIC)
        gap = self.length(tracking)
        advance = sum(font.getlength(ch) for ch in text) + gap * (len(text) - 1)
        ascent, descent = font.getmetrics()
        pad = round(self.length(size))
        tile = Image.new("L", (math.ceil(advance) + 2 * pad, ascent + descent + 2 * pad), 0)
        draw = ImageDraw.Draw(tile)
        x = float(pad)
        for ch in text:
            draw.text((x, pad), ch, font=font, fill=255)
            x += font.getlength(ch) + gap
        bx0, by0, bx1, by1 = tile.getbbox()
        tx, ty = self.px(cx, cy)
        mask, _ = self.blank()
        mask.paste(tile, (round(tx - (bx0 + bx1) / 2), round(ty - (by0 + by1) / 2)))
        return mask

    def text_width(self, text, font_path, size, tracking=0.0):
        """Advance width of `text` in design units."""
        font = ImageFont.truetype(str(font_path), max(1, round(self.length(size))),
                                  layout_engine=ImageFont.Layout.BASIC)
        advance = sum(font.getlength(ch) for ch in text) + self.length(tracking) * (len(text) - 1)
        return advance / (self.s * self.k)

    # Paints ---------------------------------------------------------------------------
    def gradient(self, c0, c1, a, b, vertical=True):
        """An image holding a linear gradient from c0 at unit coordinate a to c1 at b."""
        c0, c1 = rgba(c0), rgba(c1)
        w, h = self.image.size
        n = h if vertical else w
        origin = self.oy if vertical else self.ox
        strip = []
        for i in range(n):
            u = ((i + 0.5) / self.k - origin) / self.s
            t = 0.0 if b == a else min(1.0, max(0.0, (u - a) / (b - a)))
            strip.append(lerp_colour(c0, c1, t))
        line = Image.new("RGBA", (1, n) if vertical else (n, 1))
        line.putdata(strip)
        return line.resize((w, h), Image.NEAREST)

    def radial(self, cx, cy, r, c0, c1):
        """An image holding a radial gradient from c0 at (cx, cy) to c1 at radius r and beyond."""
        c0, c1 = rgba(c0), rgba(c1)
        w, h = self.image.size
        diameter = max(2, round(self.length(2 * r)))
        # Pillow's radial gradient reaches 181 on the inscribed circle; rescale it so the
        # circle is the end of the ramp, and ease the ramp so the glow has no visible rim.
        def ease(v):
            t = min(1.0, v / 181.0)
            return round(255 * t * t * (3 - 2 * t))
        falloff = Image.radial_gradient("L").point(ease).resize((diameter, diameter), Image.BILINEAR)
        field = Image.new("L", (w, h), 255)
        px, py = self.px(cx, cy)
        field.paste(falloff, (round(px - diameter / 2), round(py - diameter / 2)))
        return Image.composite(Image.new("RGBA", (w, h), c1), Image.new("RGBA", (w, h), c0), field)

    def fill(self, mask, paint, opacity=1.0):
        """Composites `paint` (an RGB(A) tuple or a full-size RGBA image) through `mask`."""
        if isinstance(paint, tuple):
            layer = Image.new("RGBA", self.image.size, rgba(paint))
        else:
            layer = paint.copy()
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: round(v * opacity))
        layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def shadow(self, mask, blur, dy, opacity):
        """Soft dark shadow of `mask`, blurred by `blur` units and moved down by `dy` units."""
        moved = ImageChops.offset(mask, 0, round(self.length(dy)))
        soft = moved.filter(ImageFilter.GaussianBlur(self.length(blur)))
        self.fill(soft, (0, 0, 0), opacity)

    def result(self):
        if self.supersample == 1:
            return self.image
        return self.image.resize(self.size, Image.LANCZOS)


def clip(mask, region):
    """Mask limited to a region mask."""
    return ImageChops.multiply(mask, region)


# ----------------------------------------------------------------------------------------
# Glyphs. Each draws into a square design box of the stated size, in the given colour.
# ----------------------------------------------------------------------------------------

def glyph_microphone(c, colour):
    """Studio microphone in a 24-unit box."""
    c.fill(c.rect(8.6, 2.5, 15.4, 14.6, 3.4), colour)
    c.fill(c.arc(12, 10.6, 6.4, 0, 180, 1.8), colour)
    c.fill(c.stroke([(12, 17), (12, 20.4)], 1.8), colour)
    c.fill(c.stroke([(8.4, 21), (15.6, 21)], 1.8), colour)


def glyph_globe(c, colour, width=1.25):
    """Globe with meridian and latitudes in a 16-unit box."""
    r = 6.4
    c.fill(c.ring(8, 8, r, width), colour)
    disc = c.circle(8, 8, r)
    mask, draw = c.blank()
    draw.ellipse(c.box(8 - 2.9 - width / 2, 8 - r - width / 2, 8 + 2.9 + width / 2, 8 + r + width / 2), fill=255)
    draw.ellipse(c.box(8 - 2.9 + width / 2, 8 - r + width / 2, 8 + 2.9 - width / 2, 8 + r - width / 2), fill=0)
    c.fill(clip(mask, disc), colour)
    c.fill(clip(c.stroke([(1.6, 8), (14.4, 8)], width), disc), colour)
    for y in (4.9, 11.1):
        c.fill(clip(c.stroke([(1.6, y), (14.4, y)], width * 0.85), disc), colour)


def glyph_chevron(c, colour, up=False):
    """Chevron in a 20-unit box."""
    if up:
        pts = [(6.2, 11.9), (10, 8.1), (13.8, 11.9)]
    else:
        pts = [(6.2, 8.1), (10, 11.9), (13.8, 8.1)]
    c.fill(c.stroke(pts, 1.6), colour)


def glyph_cross(c, colour, width=1.5, inset=6.0, box=20.0):
    """Diagonal cross in a square box."""
    a, b = inset, box - inset
    c.fill(c.stroke([(a, a), (b, b)], width), colour)
    c.fill(c.stroke([(b, a), (a, b)], width), colour)


def glyph_minimise(c, colour):
    """Minimise bar in a 20-unit box."""
    c.fill(c.stroke([(6, 10.5), (14, 10.5)], 1.5), colour)


def glyph_question(c, colour):
    """Question mark in a ring, 16-unit box."""
    c.fill(c.ring(8, 8, 6.5, 1.2), colour)
    c.fill(c.text("?", FONT_BOLD, 10.5, 8.1, 8.1), colour)


def glyph_reset(c, colour, width=1.35):
    """Counter-clockwise arrow for a factory reset, 14-unit box."""
    cx, cy, r = 7, 7.4, 4.7
    start, end = 205.0, 505.0 - 40.0
    c.fill(c.arc(cx, cy, r, start, end, width), colour)
    # Arrow head at the start of the arc, pointing counter-clockwise.
    a = math.radians(start)
    tip_x, tip_y = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = math.sin(a), -math.cos(a)          # tangent, counter-clockwise
    nx, ny = math.cos(a), math.sin(a)           # outward normal
    head, spread = 2.9, 2.3
    base_x, base_y = tip_x - tx * head * 0.35, tip_y - ty * head * 0.35
    tip = (base_x + tx * head, base_y + ty * head)
    left = (base_x + nx * spread, base_y + ny * spread)
    right = (base_x - nx * spread, base_y - ny * spread)
    c.fill(c.polygon([tip, left, right]), colour)


def glyph_upgrade(c, colour):
    """Upward arrow in a ring, 26-unit box."""
    c.fill(c.ring(13, 13, 10.2, 1.5), colour)
    c.fill(c.stroke([(13, 18), (13, 8.4)], 1.6), colour)
    c.fill(c.stroke([(9.2, 12.0), (13, 8.2), (16.8, 12.0)], 1.6), colour)


def glyph_check(c, colour, width):
    """Check mark in a 24-unit box."""
    c.fill(c.stroke([(7.2, 12.6), (10.6, 16), (16.8, 9)], width), colour)


def glyph_plus(c, colour, width=1.8):
    """Plus sign in a 32-unit box."""
    c.fill(c.stroke([(11, 16), (21, 16)], width), colour)
    c.fill(c.stroke([(16, 11), (16, 21)], width), colour)


def glyph_minus(c, colour, width=1.8):
    """Minus sign in a 32-unit box."""
    c.fill(c.stroke([(11, 16), (21, 16)], width), colour)


# ----------------------------------------------------------------------------------------
# Image designs. Each takes the final pixel size and returns an RGBA image.
# ----------------------------------------------------------------------------------------

def draw_icon(size, box, glyph, *args, **kwargs):
    """A glyph designed for a `box`-unit square, rendered at `size` pixels."""
    c = Canvas(size, size, unit=size / box)
    glyph(c, *args, **kwargs)
    return c.result()


def draw_title_button(size, kind, hover):
    """Minimise or close button of the title bar, 20-unit box."""
    c = Canvas(size, size, unit=size / 20)
    if kind == "close":
        if hover:
            c.fill(c.rect(1, 1, 19, 19, 4.5), (0xE5, 0x48, 0x4D))
        glyph_cross(c, ICON_BRIGHT if hover else ICON_GREY, width=1.5, inset=6.3)
    else:
        if hover:
            c.fill(c.rect(1, 1, 19, 19, 4.5), EDGE)
        glyph_minimise(c, ICON_BRIGHT if hover else ICON_GREY)
    return c.result()


def draw_close_variant(size, disc_colour, cross_colour):
    """Round close badge in a 20-unit box."""
    c = Canvas(size, size, unit=size / 20)
    c.fill(c.circle(10, 10, 9.2), disc_colour)
    glyph_cross(c, cross_colour, width=1.6, inset=6.4)
    return c.result()


def draw_page_close(size, hover):
    """Close cross of the update page, 16-unit box."""
    c = Canvas(size, size, unit=size / 16)
    if hover:
        c.fill(c.circle(8, 8, 7.8), EDGE)
    glyph_cross(c, ICON_BRIGHT if hover else TEXT_GREY, width=1.3, inset=4.9, box=16)
    return c.result()


def draw_status_dot(colour, glow):
    """6 x 6 status dot, optionally with a faint halo."""
    c = Canvas(6, 6, unit=1.0, supersample=8)
    if glow:
        c.fill(c.circle(3, 3, 3), colour, opacity=0.35)
    c.fill(c.circle(3, 3, 2.3), colour)
    return c.result()


def draw_round_sign(size, fill_colour, glyph):
    """A filled disc with a white sign, 24-unit box: success and failure marks."""
    c = Canvas(size, size, unit=size / 24)
    c.fill(c.circle(12, 12, 11.4), fill_colour)
    if glyph == "check":
        glyph_check(c, (255, 255, 255), 2.4)
    elif glyph == "alert":
        c.fill(c.stroke([(12, 6.6), (12, 13.2)], 2.5), (255, 255, 255))
        c.fill(c.circle(12, 17.2, 1.55), (255, 255, 255))
    else:
        c.fill(c.text("?", FONT_BOLD, 16, 12.2, 12.1), (255, 255, 255))
    return c.result()


def draw_step_button(size, sign, state):
    """Round minus or plus button in a 32-unit box; normal, over or down."""
    c = Canvas(size, size, unit=size / 32)
    r = 14.6 if state != "down" else 14.0
    if state == "normal":
        face, rim, ink = (0x26, 0x28, 0x33), (0x4B, 0x4E, 0x5A), (0xBB, 0xBC, 0xBF)
    elif state == "over":
        face, rim, ink = (0x33, 0x36, 0x42), (0x7A, 0x7D, 0x88), ICON_BRIGHT
    else:
        face, rim, ink = (0x1A, 0x1B, 0x24), ORANGE_DEEP, ORANGE
    disc = c.circle(16, 16, r)
    if state == "down":
        c.fill(disc, face)
        c.fill(clip(c.ring(16, 17.2, r, 2.2), disc), (0, 0, 0), opacity=0.35)
    else:
        c.fill(disc, c.gradient(tuple(min(255, v + 8) for v in face), face, 16 - r, 16 + r))
    c.fill(c.ring(16, 16, r - 0.6, 1.2), rim)
    (glyph_plus if sign == "plus" else glyph_minus)(c, ink, 1.9)
    return c.result()


def draw_switch_knob(size):
    """Light knob of the noise-cancelling switch, 32-unit box; the program writes ON/OFF on it."""
    c = Canvas(size, size, unit=size / 32)
    disc = c.circle(16, 16, 14.2)
    c.shadow(disc, 0.9, 0.8, 0.55)
    c.fill(disc, c.gradient((0xFA, 0xFA, 0xFB), (0xC9, 0xCB, 0xD1), 2, 30))
    c.fill(c.ring(16, 16, 13.9, 0.6), (0, 0, 0), opacity=0.18)
    c.fill(c.arc(16, 16, 12.9, 200, 340, 0.8), (255, 255, 255), opacity=0.8)
    return c.result()


def draw_pill(width, height, unit, top, bottom, rim):
    """A fully rounded bar, `width` x `height` units."""
    c = Canvas(round(width * unit), round(height * unit), unit=unit)
    r = height / 2
    body = c.rect(0, 0, width, height, r)
    c.fill(body, c.gradient(top, bottom, 0, height))
    if rim:
        c.fill(c.rect_border(0, 0, width, height, r, 1.0), rim)
    return c.result()


def draw_caption_button(width, height):
    """Rounded backing of the factory-reset caption; icon and text are drawn over it."""
    c = Canvas(width, height)
    r = height / 2
    c.fill(c.rect(0, 0, width, height, r), c.gradient((0x2E, 0x31, 0x3C), (0x26, 0x28, 0x32), 0, height))
    c.fill(c.rect_border(0, 0, width, height, r, 1.0), (0x4A, 0x4D, 0x59))
    return c.result()


def draw_box(width, height, unit, radius, top, bottom, rim):
    """A rounded panel with a vertical gradient and a hairline rim."""
    c = Canvas(round(width * unit), round(height * unit), unit=unit)
    c.fill(c.rect(0, 0, width, height, radius), c.gradient(top, bottom, 0, height))
    if rim:
        c.fill(c.rect_border(0, 0, width, height, radius, 1.0), rim)
    return c.result()


def draw_language_menu(width, height):
    """Open language menu: the closed box's row on top, then the two entries."""
    c = Canvas(width, height)
    c.fill(c.rect(0, 0, width, height, 6), c.gradient((0x28, 0x2A, 0x35), (0x22, 0x24, 0x2E), 0, height))
    c.fill(c.rect_border(0, 0, width, height, 6, 1.0), EDGE)
    c.fill(c.rect(8, 27, width - 8, 28), (0x3A, 0x3D, 0x48))
    return c.result()


def draw_highlight(width, height):
    """Hover highlight of one entry of the language menu. The program lays it over the entry's text,
    so it is a translucent tint."""
    c = Canvas(width, height)
    c.fill(c.rect(0, 0, width, height, 4), (0xFF, 0xFF, 0xFF), 0.12)
    c.fill(c.rect(0, 0, 2.5, height, 1.2), ORANGE)
    return c.result()


def draw_tooltip(width, height, pointer_x):
    """Help popup: a card with a small pointer on top toward the help button."""
    c = Canvas(width, height)
    top = 7.0
    body = c.rect(0.5, top, width - 0.5, height - 0.5, 6)
    tip = c.polygon([(pointer_x - 7, top + 1), (pointer_x, 0.6), (pointer_x + 7, top + 1)])
    shape = ImageChops.lighter(body, tip)
    inner = ImageChops.lighter(c.rect(1.5, top + 1, width - 1.5, height - 1.5, 5),
                               c.polygon([(pointer_x - 5.6, top + 1.6), (pointer_x, 2.0),
                                          (pointer_x + 5.6, top + 1.6)]))
    c.fill(shape, (0x4A, 0x4D, 0x59))
    c.fill(inner, c.gradient((0x2D, 0x30, 0x3B), (0x27, 0x29, 0x33), 0, height))
    return c.result()


def draw_toast(width, height, unit):
    """Backing of the reset-success message; the program draws the check and text over it."""
    c = Canvas(round(width * unit), round(height * unit), unit=unit)
    c.fill(c.rect(0, 0, width, height, 8), c.gradient((0x30, 0x33, 0x3E), (0x28, 0x2A, 0x34), 0, height))
    c.fill(c.rect_border(0, 0, width, height, 8, 1.0), (0x48, 0x4B, 0x57))
    c.fill(c.rect(10, 1, width - 10, 1.6), (255, 255, 255), opacity=0.06)
    return c.result()


def draw_editor_backing(width, height, unit):
    """Frame of the gain value field while it is being edited. It is drawn over the typed digits, so
    its inside is only a faint tint."""
    c = Canvas(round(width * unit), round(height * unit), unit=unit)
    c.fill(c.rect(0, 0, width, height, 8), ORANGE, 0.06)
    c.fill(c.rect_border(0, 0, width, height, 8, 1.0), ORANGE)
    return c.result()


def draw_wide_button(width, height, unit, state):
    """Upgrade button face; the program draws the caption over it."""
    c = Canvas(round(width * unit), round(height * unit), unit=unit)
    r = 6
    face = c.rect(0, 0, width, height, r)
    if state == "grey":
        c.fill(face, c.gradient((0x33, 0x36, 0x40), (0x2C, 0x2F, 0x38), 0, height))
        c.fill(c.rect_border(0, 0, width, height, r, 1.0), EDGE)
        return c.result()
    if state == "normal":
        top, bottom = (0xFF, 0xB8, 0x40), (0xFF, 0xA1, 0x16)
    elif state == "over":
        top, bottom = (0xFF, 0xC8, 0x62), (0xFF, 0xB2, 0x34)
    else:
        top, bottom = (0xE4, 0x8A, 0x08), (0xF0, 0x98, 0x12)
    c.fill(face, c.gradient(top, bottom, 0, height))
    if state == "down":
        c.fill(clip(c.rect_border(0, 0, width, height + 2, r, 2.0), face), (0x80, 0x48, 0x00), opacity=0.35)
    else:
        c.fill(clip(c.rect(0, 0, width, 1.0), face), (255, 255, 255), opacity=0.35)
    c.fill(c.rect_border(0, 0, width, height, r, 1.0), (0xD9, 0x80, 0x00), opacity=0.45)
    return c.result()


def draw_progress(width, height):
    """Filled part of the upgrade progress bar."""
    c = Canvas(width, height)
    c.fill(c.rect(0, 0, width, height), c.gradient(ORANGE_DEEP, (0xFF, 0xBE, 0x4A), 0, width, vertical=False))
    c.fill(c.rect(0, 0, width, height * 0.34), (255, 255, 255), opacity=0.18)
    return c.result()


def draw_thumb(unit, on):
    """Slider thumb, a 46 x 29 unit pill with grip lines; orange while active, grey while off."""
    c = Canvas(round(46 * unit), round(29 * unit), unit=unit)
    body = c.rect(1.5, 1.5, 44.5, 27.0, 12.75)
    c.shadow(body, 0.9, 0.9, 0.6)
    if on:
        top, bottom, grip, rim = (0xFF, 0xC2, 0x52), (0xFA, 0x9A, 0x0A), (0x9A, 0x5A, 0x00), (0xC8, 0x74, 0x00)
    else:
        top, bottom, grip, rim = (0x96, 0x98, 0xA0), (0x6C, 0x6E, 0x76), (0x3A, 0x3C, 0x44), (0x50, 0x52, 0x5A)
    c.fill(body, c.gradient(top, bottom, 1.5, 27))
    c.fill(c.rect_border(1.5, 1.5, 44.5, 27.0, 12.75, 0.8), rim, opacity=0.7)
    c.fill(clip(c.rect(6, 2.2, 40, 3.0), body), (255, 255, 255), opacity=0.35)
    for x in (19.0, 23.0, 27.0):
        c.fill(c.stroke([(x, 10.2), (x, 18.3)], 1.3), grip, opacity=0.55)
    return c.result()


def draw_slider_scale(unit):
    """Scale behind the gain slider: a row of ticks above the track, one every 5 percent."""
    c = Canvas(round(510 * unit), round(39 * unit), unit=unit)
    inset = 2.0
    for i in range(21):
        x = inset + (510 - 2 * inset) * i / 20
        major = i % 5 == 0
        c.fill(c.stroke([(x, 1.6), (x, 7.2 if major else 5.0)], 1.3 if major else 1.0),
               (0x55, 0x58, 0x64) if major else (0x3C, 0x3F, 0x4A))
    return c.result()


def draw_mic_badge(size):
    """Round microphone badge of the update page, 35-unit box."""
    c = Canvas(size, size, unit=size / 35)
    disc = c.circle(17.5, 17.5, 17.0)
    c.fill(disc, c.gradient((0x3A, 0x3D, 0x4A), (0x2A, 0x2C, 0x37), 0, 35))
    c.fill(c.ring(17.5, 17.5, 16.6, 0.9), (0x4E, 0x51, 0x5E))
    glyph_microphone(c.view(6.5, 6.3, 22 / 24), ORANGE)
    return c.result()


def draw_app_icon(size):
    """Application icon, 256-unit box."""
    c = Canvas(size, size, unit=size / 256)
    tile = c.rect(8, 8, 248, 248, 56)
    c.fill(tile, c.gradient((0x2C, 0x2F, 0x3C), (0x15, 0x16, 0x1E), 8, 248))
    c.fill(c.rect_border(8, 8, 248, 248, 56, 3), (0x44, 0x47, 0x54))
    c.fill(tile, c.radial(128, 118, 120, (0xFF, 0xAB, 0x21, 60), (0xFF, 0xAB, 0x21, 0)))
    glyph_microphone(c.view(68, 56, 5.0), ORANGE)
    for r, alpha in ((78, 0.55), (98, 0.3)):
        c.fill(c.arc(128, 110, r, -40, 40, 7), ORANGE, opacity=alpha)
        c.fill(c.arc(128, 110, r, 140, 220, 7), ORANGE, opacity=alpha)
    return c.result()


def draw_logo(unit):
    """Maker's logo, 93 x 27 units: an orange level mark and the word QUELMARK."""
    c = Canvas(round(93 * unit), round(27 * unit), unit=unit)
    mark = c.rect(0.5, 3.5, 20.5, 23.5, 5.5)
    c.fill(mark, c.gradient((0xFF, 0xBC, 0x45), ORANGE_DEEP, 3.5, 23.5))
    for x, h in ((5.6, 4.0), (9.0, 8.0), (12.4, 11.0), (15.8, 6.0)):
        c.fill(c.stroke([(x, 13.5 - h / 2), (x, 13.5 + h / 2)], 2.0), INK)
    word, left, right = "QUELMARK", 25.0, 92.5
    size, tracking = 12.0, 0.9
    while c.text_width(word, FONT_BOLD, size, tracking) > right - left and size > 6:
        size -= 0.25
    span = c.text_width(word, FONT_BOLD, size, tracking)
    c.fill(c.text(word, FONT_BOLD, size, left + span / 2, 13.6, tracking=tracking), (0xEC, 0xED, 0xF0))
    return c.result()


# Main window background: 573 x 450 units, stretched by the window over its 62-unit title
# bar and the 398-unit control panel below it. Window y is mapped into image y here.
WINDOW_HEIGHT = 460.0
BACKGROUND_HEIGHT = 450.0


def wy(y):
    return y * BACKGROUND_HEIGHT / WINDOW_HEIGHT


def draw_background(unit):
    """Main window background: title bar band, a raised card under the controls, and a
    recessed well for the gain value, buttons and slider."""
    c = Canvas(round(573 * unit), round(450 * unit), unit=unit, supersample=2 if unit >= 2 else 3)
    width, height = 573.0, 450.0
    c.fill(c.rect(0, 0, width, height), c.gradient((0x1A, 0x1B, 0x24), (0x13, 0x14, 0x1A), 0, height))
    title = c.rect(0, 0, width, wy(62))
    c.fill(title, c.gradient((0x1C, 0x1E, 0x28), (0x17, 0x18, 0x20), 0, wy(62)))

    card_box = (12, wy(72), 561, wy(449))
    card = c.rect(*card_box, 10)
    c.shadow(card, 4, 1.5, 0.45)
    c.fill(card, c.gradient((0x20, 0x22, 0x2E), (0x1A, 0x1C, 0x25), card_box[1], card_box[3]))
    c.fill(c.rect_border(*card_box, 10, 1.0), (0x2A, 0x2D, 0x39))
    c.fill(clip(c.rect(24, card_box[1], 549, card_box[1] + 1.0), card), (255, 255, 255), opacity=0.05)

    well_box = (26, wy(256), 547, wy(438))
    well = c.rect(*well_box, 8)
    c.fill(well, (0x12, 0x13, 0x19), opacity=0.55)
    c.fill(well, c.radial(286.5, wy(306), 150, (0xFF, 0xAB, 0x21, 26), (0xFF, 0xAB, 0x21, 0)))
    c.fill(c.rect_border(*well_box, 8, 1.0), (0x26, 0x28, 0x33))
    c.fill(clip(c.rect(well_box[0], well_box[3] - 1.0, well_box[2], well_box[3]), well),
           (255, 255, 255), opacity=0.04)

    c.fill(c.rect_border(0, 0, width, height, 0, 1.0), (0x2A, 0x2C, 0x37))
    return c.result()


def draw_update_card(unit):
    """Update page backing, 274 x 264 units: a raised card with a warm light at the top."""
    c = Canvas(round(274 * unit), round(264 * unit), unit=unit)
    width, height = 274.0, 264.0
    card = c.rect(0, 0, width, height, 10)
    c.fill(card, c.gradient((0x26, 0x28, 0x35), (0x1C, 0x1E, 0x28), 0, height))
    c.fill(card, c.radial(137, 20, 150, (0xFF, 0xAB, 0x21, 14), (0xFF, 0xAB, 0x21, 0)))
    c.fill(c.rect_border(0, 0, width, height, 10, 1.0), (0x3C, 0x3F, 0x4B))
    c.fill(clip(c.rect(14, 1.0, width - 14, 2.0), card), (255, 255, 255), opacity=0.06)
    return c.result()


def draw_shade(width, height, colour, alpha):
    """A uniform translucent layer."""
    return Image.new("RGBA", (width, height), rgba(colour, alpha))


# ----------------------------------------------------------------------------------------
# The image table: file stem, pixel size, and how to draw it. Order follows the resource
# table of the program. Sizes marked `fixed` are placed or scaled by the program and
# must not change.
# ----------------------------------------------------------------------------------------

def build_table():
    step = draw_step_button
    entries = [
        ("acquiesce", (92, 28), True, lambda: draw_caption_button(92, 28)),
        ("acquiesce_en", (119, 28), True, lambda: draw_caption_button(119, 28)),
        ("alertcircle1x", (12, 12), True, lambda: draw_round_sign(12, RED, "alert")),
        ("background1x", (573, 450), True, lambda: draw_background(1)),
        ("blackbtn", (72, 22), True, lambda: draw_pill(72, 22, 1, (0x34, 0x37, 0x41), (0x2C, 0x2F, 0x38),
                                                        (0x40, 0x43, 0x4E))),
        ("blackUpdate", (210, 32), True, lambda: draw_wide_button(210, 32, 1, "grey")),
        ("checkcontained1x", (12, 12), True, lambda: draw_round_sign(12, GREEN, "check")),
        ("combobox", (92, 26), True, lambda: draw_box(92, 26, 1, 6, (0x28, 0x2A, 0x35), (0x22, 0x24, 0x2E), EDGE)),
        ("dropdown1x", (20, 20), False, lambda: draw_icon(20, 20, glyph_chevron, ICON_GREY)),
        ("Dropon", (48, 48), True, lambda: draw_icon(48, 20, glyph_chevron, ORANGE, up=True)),
        ("explain", (288, 135), True, lambda: draw_tooltip(288, 135, 142)),
        ("helpcirclecontained1x", (12, 12), False, lambda: draw_round_sign(12, EDGE, "help")),
        ("increase1x", (32, 32), False, lambda: step(32, "plus", "normal")),
        ("labelshade", (91, 24), True, lambda: draw_highlight(91, 24)),
        ("language1x", (48, 48), True, lambda: draw_icon(48, 16, glyph_globe, ICON_GREY)),
        ("logo1x", (93, 27), False, lambda: draw_logo(1)),
        ("mask", (573, 450), False, lambda: draw_shade(573, 450, (0, 0, 0), 102)),
        ("microphone1x", (20, 20), False, lambda: draw_icon(20, 24, glyph_microphone, ORANGE)),
        ("microphonebtn", (35, 35), True, lambda: draw_mic_badge(35)),
        ("minbtn", (20, 20), False, lambda: draw_title_button(20, "min", False)),
        ("off1x", (32, 32), True, lambda: draw_switch_knob(32)),
        ("orangebtn", (72, 22), False, lambda: draw_pill(72, 22, 1, (0xFF, 0xB8, 0x40), (0xFF, 0xA1, 0x16), None)),
        ("orangeUpdate", (210, 32), False, lambda: draw_wide_button(210, 32, 1, "normal")),
        ("overlay", (573, 450), True, lambda: draw_shade(573, 450, (0, 0, 0), 90)),
        ("overlay_normal", (573, 450), True, lambda: draw_shade(573, 450, (0x0B, 0x0C, 0x10), 160)),
        ("popupmenu", (92, 90), True, lambda: draw_language_menu(92, 90)),
        ("progress", (210, 3), True, lambda: draw_progress(210, 3)),
        ("reduce1x", (32, 32), False, lambda: step(32, "minus", "normal")),
        ("reset_normal", (42, 42), True, lambda: draw_icon(42, 14, glyph_reset, TEXT_GREY)),
        ("reset_over", (42, 42), True, lambda: draw_icon(42, 14, glyph_reset, (255, 255, 255))),
        ("Slideno1X", (46, 29), True, lambda: draw_thumb(1, False)),
        ("sliderbackground", (510, 39), True, lambda: draw_slider_scale(1)),
        ("Sliderbutton", (46, 29), True, lambda: draw_thumb(1, True)),
        ("Status_icon_no1x", (6, 6), True, lambda: draw_status_dot(STATUS_OFF, False)),
        ("Status_icon_yes1x", (6, 6), True, lambda: draw_status_dot(GREEN, True)),
        ("update", (78, 78), True, lambda: draw_icon(78, 26, glyph_upgrade, ICON_GREY)),
        ("background2x", (1146, 900), False, lambda: draw_background(2)),
        ("close2x", (40, 40), False, lambda: draw_title_button(40, "close", False)),
        ("dropdown2x", (40, 40), False, lambda: draw_icon(40, 20, glyph_chevron, ICON_GREY)),
        ("increase2x", (64, 64), False, lambda: step(64, "plus", "normal")),
        ("language2x", (96, 96), False, lambda: draw_icon(96, 16, glyph_globe, ICON_GREY)),
        ("logo2x", (186, 54), False, lambda: draw_logo(2)),
        ("microphone2x", (40, 40), False, lambda: draw_icon(40, 24, glyph_microphone, ORANGE)),
        ("off2x", (64, 64), False, lambda: draw_switch_knob(64)),
        ("reduce2x", (64, 64), False, lambda: step(64, "minus", "normal")),
        ("Slide_button2x", (92, 58), False, lambda: draw_thumb(2, True)),
        ("Sliding_Background2x", (1020, 78), False, lambda: draw_slider_scale(2)),
        ("background_mac", (573, 450), False, lambda: draw_background(1)),
        ("background3x", (1719, 1350), True, lambda: draw_background(3)),
        ("close3x", (60, 60), False, lambda: draw_title_button(60, "close", False)),
        ("close_orange", (60, 60), False, lambda: draw_close_variant(60, ORANGE, INK)),
        ("close_red", (60, 60), False, lambda: draw_close_variant(60, (0xE5, 0x48, 0x4D), (255, 255, 255))),
        ("dropdown3x", (60, 60), True, lambda: draw_icon(60, 20, glyph_chevron, ICON_GREY)),
        ("editorbackground", (399, 234), True, lambda: draw_editor_backing(133, 78, 3)),
        ("finish", (48, 48), True, lambda: draw_round_sign(48, GREEN, "check")),
        ("finisheset_en", (696, 147), True, lambda: draw_toast(232, 49, 3)),
        ("finishreset_ch", (468, 147), True, lambda: draw_toast(156, 49, 3)),
        ("icon", (256, 256), False, lambda: draw_app_icon(256)),
        ("increase3x", (96, 96), False, lambda: step(96, "plus", "normal")),
        ("language3x", (144, 144), False, lambda: draw_icon(144, 16, glyph_globe, ICON_GREY)),
        ("logo3x", (279, 81), True, lambda: draw_logo(3)),
        ("microphone3x", (60, 60), True, lambda: draw_icon(60, 24, glyph_microphone, ORANGE)),
        ("morenbtn", (92, 28), False, lambda: draw_caption_button(92, 28)),
        ("off3x", (96, 96), False, lambda: draw_switch_knob(96)),
        ("orangeupdate_down", (630, 96), True, lambda: draw_wide_button(210, 32, 3, "down")),
        ("orangeupdate_normal", (630, 96), True, lambda: draw_wide_button(210, 32, 3, "normal")),
        ("orangeupdate_over", (630, 96), True, lambda: draw_wide_button(210, 32, 3, "over")),
        ("reduce3x", (96, 96), False, lambda: step(96, "minus", "normal")),
        ("Slide_button3x", (138, 87), False, lambda: draw_thumb(3, True)),
        ("Sliding_Background3x", (1530, 117), False, lambda: draw_slider_scale(3)),
        ("closeNormalImage", (60, 60), True, lambda: draw_title_button(60, "close", False)),
        ("closeNormalImage_update", (48, 48), True, lambda: draw_page_close(48, False)),
        ("closeOverImage", (60, 60), True, lambda: draw_title_button(60, "close", True)),
        ("closeOverImage_update", (48, 48), True, lambda: draw_page_close(48, True)),
        ("increase_down", (32, 32), True, lambda: step(32, "plus", "down")),
        ("increase_normal", (32, 32), True, lambda: step(32, "plus", "normal")),
        ("increase_over", (32, 32), True, lambda: step(32, "plus", "over")),
        ("minNormalImage", (60, 60), True, lambda: draw_title_button(60, "min", False)),
        ("minOverImage", (60, 60), True, lambda: draw_title_button(60, "min", True)),
        ("orangetip", (6, 6), True, lambda: draw_status_dot(ORANGE, True)),
        ("questionNormalImage", (48, 48), True, lambda: draw_icon(48, 16, glyph_question, TEXT_GREY)),
        ("questionOverImage", (48, 48), True, lambda: draw_icon(48, 16, glyph_question, ICON_BRIGHT)),
        ("reduce_down", (32, 32), True, lambda: step(32, "minus", "down")),
        ("reduce_normal", (96, 96), True, lambda: step(96, "minus", "normal")),
        ("reduce_over", (32, 32), True, lambda: step(32, "minus", "over")),
        ("updatecom", (822, 792), True, lambda: draw_update_card(3)),
        ("updateOverImage", (78, 78), True, lambda: draw_icon(78, 26, glyph_upgrade, ICON_BRIGHT)),
    ]
    return entries


EXPECTED_COUNT = 87
EXPECTED_FIXED = 54


def save_png(image, path):
    """Writes an optimised PNG without metadata; opaque images are stored as RGB."""
    if image.mode == "RGBA" and image.getchannel("A").getextrema() == (255, 255):
        image = image.convert("RGB")
    image.save(path, "PNG", optimize=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_out = Path(__file__).resolve().parent.parent / "resources" / "images"
    parser.add_argument("--out", type=Path, default=default_out, help="folder to write the PNG files into")
    args = parser.parse_args(argv)

    if not FONT_BOLD.is_file():
        print(f"error: font {FONT_BOLD} is missing (install fonts-open-sans)", file=sys.stderr)
        return 2

    table = build_table()
    names = [entry[0] for entry in table]
    if len(table) != EXPECTED_COUNT or len(set(names)) != EXPECTED_COUNT:
        print(f"error: image table holds {len(set(names))} distinct names, expected {EXPECTED_COUNT}",
              file=sys.stderr)
        return 1
    if sum(1 for entry in table if entry[2]) != EXPECTED_FIXED:
        print("error: image table marks a wrong number of fixed sizes", file=sys.stderr)
        return 1

    try:
        args.out.mkdir(parents=True, exist_ok=True)
    except OSError as error:
        print(f"error: cannot create {args.out}: {error}", file=sys.stderr)
        return 1

    for stem, size, _, draw in table:
        image = draw()
        if image.size != size:
            print(f"error: {stem}.png came out {image.size}, expected {size}", file=sys.stderr)
            return 1
        try:
            save_png(image, args.out / f"{stem}.png")
        except OSError as error:
            print(f"error: cannot write {stem}.png: {error}", file=sys.stderr)
            return 1
    print(f"wrote {len(table)} images to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
