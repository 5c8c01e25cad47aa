#!/usr/bin/env python3
"""Builds the lookup files of data/: "dxcalls.dat" (call-sign prefixes with a position for the
DX-cluster map) from the country file cty.dat, and "NWSposns.dat" (positions of the NWS
reporting sites) from the METAR station list of weather-util-data.

dxcalls.dat is a table of range starts: one prefix and two whole-degree numbers (latitude,
longitude west positive) a line, in ascending order, ending with "END".  A call takes the last
entry not greater than its own first characters, so every block of prefixes that belongs to
another country than the one around it needs an entry where it starts and one where it ends.
Calls of the USA and Canada are looked up by district: "#" or "*" and the call's digit.
Unassigned blocks get no entry of their own.

NWSposns.dat: columns 1-5 the site identifier, 8-11 latitude DDMM, 13-17 longitude DDDMM
(west), from 20 the site's name.
"""

import argparse
import gzip
import math
import os
import re

MAX_PREFIXES = 451
ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"

# Centres of the call districts, looked up by "#" + digit (USA) and "*" + digit (Canada).
US_DISTRICTS = {
    "0": (42, 98), "1": (43, 71), "2": (42, 75), "3": (40, 77), "4": (34, 83),
    "5": (32, 97), "6": (37, 120), "7": (43, 114), "8": (40, 83), "9": (41, 88),
}
CANADA_DISTRICTS = {
    "0": (64, 90), "1": (45, 64), "2": (48, 72), "3": (45, 79), "4": (51, 98),
    "5": (52, 106), "6": (53, 114), "7": (50, 123), "8": (63, 115), "9": (46, 66),
}


def parse_cty(path):
    """Prefix -> (latitude, longitude west positive, country) for prefixes of up to three
    characters (longer ones and whole calls are left out)."""
    with open(path, encoding="latin-1") as f:
        text = f.read()
    prefixes = {}
    calls = {}
    for block in text.split(";"):
        if ":" not in block:
            continue
        fields = block.split(":")
        if len(fields) < 9:
            continue
        name = fields[0].strip()
        primary = fields[7].strip()
        if primary.startswith("*"):
            continue  # entities counted only by one contest, overlapping real ones
        lat, lon = float(fields[4]), float(fields[5])
        # How many prefixes and single calls the file knows for a country is a fair measure
        # of how often it is heard.
        calls[name] = fields[8].count(",") + 1
        for item in fields[8].replace("\n", "").split(","):
            item = item.strip()
            if not item or item.startswith("="):
                continue
            own = re.search(r"<(-?[\d.]+)/(-?[\d.]+)>", item)
            prefix = re.sub(r"[\(\[<{~].*", "", item).upper()
            if not prefix or len(prefix) > 3 or not re.fullmatch("[0-9A-Z]+", prefix):
                continue
            if name == "Asiatic Russia" and len(prefix) == 3 and prefix[:2] not in ("UA", "RA"):
                # Every Russian block has Asian districts; only the common UA and RA blocks
                # are worth the table's room.
                continue
            where = (float(own.group(1)), float(own.group(2))) if own else (lat, lon)
            prefixes.setdefault(prefix, (where[0], where[1], name))
    return prefixes, calls


def after_block(prefix):
    """The first text after every text that begins with prefix, or None at the end."""
    p = prefix.rstrip("Z")
    if not p:
        return None
    last = ALPHABET.index(p[-1])
    return p[:-1] + ALPHABET[last + 1]


def whole_degrees(lat, lon):
    """Rounded, but never 0: a 0 in either number means "no position"."""
    la, lo = int(round(lat)), int(round(lon))
    return (la or (1 if lat >= 0 else -1)), (lo or (1 if lon >= 0 else -1))


def reachable(prefix):
    """Whether a call can be looked up under this prefix: calls of the USA (A, K, N, W with a
    digit or A to G) and VE, VA calls are looked up by district instead."""
    if prefix[:2] in ("VE", "VA"):
        return False
    t = prefix[:2]
    for lead, low in (("A", "A9"), ("K", "K/"), ("N", "N/"), ("W", "W/")):
        if len(t) == 2 and t[0] == lead and low < t < lead + "H":
            return False
    return True


