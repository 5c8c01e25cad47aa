#!/usr/bin/env python3
"""The VANTRO map converter: vector lines and place names in, map files and map-list entries out.

A map file is plain text read item by item:

    OriginLat,<comment>         seven header lines, each a number, a comma and a comment
    OriginLon,<comment>         (longitude west positive)
    UnitsPerDeg,<comment>
    0,<comment>                 four values the program does not use
    ...
    <title line>
    0,0,<colour>,<name>         a polyline starts: x = 0, then the colour
    x,y                         its points, map units east and south of the origin
    ...
    0,-1,0,LABELS               the label section follows
    <name>,<lat>,<lon>,<MaxRange>

A map-list entry is "<file name>,<lat>,<lon>,<range>,<comment>": the view chooses the last
entry whose range exceeds the view's range plus the distance of the view's centre from the
entry's centre (60 miles to a degree, the longitude distance shrunk by the cosine of the
view's latitude).

Use as a program to convert GeoJSON of your own area:

    tools/mapconv.py --name MYAREA.MAP --centre 51.5 -0.1 --range 64 \\
        --lines roads.geojson:12 --lines coast.geojson:3 --labels towns.geojson:name:population \\
        --out MAPS

Longitudes given on the command line are east positive, as in GeoJSON; the files written use
the program's west-positive convention.  The entry line for the map list is printed.
"""

import argparse
import json
import math
import re
import sys
import unicodedata

MAX_RECORDS = 3000
MAX_LABELS = 99
MILES_PER_DEG = 60.0
# Screen geometry of the 640 x 350 display: pixels per degree of latitude are 10000 / range,
# a degree of longitude is 480/350 x cos(latitude) times as wide.
PIXELS_PER_DEG_AT_RANGE_1 = 10000.0
ASPECT = 1.3714286
# A view at range v shows 320 pixels either side of its centre (1.4 v miles) and 175 above
# and below (1.05 v miles); a map chosen for views up to its own range must hold its lines
# that far out or the screen edges stay empty.
HALF_WIDTH_MILES = 1.4
HALF_HEIGHT_MILES = 1.05
SMALLEST_RANGE = 0.125
WATER, BORDER, MINOR = 3, 6, 8


# ----------------------------------------------------------------------------------------------
# Geometry


class Box:
    """A latitude/longitude rectangle, longitude west positive, possibly beyond +-180 so that
    a map near the date line keeps its lines continuous."""

    def __init__(self, south, north, east, west):
        self.south, self.north, self.east, self.west = south, north, east, west

    def contains(self, lat, lon):
        return self.south <= lat <= self.north and self.east <= lon <= self.west


def unwrap(lon, centre):
    """The longitude as the copy nearest the centre (within 180 degrees of it)."""
    while lon - centre > 180.0:
        lon -= 360.0
    while lon - centre < -180.0:
        lon += 360.0
    return lon


def data_box(lat, lon, rng, scale=1.0):
    """The area whose lines a map of this centre and range must hold: every screen that the
    map is chosen for lies inside it."""
    half_lat = HALF_HEIGHT_MILES * rng * scale / MILES_PER_DEG
    # Beyond 84 degrees there is only the closing edge of the polar polygons to draw.
    south, north = max(-84.0, lat - half_lat), min(84.0, lat + half_lat)
    # The view may sit at the poleward edge of the map's cover, where a degree of longitude
    # is narrowest (followed up to 80 degrees, where the projection is stretched fivefold).
    edge = min(80.0, max(abs(south), abs(north)))
    half_lon = HALF_WIDTH_MILES * rng * scale / (MILES_PER_DEG * math.cos(math.radians(edge)))
    half_lon = min(180.0, half_lon)
    return Box(south, north, lon - half_lon, lon + half_lon)


