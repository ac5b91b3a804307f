#!/usr/bin/python3
"""Builds the HINtarv0 display font from the free Devanagari font, and its
companion for the typewriter course's display code from HINtarv0.

usage: build_font.py --free NotoSansDevanagari-Regular.ttf --source hintarv0_glyphs.src
                     [--latin DejaVuSans.ttf] --codes tables.cpp [--codes tables.h ...]
                     --out HINtarv0.ttf [--hb-shape hb-shape]
       build_font.py --derive HINtarv0.ttf --glyphs typewriter.map --family HINtarvTy [--alone]
                     --out HINtarvTy.ttf

Every display code of the glyph source becomes one glyph: the free font's
glyphs for the Unicode text the code stands for (found by shaping it with
HarfBuzz), placed as components of a composite glyph, with the advance that
lets the codes be drawn one after the other without any shaping. The byte b is
reached through the character that Windows code page 1252 gives it (the code
the tutor's texts are held in), and through U+F000 + b.

The build fails when a code of the codec's tables has no glyph, or when a
shaping result the source relies on is not there.

A companion font draws each of its codes as HINtarv0 draws a string of
HINtarv0 codes (the glyph map gives the string): one composite glyph of those
HINtarv0 glyphs, placed one after the other, without the dotted circle a sign
typed alone stands on, so that a sign's code composes with its letter. A line
of the map gives a code's string in a word, and then, where it differs, its
string standing alone, which a font made --alone draws. A code that would draw
nothing fails the build.
"""
import argparse
import json
import re
import subprocess
import sys

from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import _c_m_a_p, _g_l_y_f
from fontTools.ttLib.tables._n_a_m_e import NameRecord
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "HINtarv0"
ZWJ = "\u200d"
VIRAMA = "\u094d"


def unescape(text):
    """\\s is a blank and \\uXXXX a character the source cannot write plainly."""
    text = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    return text.replace("\\s", " ")


def cp1252_char(b):
    try:
        return bytes([b]).decode("cp1252")
    except UnicodeDecodeError:
        return chr(b)  # the five holes of the code page stand for themselves


class Shaper:
    def __init__(self, font_path, hb_shape):
        self.font_path = font_path
        self.hb_shape = hb_shape
        self.cache = {}

    def shape(self, text, features=()):
        """List of (glyph name, x, y, advance) with absolute pen positions."""
        key = (text, tuple(features))
        if key not in self.cache:
            cmd = [self.hb_shape, "--output-format=json", self.font_path]
            if features:
                cmd.insert(1, "--features=" + ",".join(features))
            out = subprocess.run(cmd + ["--", text], check=True, capture_output=True, text=True).stdout
            pen = 0
            glyphs = []
            for g in json.loads(out):
                glyphs.append((g["g"], pen + g["dx"], g["dy"], g["ax"]))
                pen += g["ax"]
            self.cache[key] = glyphs
        return self.cache[key]

    def advance(self, text, features=()):
        return sum(g[3] for g in self.shape(text, features))


def remove_base(glyphs, base):
    """Splits a shaping into the base's glyphs and the rest; the base must appear in order."""
    names = [g[0] for g in base]
    kept, taken, i = [], [], 0
    for g in glyphs:
        if i < len(names) and g[0] == names[i]:
            taken.append(g)
            i += 1
        else:
            kept.append(g)
    if i != len(names) or not taken:
        return None, None
    return taken, kept


