#!/usr/bin/env python3
"""The benchmarks for a moment each, so that they cannot rot unseen: every
benchmark binary in BENCH_DIR runs every benchmark it lists once, briefly,
then report.py makes its tables of the results and tools/write-results
writes them into a scratch file as tools/bench writes docs/results/. Fails,
saying what, when a binary fails or lists a benchmark it did not report,
when a benchmark reports an error or no positive time, when a table lacks a
frame's ratio to its floor, or when the written section is not there.
Speed is not judged: nothing here is timed against anything.
   run-short.py BENCH_DIR     (on a display with the programs' folder in VELKOR_PROGRAM_DIR)"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def listed(binary):
    out = subprocess.run([binary, "--benchmark_list_tests=true"], capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        return None
    return [re.sub(r"(?:/(?:real_time|manual_time|iterations:\d+|min_time:[0-9.]+))+$", "", line.strip())
            for line in out.stdout.splitlines() if line.strip()]


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    bench_dir = argv[0]
    binaries = sorted(os.path.join(bench_dir, name) for name in os.listdir(bench_dir)
                      if name.startswith("bench_") and os.access(os.path.join(bench_dir, name), os.X_OK))
    failures = []
    if not binaries:
        failures.append(f"no benchmark binaries in {bench_dir}")
    with tempfile.TemporaryDirectory(prefix="velkor-bench-short-") as scratch:
        results = []
        for binary in binaries:
            name = os.path.basename(binary)
            names = listed(binary)
            if not names:
                failures.append(f"{name} lists no benchmarks")
                continue
            out = os.path.join(scratch, name + ".json")
            run = subprocess.run([binary, "--benchmark_min_time=0.01", "--benchmark_repetitions=1",
                                  f"--benchmark_out={out}", "--benchmark_out_format=json"],
                                 capture_output=True, text=True, timeout=600)
            if run.returncode != 0 or not os.path.exists(out):
                failures.append(f"{name} ended with {run.returncode}: {run.stderr[-2000:]}")
                continue
            with open(out) as f:
                reported = json.load(f).get("benchmarks", [])
            seen = {}
            for b in reported:
                key = re.sub(r"(?:/(?:real_time|manual_time|iterations:\d+|min_time:[0-9.]+))+$", "", b.get("run_name", b["name"]))
                seen[key] = b
                if b.get("error_occurred"):
                    failures.append(f"{key}: {b.get('error_message', 'an error')}")
                elif not b.get("real_time", 0) > 0 or not b.get("iterations", 0) > 0:
                    failures.append(f"{key}: no time or no iterations")
            failures += [f"{name} listed {key} and did not report it" for key in names if key not in seen]
            results.append(out)

        report = subprocess.run([sys.executable, os.path.join(HERE, "report.py")] + results,
                                capture_output=True, text=True)
        print(report.stdout, end="")
        if report.returncode != 0:
            failures.append("report.py: " + report.stderr.strip())
        # Every program has its ratio to its floor in the second table.
        floors = {program for program, _ in
                  re.findall(r"^\| (\w+) +\| [0-9.]+ [mun]?s +\| (Floor/\S+) +\| [0-9.]+ [mun]?s +\| [0-9.]+ +\|$", report.stdout, re.M)}
        if floors != {"Brightfold", "Stampfield", "Mirrorcopy"}:
            failures.append(f"the table of programs against their floors has {sorted(floors)}, not the three")

        results_file = os.path.join(scratch, "benchmarks.md")
        write = subprocess.run([os.path.join(ROOT, "tools/write-results"), results_file, "benchmarks",
                                "--tool", "bench/run-short.py", "--command", "bench/run-short.py"],
                               input=report.stdout, capture_output=True, text=True)
        written = open(results_file).read() if os.path.exists(results_file) else ""
        if write.returncode != 0 or "<!-- /results:benchmarks -->" not in written or "Floor/" not in written:
            failures.append("tools/write-results did not write the tables: " + write.stderr.strip())

    for failure in failures:
        print(f"run-short: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