def clip_segment(box, p, q):
    """Liang-Barsky clip of segment p-q (lat, lon) to the box; None when outside."""
    (y0, x0), (y1, x1) = p, q
    dx, dy = x1 - x0, y1 - y0
    t0, t1 = 0.0, 1.0
    for pe, qe in ((-dx, x0 - box.east), (dx, box.west - x0), (-dy, y0 - box.south),
                   (dy, box.north - y0)):
        if pe == 0:
            if qe < 0:
                return None
            continue
        r = qe / pe
        if pe < 0:
            if r > t1:
                return None
            t0 = max(t0, r)
        else:
            if r < t0:
                return None
            t1 = min(t1, r)
    return ((y0 + t0 * dy, x0 + t0 * dx), (y0 + t1 * dy, x0 + t1 * dx))


def clip_line(line, box):
    """A polyline of (lat, lon) cut to the box: the pieces inside it."""
    pieces, current = [], []
    for p, q in zip(line, line[1:]):
        seg = clip_segment(box, p, q)
        if seg is None:
            if current:
                pieces.append(current)
                current = []
            continue
        a, b = seg
        if current and current[-1] == a:
            current.append(b)
        else:
            if current:
                pieces.append(current)
            current = [a, b]
        if b != q:  # left the box
            pieces.append(current)
            current = []
    if current:
        pieces.append(current)
    if len(line) == 1 and box.contains(*line[0]):
        pieces.append(list(line))
    return pieces


def split_at_date_line(line, centre):
    """Unwraps longitudes around the centre and splits where a line jumps across the far
    side of the globe (a border that runs along the date line)."""
    pieces, current = [], []
    for lat, lon in line:
        lon = unwrap(lon, centre)
        if current and abs(lon - current[-1][1]) > 180.0:
            pieces.append(current)
            current = []
        current.append((lat, lon))
    if current:
        pieces.append(current)
    return pieces


def significance(line, coslat):
    """Douglas-Peucker significance of every point: the tolerance (degrees of latitude) up to
    which simplification keeps it.  End points are always kept."""
    n = len(line)
    sig = [0.0] * n
    if n == 0:
        return sig
    sig[0] = sig[-1] = math.inf
    pts = [(lon * coslat, lat) for lat, lon in line]
    stack = [(0, n - 1, math.inf)]
    while stack:
        a, b, parent = stack.pop()
        if b - a < 2:
            continue
        ax, ay = pts[a]
        bx, by = pts[b]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        best, best_i = -1.0, a + 1
        for i in range(a + 1, b):
            px, py = pts[i]
            if length == 0:
                d = math.hypot(px - ax, py - ay)
            else:
                d = abs(dx * (ay - py) - dy * (ax - px)) / length
            if d > best:
                best, best_i = d, i
        # A point never outlives the point whose split made it a candidate.
        value = min(best, parent)
        sig[best_i] = value
        stack.append((a, best_i, value))
        stack.append((best_i, b, value))
    return sig


def visibility_range(point, lat, lon, rng, coslat, smallest):
    """The smallest view range at which a point can be on screen while this map is chosen:
    the view's centre stays within (range - view range) of the map's centre, and the screen
    reaches 1.05 view ranges north and south of it, 1.4 east and west."""
    north = abs(point[0] - lat) * MILES_PER_DEG
    east = abs(point[1] - lon) * MILES_PER_DEG * coslat
    need = smallest
    if east > rng:
        need = max(need, (east - rng) / (HALF_WIDTH_MILES - 1.0))
    if north > rng:
        need = max(need, (north - rng) / (HALF_HEIGHT_MILES - 1.0))
    return min(need, max(rng, smallest))


def extent(line, coslat):
    lats = [p[0] for p in line]
    lons = [p[1] * coslat for p in line]
    return max(max(lats) - min(lats), max(lons) - min(lons))


# ----------------------------------------------------------------------------------------------
# Labels


