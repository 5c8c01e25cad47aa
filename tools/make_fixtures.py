#!/usr/bin/env python3
"""Writes (or with --check, verifies) the map fixtures of tests/fixtures/geo/:

  tiny.geojson     a hand-written area: a shore, a border, a county line and two towns
  TINY.MAP         what the converter makes of it
  tiny_points.txt  the points and labels the map must give back, written by the converter's
                   own reckoning, so that the C++ round-trip test needs no Python
  land_points.txt  view centres on land, by map list, for the coverage walk (needs the
                   sources that `make maps` installs; skipped without them)
"""

import argparse
import io
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mapconv as mc  # noqa: E402

ROOT = os.path.dirname(HERE)
GEO = os.path.join(ROOT, "tests", "fixtures", "geo")
TINY_ARGS = ["--name", "TINY.MAP", "--title", "Round-trip fixture", "--centre", "39.0", "-76.5",
             "--range", "16", "--lines", None, "--labels", None]


def tiny_map(folder):
    """Runs the converter as a user would and returns the map file's text."""
    src = os.path.join(GEO, "tiny.geojson")
    args = list(TINY_ARGS)
    args[args.index("--lines") + 1] = src + ":6"
    args[args.index("--labels") + 1] = src + ":name:population"
    out = subprocess.run([sys.executable, os.path.join(HERE, "mapconv.py")] + args +
                         ["--out", folder], check=True, capture_output=True, text=True)
    with open(os.path.join(folder, "TINY.MAP"), newline="", encoding="ascii") as f:
        return f.read(), out.stdout.strip()


def expected_points():
    """The polylines and labels the converter keeps from the fixture: all points (it is far
    below the record limit and its detail above a pixel at the closest range), in the
    converter's colour and label rules."""
    features, points = mc.read_geojson(os.path.join(GEO, "tiny.geojson"), 6)
    lines = []
    for f in features:
        for line in f.lines:
            lines.append((f.colour, line))
    out = io.StringIO()
    out.write("# colour, then latitude and longitude (west positive) of each point\n")
    for colour, line in lines:
        out.write("line %d\n" % colour)
        for lat, lon in line:
            out.write("%.6f %.6f\n" % (lat, lon))
    places = [mc.Place(props["name"], lat, lon, float(props.get("population", 0)))
              for props, lat, lon in points]
    box = mc.data_box(39.0, 76.5, 16)
    for place, max_range in mc.choose_labels(places, 39.0, 76.5, 16, box):
        out.write("label %s|%.4f %.4f %g\n" % (place.text, place.lat, place.lon, max_range))
    return out.getvalue()


def land_points():
    """Grid points on land for each list's own area (US states; Europe; Australia and New
    Zealand), as 'LIST lat lon' with longitude west positive."""
    import make_maps as mm
    import topojson as tj
    mods = os.path.join(ROOT, "build-maps", "node_modules")
    if not os.path.isdir(mods):
        return None
    out = ["# map list, latitude, longitude (west positive) of view centres on land"]
    us = tj.load(os.path.join(mods, "us-atlas", "states-10m.json"))
    arcs = tj.decode_arcs(us)
    states = [r for r in mm.regions(us, arcs, "states") if r.rings and r.id in mm.STATE_CODES
              and mm.STATE_CODES[r.id] not in ("PR", "DC")]
    world = tj.load(os.path.join(mods, "world-atlas", "countries-50m.json"))
    warcs = tj.decode_arcs(world)
    countries = mm.regions(world, warcs, "countries")

    def grid(tag, shapes, south, north, east, west, step):
        lat = south
        while lat <= north:
            lon = east
            while lon <= west:
                if any(mm.point_in_ring(-lon, lat, ring) for s in shapes for ring in s.rings):
                    out.append("%s %.2f %.2f" % (tag, lat, lon))
                lon += step
            lat += step
        
    grid("VNT", [s for s in states if mm.STATE_CODES[s.id] not in ("AK", "HI")],
         24.0, 49.5, 66.0, 125.0, 1.0)
    grid("VNT", [s for s in states if mm.STATE_CODES[s.id] == "AK"], 54.0, 71.0, 130.0, 168.0,
         2.0)
    grid("VNT", [s for s in states if mm.STATE_CODES[s.id] == "HI"], 18.9, 22.3, 154.8, 160.3,
         0.25)
    grid("EUR", [c for c in countries if c.name in mm.EUROPE_COUNTRIES], 36.0, 71.0, -40.0,
         10.0, 1.0)
    grid("AUS", [c for c in countries if c.name in ("Australia", "New Zealand")], -44.0, -11.0,
         -178.0, -114.0, 1.0)
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="rerun the converter and compare with the committed fixtures")
    args = parser.parse_args()
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        text, entry = tiny_map(tmp)
    files = {"TINY.MAP": text, "tiny_points.txt": expected_points()}
    if not args.check:
        land = land_points()
        if land:
            files["land_points.txt"] = land
    status = 0
    for name, content in files.items():
        path = os.path.join(GEO, name)
        if args.check:
            with open(path, newline="", encoding="ascii") as f:
                if f.read() != content:
                    print("%s differs from what the converter makes now" % path)
                    status = 1
        else:
            with open(path, "w", newline="", encoding="ascii") as f:
                f.write(content)
            print("wrote %s" % path)
    print("list entry:", entry)
    if args.check and status == 0:
        print("fixtures agree with the converter")
    sys.exit(status)


if __name__ == "__main__":
    main()
