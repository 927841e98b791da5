#!/usr/bin/env python3
"""Prints one table of benchmark medians, the ratio of each to its baseline
and whether the aim is met, from Google Benchmark JSON files, then each
program's frame against its floor (bench/SceneFloors.h).
   report.py FILE.json...
Exits 1 when a benchmark reported an error, so a run that measured nothing
does not pass for one that did."""
import json
import re
import sys

UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(paths, counters=None):
    """Each benchmark's median time in ns (None when it failed); the median
    aggregate's user counters go into `counters` by name, when given."""
    result = {}
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as error:
            print(f"report: cannot read {path}: {error}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            name = re.sub(r"/(real_time|manual_time|iterations:\d+|min_time:[0-9.]+)", "", b.get("run_name", b["name"]))
            if b.get("error_occurred"):
                result[name] = None
                if counters is not None:
                    counters.pop(name, None)
                continue
            if name in result and result[name] is None:
                continue  # a repetition that failed fails the benchmark
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            result[name] = b["real_time"] * UNIT[b.get("time_unit", "ns")]
            if counters is not None:
                counters[name] = {k: v for k, v in b.items() if k in ("frame_ms", "floor_ms", "ratio", "fps")}
    return result


def text_time(ns):
    if ns is None:
        return "failed"
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} us"
    return f"{ns:.0f} ns"


# What each program's floor draws (bench/SceneFloors.h).
FLOORS = {
    "Brightfold": "the wall under a shader that fetches the colour image once",
    "Stampfield": "the same grid and panel from static buffers",
    "Mirrorcopy": "an empty frame with the copy's read-back and upload",
}


def floor_rows(m, counters):
    """Each program against its floor, from the floor benchmark, which times
    the two in turn (bench/FrameBench.cpp): the program's frame, the
    floor's and the median of the pairs' ratios."""
    rows = []
    for name in sorted(n for n in m if n.startswith("Floor/")):
        program = name.split("/")[1]
        c = counters.get(name, {}) if m.get(name) is not None else {}
        frame, floor, ratio = c.get("frame_ms"), c.get("floor_ms"), c.get("ratio")
        rows.append((program, text_time(frame * 1e6) if frame else "failed", name,
                     text_time(floor * 1e6) if floor else "failed", f"{ratio:.2f}" if ratio else ""))
    return rows


def print_table(table):
    widths = [max(len(str(line[i])) for line in table) for i in range(len(table[0]))]
    for i, line in enumerate(table):
        print("| " + " | ".join(str(c).ljust(widths[j]) for j, c in enumerate(line)) + " |")
        if i == 0:
            print("|" + "|".join("-" * (w + 2) for w in widths) + "|")


def main(paths):
    counters = {}
    m = medians(paths, counters)
    rows = []

    def row(name, baseline=None, ratio=None, aim="", met=None, note=""):
        rows.append((name, text_time(m.get(name)), baseline or "", ratio, aim, met, note))

    for name in sorted(n for n in m if n.startswith("TgaLoad/ours/")):
        base = name.replace("/ours/", "/stb/")
        r = m[name] / m[base] if m.get(name) and m.get(base) else None
        row(name, base, r, "< 1 x stb", r is not None and r < 1.0)
        rows.append((base, text_time(m.get(base)), "", None, "", None, ""))

    if "Paint/Stamp" in m:
        row("Paint/Stamp")
    if "Paint/PlainGridPass" in m:
        row("Paint/PlainGridPass")
    if "Paint/DisplaceGrid" in m:
        base = "Paint/PlainGridPass"
        r = m["Paint/DisplaceGrid"] / m[base] if m.get("Paint/DisplaceGrid") and m.get(base) else None
        row("Paint/DisplaceGrid", base, r, "<= 1.2 x plain", r is not None and r <= 1.2)
    if "Paint/PaintAt" in m:
        v = m["Paint/PaintAt"]
        row("Paint/PaintAt", aim="< 50 us", met=v is not None and v < 50e3)

    programs = []
    for name in sorted(n for n in m if n.startswith("Frame/") and not n.startswith("Frame/empty/")):
        size = name.split("/")[-1]
        base = "Frame/empty/" + size
        v = m.get(name)
        r = v / m[base] if v and m.get(base) else None
        fps = 1e9 / v if v else None
        row(name, base, r, ">= 60 fps", fps is not None and fps >= 60.0, f"{fps:.0f} fps" if fps else "")
        if v:
            programs.append(v)
    for name in sorted(n for n in m if n.startswith("Frame/empty/")):
        v = m.get(name)
        rows.append((name, text_time(v), "", None, "", None, f"{1e9 / v:.0f} fps" if v else ""))
    # A floor's frame is waited for (glFinish), unlike the others: its ratio
    # is to its program's frame, timed with it, in the table after this one.
    for name in sorted(n for n in m if n.startswith("Floor/")):
        floor = counters.get(name, {}).get("floor_ms") if m.get(name) is not None else None
        rows.append((name, text_time(floor * 1e6) if floor else "failed", "", None, "", None,
                     f"{1e3 / floor:.0f} fps" if floor else ""))

    if "Shell/FrameOverhead" in m:
        v = m["Shell/FrameOverhead"]
        cheapest = min(programs) if programs else None
        r = v / cheapest if v and cheapest else None
        row("Shell/FrameOverhead", "cheapest program frame", r, "< 1 %", r is not None and r < 0.01,
            f"{100 * r:.3f} %" if r is not None else "")

    for name in sorted(n for n in m if n.startswith("Startup/")):
        v = m.get(name)
        row(name, aim="< 250 ms", met=v is not None and v < 250e6)

    known = {r[0] for r in rows}
    for name in sorted(set(m) - known):
        row(name)

    header = ("benchmark", "median", "baseline", "ratio", "aim", "met", "note")
    print_table([header] + [(n, t, b, f"{r:.3g}" if r is not None else "", a,
                             "" if met is None else ("yes" if met else "NO"), note)
                            for n, t, b, r, a, met, note in rows])
    floors = floor_rows(m, counters)
    if floors:
        print()
        print("Each program against its floor, the least its picture costs on the same renderer: blocks of "
              "frames of the two in turn, every frame waited for (glFinish), medians:")
        print()
        print_table([("program", "frame", "floor", "floor's frame", "frame / floor")] + floors)
        print()
        for program, what in FLOORS.items():
            if any(row[0] == program for row in floors):
                print(f"- {program}'s floor: {what}.")
    failed = sorted(name for name, value in m.items() if value is None)
    for name in failed:
        print(f"report: {name} failed (see its benchmark's output)", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