# Shortenings tried in turn until a name fits 12 characters: the usual abbreviations of
# place-name words first, then the longest word cut with a full stop.
ABBREVIATIONS = [("Saint ", "St "), ("Sainte ", "Ste "), ("Mount ", "Mt "), ("Fort ", "Ft "),
                 ("Port ", "Pt "), ("Point ", "Pt "), (" Springs", " Spgs"),
                 (" Spring", " Spg"), (" Heights", " Hts"), (" Beach", " Bch"),
                 (" Village", " Vlg"), (" Junction", " Jct"), (" Center", " Ctr"),
                 (" Falls", " Fls"), (" Harbor", " Hbr"), (" Valley", " Vly"),
                 (" Station", " Sta"), (" Island", " I."), (" Islands", " Is."),
                 ("North ", "N "), ("South ", "S "), ("East ", "E "), ("West ", "W "),
                 ("New ", "N."), (" City", ""), ("Republic", "Rep."), ("United ", "U."),
                 ("Central ", "C.")]


OVERRIDES = {"Massachusetts": "Mass.", "United States of America": "USA",
             "Bosnia and Herz.": "Bosnia-Herz.", "Central African Rep.": "C.Afr.Rep.",
             "Dem. Rep. Congo": "DR Congo", "District of Columbia": "",
             "Washington, D.C.": "Washington"}


LETTERS = str.maketrans({"Ł": "L", "ł": "l", "Ø": "O", "ø": "o", "Đ": "D", "đ": "d",
                         "ß": "ss", "Æ": "AE", "æ": "ae", "Œ": "OE", "œ": "oe", "Þ": "Th",
                         "þ": "th", "ð": "d", "ı": "i", "Ħ": "H", "ħ": "h"})


def shorten(text, width):
    """Cuts the longest word of a name, with a full stop, until the name fits; a name that
    is one word is cut at the width."""
    words = text.split(" ")
    while len(" ".join(words)) > width and len(words) > 1:
        i = max(range(len(words)), key=lambda k: len(words[k].rstrip(".")))
        word = words[i].rstrip(".")
        if len(word) <= 4:
            break  # nothing worth cutting: the name is cut at the width
        over = len(" ".join(words)) - width
        keep = max(3, len(word) - over - 1)
        words[i] = word[:keep] + "."
    return " ".join(words)[:width].strip()


def label_text(name, width=12):
    """A place name as the map shows it: plain ASCII, at most 12 characters with its blanks,
    no character that the list reader would take for a delimiter or a symbol code."""
    name = OVERRIDES.get(name, name)
    # Letters that do not decompose into a plain letter and a mark.
    name = name.translate(LETTERS)
    text = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode("ascii")
    text = " ".join(text.replace(",", " ").replace('"', "").split()).lstrip("$*")
    for long, short in ABBREVIATIONS:
        if len(text) <= width:
            break
        if text.endswith(long.rstrip()) and long.startswith(" "):
            text = text[:-len(long.rstrip())] + short.rstrip()
        text = text.replace(long, short)
    if len(text) > width:
        text = drop_river_part(text)
    if len(text) > width:
        text = shorten(text, width)
    return text.strip()


# Words that join a town's name to the river or region it stands on ("Frankfurt am Main",
# "Stratford-upon-Avon"): a name too long keeps the town's part.
JOINING_WORDS = {"am", "an", "im", "upon", "on", "sur", "bei", "ob", "nad", "pod"}


def drop_river_part(text):
    words = re.split(r"([ -])", text)
    for i in range(2, len(words), 2):
        if words[i].lower() in JOINING_WORDS:
            return "".join(words[:i - 1])
    return text


class Place:
    """A candidate label: its text, position (west positive), weight (bigger first), and
    whether it names a country rather than a town."""

    def __init__(self, name, lat, lon, weight, region=False):
        self.text = label_text(name)
        self.lat, self.lon, self.weight, self.region = lat, lon, weight, region


def range_levels(top, bottom=SMALLEST_RANGE):
    """Powers of two from the largest not above `top` down to `bottom`."""
    level = 2.0 ** math.floor(math.log2(top))
    levels = []
    while level >= bottom:
        levels.append(level)
        level /= 2.0
    return levels


