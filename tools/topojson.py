"""Decoding of TopoJSON topologies (as shipped by world-atlas and us-atlas) into plain
coordinate lists.

A topology keeps every shared boundary once, as an arc; polygons list the arcs of their rings
(a negative index ~i means arc i reversed).  Quantized topologies store arc points as integer
deltas that a transform turns back into longitude and latitude.
"""

import json


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def decode_arcs(topology):
    """Every arc as a list of (lon, lat) pairs, east positive as in the file."""
    transform = topology.get("transform")
    arcs = []
    for arc in topology["arcs"]:
        if transform:
            sx, sy = transform["scale"]
            tx, ty = transform["translate"]
            x = y = 0
            points = []
            for dx, dy in arc:
                x += dx
                y += dy
                points.append((x * sx + tx, y * sy + ty))
        else:
            points = [(p[0], p[1]) for p in arc]
        arcs.append(points)
    return arcs


def _arc(arcs, index):
    return arcs[index] if index >= 0 else arcs[~index][::-1]


def ring_points(arcs, ring):
    """One ring (a list of arc indexes) as one closed list of points."""
    points = []
    for index in ring:
        part = _arc(arcs, index)
        # Consecutive arcs share their end point; keep it once.
        points.extend(part if not points else part[1:])
    return points


def geometries(topology, name):
    """The geometries of one object, flattened out of their collection."""
    obj = topology["objects"][name]
    if obj["type"] == "GeometryCollection":
        return obj["geometries"]
    return [obj]


def polygons(geometry):
    """The polygons of a geometry as lists of rings, each a list of arc indexes."""
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return geometry["arcs"]
    return []


def mesh(topology, name, keep=None):
    """Arc indexes of a polygon object's boundaries, each shared arc once.

    keep(a, b) receives the two geometries on either side of an arc (b is a for an outer edge,
    which belongs to one geometry only) and says whether the arc is wanted: keep=lambda a, b:
    a is not b gives the borders between neighbours, a is b the outer edges.
    """
    sides = {}
    for geometry in geometries(topology, name):
        for polygon in polygons(geometry):
            for ring in polygon:
                for index in ring:
                    sides.setdefault(index if index >= 0 else ~index, []).append(geometry)
    result = []
    for index in sorted(sides):
        owners = sides[index]
        a, b = owners[0], owners[-1]
        if keep is None or keep(a, b):
            result.append(index)
    return result


def merge_arcs(arcs, indexes):
    """Joins arcs that share an end point into longer lines (turning arcs round where needed),
    so a drawn border is one polyline rather than many short ones: fewer colour records in a
    map file, and dashed lines keep their rhythm."""
    lines = [list(arcs[i]) for i in indexes]
    ends = {}
    for n, line in enumerate(lines):
        ends.setdefault(line[0], []).append(n)
        ends.setdefault(line[-1], []).append(n)
    used = [False] * len(lines)

    def take(point):
        for m in ends.get(point, []):
            if not used[m]:
                used[m] = True
                line = lines[m]
                return line if line[0] == point else line[::-1]
        return None

    joined = []
    for n, line in enumerate(lines):
        if used[n]:
            continue
        used[n] = True
        current = list(line)
        while True:
            more = take(current[-1])
            if more is None:
                break
            current.extend(more[1:])
        while True:
            more = take(current[0])
            if more is None:
                break
            current = more[::-1] + current[1:]
        joined.append(current)
    return joined
