#!/usr/bin/env python3
"""Runs every GoogleTest program of a build whole, in one process, with its
tests shuffled, once for each seed given: CTest starts one process a suite, so
a test that only passes after a fresh start, or fails after another suite ran
in the same process, shows only here.

    tests/shuffled.py [BUILD_DIR] [--seeds 1,2,3] [-j N] [--programs a,b]

The programs, their folders and environments are taken from CTest's own list;
--programs keeps those of the names given (a name no program has is an
error), to try one program with more seeds.
Exits non-zero when any run fails; prints each failing run's command and tail.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


# CTest deals a long suite out among entries with these; a whole run takes
# every test.
SHARDING = ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX")


def programs(build):
    """Every GoogleTest program CTest runs: an entry one suite or one test
    names its program and a --gtest_filter; the program's other GoogleTest
    flags (--gtest_also_run_disabled_tests for the window tests, registered a
    test an entry) go with it, its sharding does not."""
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not any(arg.startswith("--gtest_filter=") for arg in command[1:]):
            continue  # scripts and demos, not GoogleTest programs
        flags = tuple(arg for arg in command[1:] if arg.startswith("--gtest_") and not arg.startswith("--gtest_filter="))
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        env = dict(os.environ)
        for item in props.get("ENVIRONMENT", []):
            name, _, value = item.partition("=")
            if name not in SHARDING:
                env[name] = value
        found.setdefault(command[0], (props.get("WORKING_DIRECTORY", build), env, flags))
    return found


def listed(program, folder, env, flags):
    """How many tests the program has with these flags."""
    done = subprocess.run([program, *flags, "--gtest_list_tests"], cwd=folder, env=env, capture_output=True,
                          text=True, errors="replace")
    return sum(1 for line in done.stdout.splitlines() if line.startswith("  "))


def run(program, folder, env, flags, seed):
    args = [program, *flags, "--gtest_shuffle", f"--gtest_random_seed={seed}"]
    start = time.monotonic()
    done = subprocess.run(args, cwd=folder, env=env, capture_output=True, text=True, errors="replace")
    seconds = time.monotonic() - start
    ran = re.search(r"^\[==========\] (\d+) tests? from .* ran", done.stdout, re.M)
    code = done.returncode
    tail = (done.stdout + done.stderr)[-3000:]
    # A run that leaves tests out (a shard, a filter) shows nothing of them.
    if code == 0 and (not ran or int(ran.group(1)) != listed(program, folder, env, flags)):
        code, tail = -1, f"ran {ran.group(1) if ran else 'no'} tests of {listed(program, folder, env, flags)}"
    passed = re.search(r"^\[  PASSED  \] (\d+) test", done.stdout, re.M)
    return args, code, passed.group(1) if passed else "?", tail, seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("-j", type=int, default=os.cpu_count())
    parser.add_argument("--programs", help="only these programs (names, comma-separated)")
    options = parser.parse_args()
    found = programs(options.build)
    if options.programs:
        wanted = set(options.programs.split(","))
        unknown = wanted - {os.path.basename(p) for p in found}
        if unknown:
            parser.error(f"no GoogleTest program named {', '.join(sorted(unknown))} in {options.build}")
        found = {p: v for p, v in found.items() if os.path.basename(p) in wanted}
    jobs = [(p, f, e, g, s) for p, (f, e, g) in sorted(found.items()) for s in options.seeds.split(",")]
    failed = 0
    with ThreadPoolExecutor(options.j) as pool:
        for args, code, passed, tail, seconds in pool.map(lambda job: run(*job), jobs):
            name = f"{os.path.basename(args[0])} seed {args[-1].split('=')[1]}"
            if code == 0:
                print(f"ok     {name}: {passed} tests, {seconds:.0f} s", flush=True)
            else:
                failed += 1
                print(f"FAILED {name} (exit {code}): {' '.join(args)}\n{tail}\n", flush=True)
    print(f"{len(jobs) - failed} of {len(jobs)} runs passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