class Builder:
    def __init__(self, shaper, free, latin=None):
        self.shaper = shaper
        self.free = free
        self.latin = latin
        self.glyphs = {}  # code -> (components [(name, dx, dy)], advance)
        self.outlines = {}  # code -> (glyph, advance), drawn from the Latin font
        self.lines = {}
        self.errors = []

    def latin_outline(self, ch):
        name = self.latin.getBestCmap().get(ord(ch))
        if name is None:
            return None
        scale = self.free["head"].unitsPerEm / self.latin["head"].unitsPerEm
        glyphs = self.latin.getGlyphSet()
        pen = TTGlyphPen(None)
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        return pen.glyph(), glyphs[name].width * scale

    def error(self, code, msg):
        self.errors.append("%02X: %s" % (code, msg))

    def trail_advance(self, code):
        if code not in self.glyphs:
            self.build(code)
        return self.glyphs.get(code, ([], 0))[1]

    def mark_part(self, code, text, base, features):
        """Components of what text draws beside base, relative to the pen after base."""
        full = self.shaper.shape(text, features)
        taken, kept = remove_base(full, self.shaper.shape(base, features))
        if taken is None:
            self.error(code, "shaping %r does not contain %r" % (text, base))
            return None, 0, 0
        start = min(g[1] for g in taken)
        end = max(g[1] + g[3] for g in taken)
        return kept, start, end

    def build(self, code):
        if code in self.glyphs or code not in self.lines:
            return
        kind, args, features = self.lines[code]
        sh = self.shaper
        comps, adv = [], 0
        if kind == "shape" or kind == "split":
            text = unescape(args[0])
            comps = [(g[0], g[1], g[2]) for g in sh.shape(text)]
            adv = sh.advance(text)
            if kind == "split":
                adv -= self.trail_advance(int(args[1], 16))
        elif kind == "trail":
            text, base, mark = args[0], args[1], int(args[2], 16)
            kept, _, end = self.mark_part(code, text, base, features)
            self.build(mark)
            if kept is None or mark not in self.glyphs:
                return
            ours = [c for c in self.glyphs[mark][0]]
            if not kept or not ours:
                self.error(code, "no sign in %r" % text)
                return
            # Our mark hangs from the pen; the free font hangs it at end + dx.
            adv = ours[0][1] - (kept[0][1] - end)
        elif kind == "half":
            c = args[0]
            half = sh.shape(c + VIRAMA + ZWJ)
            comps = [(g[0], g[1], g[2]) for g in half if g[3] or g[0] != "space"]
            stem = self.trail_advance(0x74)
            full_adv = sh.advance(c)
            # Half form and stem together are as wide as the full form, which is far
            # more common than a cluster; before another consonant it may sit closer.
            adv = full_adv - stem
        elif kind in ("pre", "post", "mark"):
            text, base = args[0], args[1]
            kept, start, end = self.mark_part(code, text, base, features)
            if kept is None:
                return
            if not kept:
                self.error(code, "nothing beside %r in %r" % (base, text))
                return
            if kind == "pre":
                comps = [(g[0], g[1], g[2]) for g in kept if g[1] < start or g[3] == 0]
                adv = start
            elif kind == "post":
                comps = [(g[0], g[1] - end, g[2]) for g in kept]
                adv = sh.advance(text, features) - end
            else:
                shift = 0
                if len(args) > 2:
                    shift = self.trail_advance(int(args[2], 16))
                comps = [(g[0], g[1] - end + shift, g[2]) for g in kept]
                adv = 0
        elif kind == "glyph":
            comps = [(args[0], int(args[1]), int(args[2]))]
            adv = int(args[3])
        elif kind == "empty":
            adv = int(args[0])
        elif kind == "latin":
            # A character the free font lacks, from the Latin font, scaled to
            # the free font's em.
            if self.latin is None:
                self.error(code, "no Latin font given")
                return
            self.outlines[code] = self.latin_outline(unescape(args[0]))
            if self.outlines[code] is None:
                self.error(code, "the Latin font has no %r" % args[0])
            return
        else:
            self.error(code, "unknown kind " + kind)
            return
        comps = [c for c in comps if c[0] not in ("space", "dummymarkdeva")]
        for c in comps:
            if c[0] not in self.free.getGlyphOrder() or c[0] == ".notdef":
                self.error(code, "the free font has no glyph %s" % c[0])
        self.glyphs[code] = (comps, adv)


def read_source(path):
    lines = {}
    for n, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = re.sub(r"\s+#.*$", "", raw.rstrip("\n"))
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = line.split()
        code = int(parts[0], 16)
        if code in lines:
            sys.exit("%s:%d: code %02X given twice" % (path, n, code))
        features = [p for p in parts[2:] if re.fullmatch(r"[-+][a-z]{4}", p)]
        args = [p for p in parts[2:] if p not in features]
        lines[code] = (parts[1], args, features)
    return lines


def codes_of_tables(paths):
    codes = set()
    for p in paths:
        for m in re.finditer(r"\\x([0-9A-Fa-f]{2})", open(p, encoding="utf-8").read()):
            codes.add(int(m.group(1), 16))
    return codes


def make_font(free_path, builder, out_path):
    font = TTFont(free_path)
    for tag in ("GSUB", "GPOS", "GDEF", "DSIG"):
        if tag in font:
            del font[tag]
    mapping = {}
    for code, (g, adv) in sorted(builder.outlines.items()):
        mapping[code] = add_glyph(font, "hin%02X" % code, g, adv)
    for code, (comps, adv) in sorted(builder.glyphs.items()):
        mapping[code] = add_glyph(font, "hin%02X" % code, composite(comps), adv)
    set_codes(font, mapping, FAMILY, "made from Noto Sans Devanagari")
    font.save(out_path)


def composite(comps):
    """A glyph made of other glyphs [(name, dx, dy)]; empty without any."""
    g = _g_l_y_f.Glyph()
    if not comps:
        g.numberOfContours = 0
        return g
    g.numberOfContours = -1
    g.components = []
    for cname, dx, dy in comps:
        c = _g_l_y_f.GlyphComponent()
        c.glyphName, c.x, c.y, c.flags = cname, int(round(dx)), int(round(dy)), 0
        g.components.append(c)
    return g


