"""Colour arithmetic for the palette tool: how a colour looks to a player
with dichromatic colour vision, how far apart two colours look, and how
readable one is on another. Standard library only.

- Simulated colour vision: the matrices of Machado, Oliveira and Fernandes
  (2009, "A Physiologically-based Model for Simulation of Color Vision
  Deficiency") at severity 1.0, applied to linear-light sRGB.
- Distance: CIEDE2000 between CIELAB colours (D65 white).
- Readability: the WCAG 2 contrast ratio of relative luminances.
"""

NORMAL = "normal"
DEUTERANOPIA = "deuteranopia"
PROTANOPIA = "protanopia"
TRITANOPIA = "tritanopia"
VISIONS = (NORMAL, DEUTERANOPIA, PROTANOPIA, TRITANOPIA)

# Rows give the simulated red, green and blue from the linear red, green
# and blue seen by normal vision.
MATRICES = {
    PROTANOPIA: ((0.152286, 1.052583, -0.204868),
                 (0.114503, 0.786281, 0.099216),
                 (-0.003882, -0.048116, 1.051998)),
    DEUTERANOPIA: ((0.367322, 0.860646, -0.227968),
                   (0.280085, 0.672501, 0.047413),
                   (-0.011820, 0.042940, 0.968881)),
    TRITANOPIA: ((1.255528, -0.076749, -0.178779),
                 (-0.078411, 0.930809, 0.147602),
                 (0.004733, 0.691367, 0.303900)),
}


def to_linear(c):
    """An sRGB channel, 0..255, as linear light, 0..1."""
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def from_linear(v):
    """Linear light, clipped to 0..1, as an sRGB channel, 0..255 (a float)."""
    v = min(1.0, max(0.0, v))
    s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return 255.0 * s


def simulate(rgb, vision):
    """rgb (0..255 each) as a player with `vision` sees it, in sRGB floats."""
    if vision == NORMAL:
        return tuple(float(c) for c in rgb)
    lin = [to_linear(c) for c in rgb]
    return tuple(from_linear(sum(m * v for m, v in zip(row, lin)))
                 for row in MATRICES[vision])


def luminance(rgb):
    """WCAG relative luminance of an sRGB colour (0..255 each)."""
    r, g, b = (to_linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG contrast ratio of two colours, 1 to 21."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def lab(rgb):
    """CIELAB (D65) of an sRGB colour (0..255 each)."""
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    """CIEDE2000 colour difference of two CIELAB colours (kL = kC = kH = 1)."""
    from math import atan2, cos, degrees, exp, hypot, radians, sin, sqrt
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c_mean = (hypot(a1, b1) + hypot(a2, b2)) / 2
    g = 0.5 * (1 - sqrt(c_mean ** 7 / (c_mean ** 7 + 25 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = hypot(a1p, b1), hypot(a2p, b2)
    h1p = degrees(atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = degrees(atan2(b2, a2p)) % 360 if c2p else 0.0

    dl = l2 - l1
    dc = c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    elif abs(h2p - h1p) <= 180:
        dh = h2p - h1p
    elif h2p - h1p > 180:
        dh = h2p - h1p - 360
    else:
        dh = h2p - h1p + 360
    dhh = 2 * sqrt(c1p * c2p) * sin(radians(dh / 2))

    l_mean = (l1 + l2) / 2
    cp_mean = (c1p + c2p) / 2
    if c1p * c2p == 0:
        h_mean = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        h_mean = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        h_mean = (h1p + h2p + 360) / 2
    else:
        h_mean = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * cos(radians(h_mean - 30)) + 0.24 * cos(radians(2 * h_mean))
         + 0.32 * cos(radians(3 * h_mean + 6)) - 0.20 * cos(radians(4 * h_mean - 63)))
    s_l = 1 + 0.015 * (l_mean - 50) ** 2 / sqrt(20 + (l_mean - 50) ** 2)
    s_c = 1 + 0.045 * cp_mean
    s_h = 1 + 0.015 * cp_mean * t
    r_t = (-2 * sqrt(cp_mean ** 7 / (cp_mean ** 7 + 25 ** 7))
           * sin(radians(60 * exp(-(((h_mean - 275) / 25) ** 2)))))
    return sqrt((dl / s_l) ** 2 + (dc / s_c) ** 2 + (dhh / s_h) ** 2
                + r_t * (dc / s_c) * (dhh / s_h))


def difference(a, b, vision=NORMAL):
    """CIEDE2000 between two sRGB colours as a player with `vision` sees them."""
    return ciede2000(lab(simulate(a, vision)), lab(simulate(b, vision)))