def city_threshold(level):
    """The smallest town worth a label at a range: a few hundred people per mile of range."""
    return 400.0 * level


def choose_labels(places, centre_lat, centre_lon, top_range, box, limit=MAX_LABELS,
                  finest=SMALLEST_RANGE):
    """Labels with a MaxRange each, so that at no range two of them crowd each other.

    Going from the widest range to the closest, the heaviest places that keep clear of every
    label already shown at that range get that range as their MaxRange.  A label is drawn at
    every range up to its MaxRange, where the labels only spread further apart."""
    coslat = math.cos(math.radians(centre_lat))
    candidates = []
    for p in places:
        if p.text and box.contains(p.lat, unwrap(p.lon, centre_lon)):
            candidates.append(Place(p.text, p.lat, unwrap(p.lon, centre_lon), p.weight,
                                    p.region))
    candidates.sort(key=lambda p: -p.weight)
    candidates = candidates[:4000]
    chosen = []  # (place, max_range)
    levels = range_levels(min(top_range, 8192.0), min(max(finest, 4.0), top_range / 2))
    for n, level in enumerate(levels):
        # Share the town labels out over the ranges, so that close views get their towns too.
        # The names of countries do not count against a range's share: over a crowded corner
        # of Europe they would leave no room for the towns of the widest view (Frankfurt).
        towns = sum(1 for p, _ in chosen if not p.region)
        quota = towns + max(1, (limit - len(chosen)) // (len(levels) - n))
        ppd = PIXELS_PER_DEG_AT_RANGE_1 / level
        sx, sy = ppd * ASPECT * coslat, ppd

        def rect(p):
            # The text ends at the point and fills one 14-pixel row around it; keep a
            # character's width and a few pixels clear on every side.
            x, y = -p.lon * sx, -p.lat * sy
            return (x - 8 * len(p.text) - 16, y - 11, x + 8, y + 11)

        shown = [rect(p) for p, _ in chosen]
        taken = {id(p) for p, _ in chosen}
        reach_n = top_range + (HALF_HEIGHT_MILES - 1.0) * level
        reach_e = top_range + (HALF_WIDTH_MILES - 1.0) * level
        for p in candidates:
            if len(chosen) >= limit or (towns >= quota and not p.region):
                continue
            if id(p) in taken:
                continue
            if p.weight < 1e12 and p.weight < city_threshold(level):  # not a region, capital or city
                continue
            if (abs(p.lat - centre_lat) * MILES_PER_DEG > reach_n or
                    abs(p.lon - centre_lon) * MILES_PER_DEG * coslat > reach_e):
                continue
            r = rect(p)
            if any(r[0] < s[2] and s[0] < r[2] and r[1] < s[3] and s[1] < r[3] for s in shown):
                continue
            chosen.append((p, level))
            shown.append(r)
            taken.add(id(p))
            towns += not p.region
    return chosen


# ----------------------------------------------------------------------------------------------
# One map


class Feature:
    """Polylines of one colour; points are (lat, lon) with longitude west positive.  An
    optional feature (rivers, lakes, county lines) fills what room the record limit leaves once
    the required ones (shores, borders) have their detail, its largest lines first."""

    def __init__(self, lines, colour, name="", optional=False):
        self.lines, self.colour, self.name, self.optional = lines, colour, name, optional
        self._boxes = None

    def boxes(self):
        """Each line's south, north, east and west edge (west positive), computed once."""
        if self._boxes is None:
            self._boxes = []
            for line in self.lines:
                lats = [p[0] for p in line]
                lons = [p[1] for p in line]
                self._boxes.append((min(lats), max(lats), min(lons), max(lons)))
        return self._boxes

    def lines_near(self, box):
        """The lines that may reach into the box (the ones that cannot are skipped unread)."""
        for line, (s, n, e, w) in zip(self.lines, self.boxes()):
            if n < box.south or s > box.north:
                continue
            if w - e < 180 and not any(w + k >= box.east and e + k <= box.west
                                       for k in (-360.0, 0.0, 360.0)):
                continue
            yield line


class MapResult:
    def __init__(self, name, lat, lon, rng, units, records, labels, tolerance, title):
        self.name, self.lat, self.lon, self.range = name, lat, lon, rng
        self.units, self.records, self.labels = units, records, labels
        self.tolerance, self.title = tolerance, title

    def entry(self, comment=""):
        return "%s,%s,%s,%s, %s" % (self.name, num(self.lat), num(self.lon), num(self.range),
                                    comment or self.title)


def num(value, digits=4):
    text = ("%.*f" % (digits, value)).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def make_map(name, title, lat, lon, rng, features, places, smallest_range, box=None,
             max_records=MAX_RECORDS, label_limit=MAX_LABELS, min_units=None):
    """Builds one map: lines cut to the map's area, simplified for the closest range it will be
    drawn at (or further when that is needed to stay within the record limit), the units per
    degree as fine as 16-bit coordinates allow, and the labels."""
    box = box or data_box(lat, lon, rng)
    if min_units:
        # A map that must draw at close ranges needs fine units, and 16-bit coordinates then
        # reach only so far from the origin: its far margin is cut.
        reach = 32600.0 / min_units
        box = Box(max(box.south, lat - reach), min(box.north, lat + reach),
                  max(box.east, lon - reach), min(box.west, lon + reach))
    coslat = math.cos(math.radians(lat))
    # Cut every line to the box, keeping colour order (later colours draw over earlier ones).
    # A point outside the map's own range shows only on screens of a wider range, so it needs
    # proportionally less detail.
    pieces = []
    for feature in features:
        for line in feature.lines_near(box):
            for part in split_at_date_line(line, lon):
                for cut in clip_line(part, box):
                    sig = significance(cut, coslat)
                    weights = [visibility_range(p, lat, lon, rng, coslat, smallest_range)
                               for p in cut]
                    sig = [s * smallest_range / w for s, w in zip(sig, weights)]
                    pieces.append((feature.colour, cut, sig,
                                   extent(cut, coslat) * smallest_range / min(weights),
                                   feature.optional))
    # One pixel at the closest range this map is drawn at.
    tolerance = smallest_range / PIXELS_PER_DEG_AT_RANGE_1

    def cost(piece, tol):
        _, line, sig, ext, _ = piece
        if ext < tol and len(line) > 1:
            return 0
        return 1 + sum(1 for s in sig if s > tol)

    required = [pc for pc in pieces if not pc[4]]
    optional = [pc for pc in pieces if pc[4]]

    def count(tol):
        return 1 + sum(cost(pc, tol) for pc in required)  # 1: the record that starts the labels

    def optional_count(tol):
        return sum(cost(pc, tol) for pc in optional if pc[3] >= 4 * tol)

    def least_tolerance(counter, budget, start):
        """The least simplification from `start` up at which `counter` comes within budget."""
        if counter(start) <= budget:
            return start
        low, high = start, max(start * 2, 1e-6)
        while counter(high) > budget and high < 1e3:
            low, high = high, high * 2
        for _ in range(30):
            mid = (low + high) / 2
            if counter(mid) > budget:
                low = mid
            else:
                high = mid
        return high

    # Shores and borders leave half the records to the rivers, lakes and county lines when these
    # would take that many, so that the land between the shores is not left empty.
    budget = max_records - min(optional_count(tolerance), max_records // 2)
    tolerance = least_tolerance(count, budget, tolerance)

    # Rivers, lakes and county lines in what room is left: all of them, simplified as much as it
    # takes to fit, the smallest ones (shorter than a few times the simplification) left out.
    room = max_records - count(tolerance)
    water_tolerance = least_tolerance(optional_count, room, tolerance) if optional else tolerance
    lines = []
    for colour, line, sig, ext, is_optional in pieces:
        tol = water_tolerance if is_optional else tolerance
        if ext < (4 * tol if is_optional else tol) and len(line) > 1:
            continue
        lines.append((colour, [p for p, s in zip(line, sig) if s > tol]))


    # The finest units that keep every point within a 16-bit integer.
    reach = 1e-9
    for _, line in lines:
        for plat, plon in line:
            reach = max(reach, abs(lon - plon), abs(lat - plat))
    units = min(32000, int(32700 / reach))

    records = []
    for colour, line in lines:
        points = []
        for plat, plon in line:
            x = round((lon - plon) * units)
            y = round((lat - plat) * units)
            if x == 0:  # x = 0 marks a polyline start; move the point by one unit
                x = 1
            if not points or points[-1] != (x, y):
                points.append((x, y))
        if len(points) == 1 and len(line) > 1:
            continue  # a line shorter than one unit
        records.append((0, colour))
        records.extend(points)
    if len(records) + 1 > max_records:
        raise ValueError("%s: %d records" % (name, len(records) + 1))

    labels = choose_labels(places, lat, lon, rng, box, label_limit, smallest_range)
    return MapResult(name, lat, lon, rng, units, records,
                     [(p.text, p.lat, p.lon, r) for p, r in labels], tolerance, title)


def map_file_text(result):
    """The map file, with CR LF line ends."""
    out = [
        "%s,Origin latitude (north positive)" % num(result.lat, 5),
        "%s,Origin longitude (west positive)" % num(result.lon, 5),
        "%d,Map units per degree" % result.units,
        "0,Not used", "0,Not used", "0,Not used", "0,Not used",
        result.title,
    ]
    colour_names = {WATER: "water", BORDER: "border", MINOR: "minor boundary"}
    for x, y in result.records:
        if x == 0:
            out.append("0,0,%d,%s" % (y, colour_names.get(y, "line")))
        else:
            out.append("%d,%d" % (x, y))
    out.append("0,-1,0,LABELS")
    for text, lat, lon, max_range in result.labels:
        out.append("%s,%s,%s,%s" % (text, num(lat), num(lon), num(max_range)))
    return "\r\n".join(out) + "\r\n"


def write_map(result, folder):
    import os
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, result.name), "w", newline="", encoding="ascii") as f:
        f.write(map_file_text(result))