def add_glyph(font, name, g, advance):
    """Appends a glyph with its advance to the font; returns its name."""
    glyf, hmtx = font["glyf"], font["hmtx"]
    order = list(font.getGlyphOrder()) + [name]
    glyf.glyphs[name] = g
    glyf.glyphOrder = order
    font.setGlyphOrder(order)
    g.recalcBounds(glyf)
    hmtx.metrics[name] = (max(0, int(round(advance))), getattr(g, "xMin", 0) if g.numberOfContours else 0)
    return name


def set_codes(font, mapping, family, made_from):
    """The codes are the font's characters, as a legacy 8-bit font has them."""
    cmap = newTable("cmap")
    cmap.tableVersion = 0
    uni = {}
    for code, name in mapping.items():
        uni[ord(cp1252_char(code))] = name
        uni[0xF000 + code] = name
    t4 = _c_m_a_p.cmap_classes[4](4)
    t4.platformID, t4.platEncID, t4.language, t4.cmap = 3, 1, 0, uni
    cmap.tables = [t4]
    font["cmap"] = cmap
    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(uni)
    os2.usLastCharIndex = min(0xFFFF, max(uni))
    os2.ulCodePageRange1 = 1  # Latin 1: the code page the texts are held in
    os2.ulCodePageRange2 = 0
    # Lines as close as a legacy display font sets them (the screens' labels are
    # sized for that): the free font's 1.3 em would push the last line of a
    # label's text out of its box. Marks above the headline and below the
    # letters still fit the line's height.
    os2.usWinAscent = os2.sTypoAscender = font["hhea"].ascent = 860
    os2.usWinDescent = 280
    os2.sTypoDescender = font["hhea"].descent = -280
    os2.sTypoLineGap = font["hhea"].lineGap = 0
    # The free font's licence lets us change it under another name; its copyright
    # and licence stay with it.
    name = font["name"]
    keep = {0, 2, 5, 8, 9, 10, 11, 12, 13, 14}
    name.names = [r for r in name.names if r.nameID in keep]
    for nid, value in ((1, family), (3, family + " Regular; " + made_from), (4, family), (6, family)):
        name.setName(value, nid, 3, 1, 0x409)
        name.setName(value, nid, 1, 0, 0)
    font["post"].formatType = 2.0


def derive(base_path, map_path, family, out_path, alone=False):
    """A companion font: each code a composite of the base font's glyphs."""
    font = TTFont(base_path)
    base_cmap = font.getBestCmap()
    glyf, hmtx = font["glyf"], font["hmtx"]
    errors, mapping = [], {}
    for n, raw in enumerate(open(map_path, encoding="ascii"), 1):
        parts = raw.split()
        if not parts:
            continue
        code = int(parts[0], 16)
        comps, pen, inked = [], 0, code == 0x20
        drawn = [int(h, 16) for h in parts[2 if alone and len(parts) > 2 else 1].split(".")]
        # A sign typed alone is drawn on the dotted circle; in a text its code
        # composes with the letter before it (or after it, for the I sign).
        if len(drawn) > 1:
            drawn = [b for b in drawn if b != 0x88] or drawn
        for b in drawn:
            name = base_cmap.get(0xF000 + b)
            if name is None:
                errors.append("%s:%d: %02X: the base font has no code %02X" % (map_path, n, code, b))
                continue
            comps.append((name, pen, 0))
            pen += hmtx.metrics[name][0]
            inked = inked or glyf[name].numberOfContours != 0
        if not inked:
            errors.append("%s:%d: %02X: draws nothing" % (map_path, n, code))
            continue
        # A blank keeps its width and draws nothing.
        mapping[code] = add_glyph(font, "ty%02X" % code, composite([] if code == 0x20 else comps), pen)
    if errors:
        sys.exit("build_font.py: " + "\n  ".join(["glyph map errors:"] + errors))
    set_codes(font, mapping, family, "made from HINtarv0 for the typewriter code" + (", its keys alone" if alone else ""))
    font.save(out_path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--derive")
    ap.add_argument("--glyphs")
    ap.add_argument("--family")
    ap.add_argument("--alone", action="store_true")
    ap.add_argument("--free")
    ap.add_argument("--source")
    ap.add_argument("--latin")
    ap.add_argument("--codes", action="append", default=[])
    ap.add_argument("--out", required=True)
    ap.add_argument("--hb-shape", default="hb-shape")
    a = ap.parse_args()
    if a.derive:
        derive(a.derive, a.glyphs, a.family, a.out, a.alone)
        return
    free = TTFont(a.free)
    builder = Builder(Shaper(a.free, a.hb_shape), free, TTFont(a.latin) if a.latin else None)
    builder.lines = read_source(a.source)
    for code in builder.lines:
        builder.build(code)
    missing = codes_of_tables(a.codes) - set(builder.lines)
    for code in sorted(missing):
        builder.errors.append("%02X: used by the codec's tables but has no glyph" % code)
    if builder.errors:
        sys.exit("build_font.py: " + "\n  ".join(["glyph source errors:"] + builder.errors))
    make_font(a.free, builder, a.out)


if __name__ == "__main__":
    main()