def merge_near(table, limit, calls):
    """Drops the entries that move a spot the least (a country that starts next to one in
    the same area) until the table fits: a spot only needs to land in the right area.
    Returns the table and the largest move, in degrees."""
    table = list(table)

    def move(i):
        a, b = table[i - 1], table[i]
        return math.hypot(a[1] - b[1], (a[2] - b[2]) * math.cos(math.radians(a[1])))

    def cost(i):
        # Moving the spots of a busy country costs more than those of a rare island.
        # Blocks of one character are the biggest countries, of two whole countries; those of
        # three mostly
        # islands or districts.
        short = {1: 12.0, 2: 4.0}.get(len(table[i][0]), 1.0)
        return move(i) * (short + math.log10(1.0 + calls.get(table[i][3], 0)))

    worst = 0.0
    while len(table) > limit:
        i = min(range(1, len(table)), key=cost)
        worst = max(worst, move(i))
        del table[i]
        # The next entry may now repeat the country before it.
        if i < len(table) and table[i][3] == table[i - 1][3]:
            del table[i]
    return table, worst


def prefix_table(prefixes):
    prefixes = {p: v for p, v in prefixes.items() if reachable(p)}
    def owner(text):
        for n in range(len(text), 0, -1):
            if text[:n] in prefixes:
                return prefixes[text[:n]]
        return None

    starts = set(prefixes)
    for p in prefixes:
        end = after_block(p)
        if end:
            starts.add(end)
    table = []
    for start in sorted(starts):
        value = owner(start)
        if value is None:
            # An unassigned block: rather than spend an entry on it, let the country before
            # it run on (such calls are not heard in practice).
            continue
        pos = whole_degrees(value[0], value[1])
        name = value[2]
        if table and table[-1][3] == name:
            continue  # the same country goes on
        table.append((start, pos[0], pos[1], name))
    return table


def dxcalls_text(cty_path):
    table = [None] * 20
    prefixes, calls = parse_cty(cty_path)
    table, threshold = merge_near(prefix_table(prefixes), MAX_PREFIXES - len(table), calls)
    table = [("#" + d, *US_DISTRICTS[d], "USA") for d in sorted(US_DISTRICTS)] + \
        [("*" + d, *CANADA_DISTRICTS[d], "Canada") for d in sorted(CANADA_DISTRICTS)] + table
    if len(table) > MAX_PREFIXES:
        raise SystemExit("dxcalls.dat: %d prefixes, at most %d fit" % (len(table), MAX_PREFIXES))
    lines = ["%s,%d,%d" % (p, lat, lon) for p, lat, lon, _ in table]
    lines.append("END,0,0")
    return "\r\n".join(lines) + "\r\n", len(table), threshold


def dm(value, width):
    """Degrees as whole degrees and minutes, zero-filled: 39.17 -> 3910."""
    deg = int(value)
    minutes = int(round((value - deg) * 60))
    if minutes == 60:
        deg, minutes = deg + 1, 0
    return "%0*d%02d" % (width - 2, deg, minutes)


def nws_text(stations_path):
    with gzip.open(stations_path, "rt", encoding="utf-8") as f:
        text = f.read()
    sites = []
    for m in re.finditer(r"^\[(\w+)\]\n((?:[^\[\n].*\n)*)", text, re.M):
        ident, body = m.group(1).upper(), m.group(2)
        d = re.search(r"^description = (.*)$", body, re.M)
        loc = re.search(r"^location = \((-?[\d.]+), (-?[\d.]+)\)", body, re.M)
        if not d or not loc or len(ident) != 4:
            continue
        desc = d.group(1)
        if not re.search(r", (United States( of America)?|US)$", desc):
            continue
        lat = math.degrees(float(loc.group(1)))
        lon = -math.degrees(float(loc.group(2)))
        if not (0 < lat < 90 and 0 < lon < 180):
            continue
        name = re.sub(r", (United States( of America)?|US)$", "", desc)
        name = name.encode("ascii", "ignore").decode("ascii")[:50]
        sites.append("%-5s  %s %s  %s" % (ident, dm(lat, 4), dm(lon, 5), name))
    sites.sort()
    return "\r\n".join(sites) + "\r\n", len(sites)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))), "data"))
    parser.add_argument("--cty", default="/usr/share/hamradio-files/cty.dat")
    parser.add_argument("--stations", default="/usr/share/weather-util/stations.gz")
    args = parser.parse_args()
    text, n, threshold = dxcalls_text(args.cty)
    with open(os.path.join(args.out, "dxcalls.dat"), "w", newline="", encoding="ascii") as f:
        f.write(text)
    print("dxcalls.dat: %d prefixes (merging moved some spots by up to %.0f degrees)"
          % (n, threshold))
    text, n = nws_text(args.stations)
    with open(os.path.join(args.out, "NWSposns.dat"), "w", newline="", encoding="ascii") as f:
        f.write(text)
    print("NWSposns.dat: %d sites" % n)


if __name__ == "__main__":
    main()