def map_list_text(lat, lon, rng, entries, comments, default_list=False):
    """A map list: the default view, the comment block and the entries (most general first)."""
    first = " Default centre latitude"
    if default_list:
        # The word DEFAULT from the 15th character on marks the list shipped for new users.
        first = " Centre lat - DEFAULT map list; set your own position to replace it"
    out = ["%s,%s" % (num(lat), first),
           "%s, Default centre longitude (west positive)" % num(lon),
           "%s, Default range (miles)" % num(rng),
           "0, Entries: file name, centre latitude, longitude (west positive), range (miles)"]
    out.extend(comments)
    out.append("* BEGIN *")
    out.extend(ordered_entries(entries))
    return "\r\n".join(out) + "\r\n"


def entry_range(entry):
    return float(entry.split(",")[3])


def ordered_entries(entries):
    """Entries in the order the program's choice rule needs: it draws the last entry that
    covers the view, so every entry must come after each larger one that overlaps it.  Larger
    ranges first does that for every pair, overlapping or not; entries of equal range keep
    their order."""
    names = [e.split(",")[0] for e in entries]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        raise ValueError("map names listed twice: %s" % ", ".join(dupes))
    return sorted(entries, key=lambda e: -entry_range(e))


# ----------------------------------------------------------------------------------------------
# GeoJSON input


