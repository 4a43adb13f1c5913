#!/usr/bin/env python3
"""Rebuilds the four interface fonts bundled with PAVO Camera Manager.

They are cut from the Noto fonts Debian ships, so the build needs only
Debian packages: fonts-noto-cjk, fonts-noto-core and python3-fonttools
(fontconfig too, for the optional fc-scan check at the end).

    python3 fonts/make-fonts.py [OUTPUT_DIR]      # default: this folder

The app draws every label with QFont::NoFontMerging, so each family has to
carry Latin, kana, Hangul and kanji by itself: a camera name typed in any of
those scripts must render in whichever family the UI language picked.
Output is byte-for-byte reproducible; the hashes go to SHA256SUMS.
"""

import copy
import hashlib
import io
import os
import shutil
import subprocess
import sys
import unicodedata

try:
    from fontTools import subset
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont, newTable
except ImportError:
    # A pyenv or venv python does not see Debian's python3-fonttools.
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise

CJK_TTC = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
NOTO_SANS = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
JP_FACE, KR_FACE = 0, 1  # face order inside Debian's collection, checked on load

# Everything the UI can show, camera names included.
UI_RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x00FF), (0x0100, 0x017F),  # Latin
    (0x2000, 0x206F),  # General Punctuation
    (0x2190, 0x2193), (0x2212, 0x2212), (0x2713, 0x2713),  # arrows, minus, check mark
    (0x3000, 0x303F), (0x3040, 0x30FF), (0x31F0, 0x31FF),  # CJK punctuation, kana
    (0x3130, 0x318F), (0xAC00, 0xD7A3),  # Hangul
    (0xFF00, 0xFFEF),  # half- and full-width forms
]
# How far (font units, 1000 per em) the quadratic curves may stray from the
# cubic ones: invisible at any UI size, and it keeps the files small.
MAX_ERR = 1.0
# Joyo kanji (2010 list) that sit in JIS level 2. The non-Japanese families
# carry them too: fontconfig, and so Qt, calls a font Japanese only with them.
JOYO_LEVEL2 = "丼傲刹哺喩嗅嘲彙恣惧慄憬拉摯曖楷毀璧瘍箋籠緻羞訃諧貪踪辣錮鬱"
# Tone marks and vertical repeat marks that overhang the line in Noto CJK
# itself; growing the line to fit them would space every line out.
OVERHANGING = {0x302A, 0x302D, 0x3031, 0x3032}
# Windows code pages claimed: Latin 1, JIS, Korean Wansung.
CODEPAGES = (1 << 0) | (1 << 17) | (1 << 19)


def ui_codepoints():
    return sorted(cp for lo, hi in UI_RANGES for cp in range(lo, hi + 1)
                  if unicodedata.category(chr(cp)) != "Cn")


def jis_kanji(first_row, last_row):
    """Kanji of JIS X 0208 rows first_row..last_row, by way of EUC-JP."""
    out = []
    for row in range(first_row, last_row + 1):
        for cell in range(1, 95):
            try:
                out.append(ord(bytes((0xA0 + row, 0xA0 + cell)).decode("euc_jp")))
            except UnicodeDecodeError:
                pass  # unassigned cell
    return out


