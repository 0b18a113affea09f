"""Characters of a TrueType face drawn into pictures, so that the HUD's
pictures of numbers read in the face its texts are written in: the glyphs'
outlines (simple glyphs: quadratic contours) read from the face's "cmap",
"loca" and "glyf" tables and filled by 4 x 4 samples a pixel.  Used by
MatchLayouts.py."""
import struct

# The face of the HUD's "Qlassik_TB" fonts, as scripts/setup installs it.
HUD_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SAMPLES = 4


class Face:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack_from(">H", self.data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.ascent = struct.unpack_from(">h", self.data, self.tables["hhea"][0] + 4)[0]

    def index(self, character):
        """The glyph of a character by the Windows Unicode map (format 4)."""
        cmap = self.tables["cmap"][0]
        for i in range(struct.unpack_from(">H", self.data, cmap + 2)[0]):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, cmap + 4 + 8 * i)
            table = cmap + offset
            if (platform, encoding) != (3, 1) or struct.unpack_from(">H", self.data, table)[0] != 4:
                continue
            segments = struct.unpack_from(">H", self.data, table + 6)[0] // 2
            ends = table + 14
            starts = ends + 2 * segments + 2
            deltas = starts + 2 * segments
            ranges = deltas + 2 * segments
            code = ord(character)
            for s in range(segments):
                end, start = struct.unpack_from(">H", self.data, ends + 2 * s)[0], struct.unpack_from(
                    ">H", self.data, starts + 2 * s)[0]
                if start <= code <= end:
                    delta = struct.unpack_from(">h", self.data, deltas + 2 * s)[0]
                    offset = struct.unpack_from(">H", self.data, ranges + 2 * s)[0]
                    if offset == 0:
                        return (code + delta) & 0xFFFF
                    glyph = struct.unpack_from(">H", self.data, ranges + 2 * s + offset + 2 * (code - start))[0]
                    return (glyph + delta) & 0xFFFF if glyph else 0
        raise KeyError(character)

    def contours(self, character):
        """The glyph's closed contours as lists of (x, y) in font units, curves flattened."""
        glyph = self.index(character)
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        base = self.tables["glyf"][0] + start
        if end == start:
            return []
        count = struct.unpack_from(">h", self.data, base)[0]
        if count < 0:
            raise ValueError("compound glyph for %r" % character)
        ends = struct.unpack_from(">%dH" % count, self.data, base + 10)
        at = base + 10 + 2 * count
        at += 2 + struct.unpack_from(">H", self.data, at)[0]
        points = ends[-1] + 1
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[at]
                at += 1
            flags += [flag] * repeat
        coordinates = []
        for short, same in ((2, 16), (4, 32)):
            value, values = 0, []
            for flag in flags:
                if flag & short:
                    step = self.data[at]
                    at += 1
                    value += step if flag & same else -step
                elif not flag & same:
                    value += struct.unpack_from(">h", self.data, at)[0]
                    at += 2
                values.append(value)
            coordinates.append(values)
        out, first = [], 0
        for last in ends:
            ring = [(coordinates[0][i], coordinates[1][i], flags[i] & 1) for i in range(first, last + 1)]
            first = last + 1
            out.append(flatten(ring))
        return out


def flatten(ring):
    """A contour of on- and off-curve points as a polygon: each quadratic arc in eight steps."""
    points = []
    count = len(ring)
    # Start from an on-curve point, or from the middle of two off-curve ones.
    start = next((i for i, p in enumerate(ring) if p[2]), None)
    if start is None:
        a, b = ring[0], ring[1]
        ring = [((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, 1)] + ring[1:] + ring[:1]
        start, count = 0, len(ring)
    ring = ring[start:] + ring[:start]
    current = ring[0][:2]
    points.append(current)
    i = 1
    while i <= count:
        p = ring[i % count]
        if p[2]:
            current = p[:2]
            points.append(current)
            i += 1
            continue
        after = ring[(i + 1) % count]
        end = after[:2] if after[2] else ((p[0] + after[0]) / 2.0, (p[1] + after[1]) / 2.0)
        for step in range(1, 9):
            t = step / 8.0
            points.append(((1 - t) ** 2 * current[0] + 2 * t * (1 - t) * p[0] + t * t * end[0],
                           (1 - t) ** 2 * current[1] + 2 * t * (1 - t) * p[1] + t * t * end[1]))
        current = end
        i += 1 if not after[2] else 2
    return points


def coverage(face, text, w, h, margin, fill=False):
    """Rows of 0..1 coverage of the text as large as it fits w x h pixels less
    a margin, centred; filling them in both directions when `fill` is set."""
    outlines, advance = [], 0.0
    for character in text:
        for ring in face.contours(character):
            outlines.append([(x + advance, y) for x, y in ring])
        advance += max(x for ring in face.contours(character) for x, _ in ring) + face.units * 0.05
    xs = [x for ring in outlines for x, _ in ring]
    ys = [y for ring in outlines for _, y in ring]
    left, right, bottom, top = min(xs), max(xs), min(ys), max(ys)
    sx, sy = (w - 2 * margin) / float(right - left), (h - 2 * margin) / float(top - bottom)
    if not fill:
        sx = sy = min(sx, sy)
    # Font units to pixels: centred, y upwards in the face.
    ox = w / 2.0 - (left + right) / 2.0 * sx
    oy = h / 2.0 + (bottom + top) / 2.0 * sy
    edges = []
    for ring in outlines:
        for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
            edges.append((ox + ax * sx, oy - ay * sy, ox + bx * sx, oy - by * sy))
    rows = [[0.0] * w for _ in range(h)]
    for y in range(h):
        for sy in range(SAMPLES):
            v = y + (sy + 0.5) / SAMPLES
            crossings = sorted(ax + (v - ay) * (bx - ax) / (by - ay) for ax, ay, bx, by in edges
                               if (ay > v) != (by > v))
            for x in range(w):
                for sx in range(SAMPLES):
                    u = x + (sx + 0.5) / SAMPLES
                    # Inside where an odd number of the row's crossings lie to the left.
                    if sum(1 for c in crossings if c < u) % 2:
                        rows[y][x] += 1.0 / (SAMPLES * SAMPLES)
    return rows


def draw(px, x0, y0, w, h, text, colour, border, margin=2, face=None, fill=False):
    """The text in its colour with a one-pixel border, centred in the region."""
    face = face or Face(HUD_FACE)
    ink = coverage(face, text, w, h, margin, fill)
    for y in range(h):
        for x in range(w):
            near = max(ink[j][i] for j in range(max(0, y - 1), min(h, y + 2)) for i in range(max(0, x - 1), min(w, x + 2)))
            if near <= 0.0:
                continue
            share = ink[y][x]
            r = [int(b + (c - b) * share + 0.5) for b, c in zip(border[:3], colour[:3])]
            px[y0 + y][x0 + x] = tuple(r) + (int(255 * min(1.0, near * 1.5) + 0.5),)