def geojson_lines(geometry):
    """The lines of a GeoJSON geometry as lists of (lat, lon west positive)."""
    kind, coords = geometry["type"], geometry.get("coordinates")

    def conv(seq):
        return [(float(p[1]), -float(p[0])) for p in seq]

    if kind == "LineString":
        return [conv(coords)]
    if kind == "MultiLineString" or kind == "Polygon":
        return [conv(c) for c in coords]
    if kind == "MultiPolygon":
        return [conv(ring) for poly in coords for ring in poly]
    if kind == "GeometryCollection":
        return [l for g in geometry["geometries"] for l in geojson_lines(g)]
    return []


COLOUR_WORDS = {"water": WATER, "coast": WATER, "border": BORDER, "boundary": BORDER,
                "minor": MINOR, "county": MINOR}


def colour_of(value, default):
    if value is None:
        return default
    if isinstance(value, (int, float)):
        return int(value)
    text = str(value).strip().lower()
    if text.isdigit():
        return int(text)
    return COLOUR_WORDS.get(text, default)


def read_geojson(path, default_colour, colour_property="colour"):
    """Features of a GeoJSON file: lines by colour and points as places."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    items = data["features"] if data.get("type") == "FeatureCollection" else [data]
    by_colour, points = {}, []
    for item in items:
        geometry = item.get("geometry") if item.get("type") == "Feature" else item
        props = item.get("properties") or {}
        if not geometry:
            continue
        if geometry["type"] in ("Point", "MultiPoint"):
            coords = [geometry["coordinates"]] if geometry["type"] == "Point" else \
                geometry["coordinates"]
            for c in coords:
                points.append((props, float(c[1]), -float(c[0])))
            continue
        colour = colour_of(props.get(colour_property), default_colour)
        by_colour.setdefault(colour, []).extend(geojson_lines(geometry))
    return [Feature(lines, colour) for colour, lines in by_colour.items()], points


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--name", required=True, help="map file name, at most 12 characters")
    parser.add_argument("--title", default="", help="title line of the map file")
    parser.add_argument("--centre", nargs=2, type=float, required=True, metavar=("LAT", "LON"),
                        help="centre, longitude east positive as in GeoJSON")
    parser.add_argument("--range", type=float, required=True, help="map range, miles")
    parser.add_argument("--smallest-range", type=float, default=SMALLEST_RANGE,
                        help="closest view range the map must draw at (default 0.125)")
    parser.add_argument("--lines", action="append", default=[], metavar="FILE[:COLOUR]",
                        help="GeoJSON lines or polygons; COLOUR is the default colour class "
                             "(3 water, 6 borders, 8 dashed); a feature's 'colour' property "
                             "overrides it")
    parser.add_argument("--colour-property", default="colour")
    parser.add_argument("--labels", action="append", default=[],
                        metavar="FILE[:NAMEPROP[:WEIGHTPROP]]",
                        help="GeoJSON points named by NAMEPROP (default name), heaviest first")
    parser.add_argument("--out", default=".", help="folder for the map file")
    args = parser.parse_args(argv)

    if len(args.name) > 12:
        parser.error("a map file name has at most 12 characters")
    features, places = [], []
    for spec in args.lines:
        path, _, colour = spec.partition(":")
        f, _ = read_geojson(path, int(colour or BORDER), args.colour_property)
        features.extend(f)
    for spec in args.labels:
        parts = spec.split(":")
        name_prop = parts[1] if len(parts) > 1 else "name"
        weight_prop = parts[2] if len(parts) > 2 else None
        _, points = read_geojson(parts[0], BORDER)
        for props, lat, lon in points:
            if props.get(name_prop):
                weight = float(props.get(weight_prop) or 0) if weight_prop else 0.0
                places.append(Place(str(props[name_prop]), lat, lon, weight))
    lat, lon = args.centre[0], -args.centre[1]
    result = make_map(args.name.upper(), args.title or args.name, lat, lon, args.range,
                      features, places, args.smallest_range)
    write_map(result, args.out)
    print(result.entry())
    print("%s: %d records, %d labels, %d units per degree" %
          (result.name, len(result.records) + 1, len(result.labels), result.units),
          file=sys.stderr)


if __name__ == "__main__":
    main()