def cjk_face(index, expected_name, codepoints):
    """One face of the collection, subset and turned into TrueType outlines."""
    font = TTFont(CJK_TTC, fontNumber=index, recalcTimestamp=False)
    assert font["name"].getDebugName(1) == expected_name, font["name"].getDebugName(1)
    opts = subset.Options()
    opts.hinting = False
    opts.notdef_outline = True
    opts.glyph_names = False
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    # Vertical forms, proportional kana and the like would pull in thousands
    # of glyphs the UI never asks for.
    opts.layout_features = []
    opts.drop_tables += ["GSUB", "GPOS", "GDEF", "VORG", "vhea", "vmtx"]
    subsetter = subset.Subsetter(opts)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)

    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(None)
        # CFF draws outer contours counter-clockwise, TrueType clockwise.
        glyph_set[name].draw(Cu2QuPen(pen, MAX_ERR, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    del font["CFF "]
    # The subset leaves an empty variation-sequence subtable behind.
    font["cmap"].tables = [t for t in font["cmap"].tables if t.format != 14]
    font.sfntVersion = "\0\1\0\0"
    hmtx = font["hmtx"]
    for name in order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        # TrueType places outlines by lsb, so it must equal the new xMin.
        hmtx[name] = (hmtx[name][0], glyph.xMin if glyph.numberOfContours else 0)
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    maxp.maxZones = 1
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements",
                  "maxSizeOfInstructions", "maxComponentElements", "maxComponentDepth"):
        setattr(maxp, field, 0)
    font["head"].glyphDataFormat = 0
    return font


def add_glyphs(base, donor, codepoints, keep_hints):
    """Copies donor's glyphs for the code points base lacks; returns them."""
    assert base["head"].unitsPerEm == donor["head"].unitsPerEm
    for tag in base.keys():
        base[tag]  # decompile all before the glyph order grows
    base_cmap, donor_cmap = base.getBestCmap(), donor.getBestCmap()
    bglyf, dglyf = base["glyf"], donor["glyf"]
    order = list(base.getGlyphOrder())
    taken = set(order)
    renamed = {}

    def take(name):
        if name in renamed:
            return renamed[name]
        glyph = copy.deepcopy(dglyf[name])
        if glyph.isComposite():
            for comp in glyph.components:
                comp.glyphName = take(comp.glyphName)
            if not keep_hints and hasattr(glyph, "program"):
                del glyph.program
        elif not keep_hints and glyph.numberOfContours:
            glyph.program.fromBytecode(b"")
        new = name if name not in taken else "add." + name
        assert new not in taken
        taken.add(new)
        order.append(new)
        bglyf.glyphs[new] = glyph
        base["hmtx"][new] = donor["hmtx"][name]
        renamed[name] = new
        return new

    added = {cp: take(donor_cmap[cp]) for cp in codepoints
             if cp not in base_cmap and cp in donor_cmap}
    base.setGlyphOrder(order)
    bglyf.glyphOrder = order
    for cp, name in added.items():
        for table in base["cmap"].tables:
            if table.isUnicode() and table.format != 14:
                table.cmap[cp] = name
    return added


def fit_metrics(font, added):
    """Grows the line metrics just enough that the added glyphs aren't clipped."""
    glyf, os2, hhea = font["glyf"], font["OS/2"], font["hhea"]
    glyphs = [glyf[n] for cp, n in sorted(added.items()) if cp not in OVERHANGING]
    for g in glyphs:
        g.recalcBounds(glyf)
    drawn = [g for g in glyphs if g.numberOfContours]
    top = max(g.yMax for g in drawn)
    bottom = min(g.yMin for g in drawn)
    os2.usWinAscent = max(os2.usWinAscent, top)
    os2.usWinDescent = max(os2.usWinDescent, -bottom)
    hhea.ascent = max(hhea.ascent, top)
    hhea.descent = min(hhea.descent, bottom)


def rename(font, family, sources):
    """Gives the font its own family on every platform, keeping the credits.

    sources: (name, copyright) of each Noto font the glyphs come from.
    """
    name = font["name"]
    kept = {i: name.getName(i, 3, 1, 0x409) for i in (7, 8, 9, 11, 12, 13, 14)}
    ps_name = family.replace(" ", "") + "-Regular"
    version = "%.3f" % font["head"].fontRevision
    origin = " and ".join(n for n, _ in sources)
    records = {i: str(r) for i, r in kept.items() if r is not None}
    records.update({
        0: " ".join(c for _, c in sources),
        1: family, 2: "Regular", 3: "%s;PAVO;%s" % (version, ps_name),
        4: family + " Regular", 5: "Version %s; modified from %s" % (version, origin),
        6: ps_name, 16: family, 17: "Regular",
        10: "Modified version of %s: subset, renamed, TrueType outlines." % origin,
    })
    name.names = []
    for i in sorted(records):
        name.setName(records[i], i, 3, 1, 0x409)


def finish(font, family, sources, ui):
    rename(font, family, sources)
    os2 = font["OS/2"]
    os2.recalcUnicodeRanges(font)
    os2.recalcAvgCharWidth(font)
    font["post"].formatType = 3.0  # no glyph names: they only cost space
    for tag in ("DSIG", "hdmx", "LTSH", "VDMX"):  # stale once glyphs change
        if tag in font:
            del font[tag]
    buf = io.BytesIO()
    font.save(buf)
    data = buf.getvalue()
    check(data, family, ui)
    return data


def check(data, family, required):
    font = TTFont(io.BytesIO(data))
    names = {(r.platformID, r.nameID): str(r) for r in font["name"].names}
    assert {names.get((3, i)) for i in (1, 16)} == {family}, names
    assert all(r.platformID == 3 for r in font["name"].names)
    assert "glyf" in font and "CFF " not in font
    cmap, glyf, os2 = font.getBestCmap(), font["glyf"], font["OS/2"]
    missing = [cp for cp in required if cp not in cmap]
    assert not missing, "%s lacks %s" % (family, " ".join("U+%04X" % c for c in missing[:20]))
    for cp in required:
        glyph = glyf[cmap[cp]]
        if unicodedata.category(chr(cp))[0] in "ZC" or cp in (0x3164, 0xFFA0):
            continue  # spaces, controls and the two Hangul fillers are blank
        assert glyph.numberOfContours, "%s: U+%04X is blank" % (family, cp)
        if cp in OVERHANGING:
            continue
        glyph.recalcBounds(glyf)
        assert glyph.yMax <= os2.usWinAscent and -glyph.yMin <= os2.usWinDescent, \
            "%s: U+%04X is clipped" % (family, cp)


def check_latin_kept(data, noto):
    """Every code point of Noto Sans must keep its glyph, byte for byte."""
    font = TTFont(io.BytesIO(data))
    cmap, glyf, hmtx = font.getBestCmap(), font["glyf"], font["hmtx"]
    src_cmap, src_glyf, src_hmtx = noto.getBestCmap(), noto["glyf"], noto["hmtx"]
    for cp, src_name in src_cmap.items():
        ours = glyf[cmap[cp]].compile(glyf)
        theirs = src_glyf[src_name].compile(src_glyf)
        assert ours == theirs and hmtx[cmap[cp]] == src_hmtx[src_name], "U+%04X" % cp
    assert all(ord(ch) in src_cmap for ch in "Ag0")


def fc_scan(path, element):
    out = subprocess.run(["fc-scan", "--format", "%{" + element + "}\n", path],
                         check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    ui = ui_codepoints()
    level1, level2 = jis_kanji(16, 47), jis_kanji(48, 84)
    assert len(level1) == 2965 and len(level2) == 3390
    joyo = [ord(ch) for ch in JOYO_LEVEL2]
    assert set(joyo) <= set(level2)
    common = level1 + joyo  # the kanji of the non-Japanese families

    def noto_sans():
        return TTFont(NOTO_SANS, recalcTimestamp=False)

    def copyright_of(font):
        return str(font["name"].getName(0, 3, 1, 0x409))

    def cjk_family(index, source_name, kanji):
        font = cjk_face(index, source_name, ui + kanji)
        # The CJK faces lack most of Latin Extended-A and some punctuation.
        added = add_glyphs(font, noto_sans(), ui, keep_hints=False)
        fit_metrics(font, added)
        font["OS/2"].ulCodePageRange1 = CODEPAGES
        return font

    outputs = []
    kr = cjk_family(KR_FACE, "Noto Sans CJK KR", common)
    kr_copyright = copyright_of(kr)
    outputs.append(("NotoSansKR-Regular.ttf", finish(
        kr, "PAVO Sans KR", [("Noto Sans CJK KR", kr_copyright)], ui + common)))

    # Noto Sans stays whole, hinting and kerning included; the CJK glyphs
    # come from the KR font just built.
    latin = noto_sans()
    kr = TTFont(io.BytesIO(outputs[0][1]))
    added = add_glyphs(latin, kr, ui + common, keep_hints=True)
    fit_metrics(latin, added)
    latin["OS/2"].ulCodePageRange1 |= CODEPAGES
    data = finish(latin, "PAVO Sans",
                  [("Noto Sans", copyright_of(latin)), ("Noto Sans CJK KR", kr_copyright)],
                  ui + common)
    check_latin_kept(data, noto_sans())
    outputs.append(("NotoSans-Regular.ttf", data))

    jp = cjk_family(JP_FACE, "Noto Sans CJK JP", level1 + level2)
    jp_sources = [("Noto Sans CJK JP", copyright_of(jp))]
    for file_name, family in (("NotoSansJP-Regular.ttf", "PAVO Sans JP"),
                              ("NotoSansJP-Rescue.ttf", "PAVO Sans JP Rescue")):
        outputs.append((file_name, finish(jp, family, jp_sources, ui + level1 + level2)))

    sums = []
    for file_name, data in outputs:
        path = os.path.join(out_dir, file_name)
        with open(path, "wb") as f:
            f.write(data)
        family = TTFont(io.BytesIO(data))["name"].getDebugName(1)
        if shutil.which("fc-scan"):
            assert fc_scan(path, "family") == [family], (path, fc_scan(path, "family"))
            # Qt's fontconfig backend takes writing systems from these.
            assert {"ja", "ko"} <= set(fc_scan(path, "lang")[0].split("|")), path
        sums.append("%s  %s" % (hashlib.sha256(data).hexdigest(), file_name))
    with open(os.path.join(out_dir, "SHA256SUMS"), "w") as f:
        f.write("\n".join(sums) + "\n")
    print("\n".join(sums))


if __name__ == "__main__":
    main()
