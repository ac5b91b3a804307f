#!/usr/bin/env python3
"""Writes docs/benchmarks.md from bench/benchmarks.md.in and the output of the
benchmark programs, so that the document shows what the head measures and
nothing else: no figure in it is typed by hand.

    bench/write_doc.py OUTPUT_DIR [DOC]

OUTPUT_DIR holds each program's standard output as <program>.txt (./bench.sh
writes them). In the template, a line @@<program>@@ becomes that program's
goal table: the lines its output prints after a line reading "Goals", or a
line saying the program was not run (no output) or stopped before its table.
@@machine@@ becomes what the run was measured on. A program whose table has a
row not met, or that gave no table, is named at the end of the document, so a
gap is never left unsaid.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def goal_table(path):
    """The goal table of a program's output; None when there is no output,
    and [] when the output holds no table (the program stopped first)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    starts = [i for i, line in enumerate(lines) if line.strip() == "Goals"]
    if not starts:
        return []
    table = lines[starts[-1] + 1:]
    while table and not table[0].strip():
        table.pop(0)
    while table and not table[-1].strip():
        table.pop()
    return table


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        load = os.getloadavg()[0]
    except OSError:
        load = float("nan")
    head = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"], capture_output=True,
                          text=True).stdout.strip() or "unknown"
    dirty = subprocess.run(["git", "-C", HERE, "status", "--porcelain", "--untracked-files=no"],
                           capture_output=True, text=True).stdout.strip()
    return (f"{os.cpu_count()} CPUs ({model}), load {load:.1f} when the document was written, "
            f"at commit {head}{' with local changes' if dirty else ''}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    outputs = sys.argv[1]
    doc = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs", "benchmarks.md")
    with open(os.path.join(HERE, "benchmarks.md.in"), encoding="utf-8") as f:
        template = f.read().splitlines()
    out, gaps = [], []
    for line in template:
        m = re.fullmatch(r"@@([A-Za-z0-9_]+)@@", line.strip())
        if not m:
            out.append(line)
        elif m.group(1) == "machine":
            out.append(machine())
        else:
            table = goal_table(os.path.join(outputs, m.group(1) + ".txt"))
            if table is None:
                out.append(f"`{m.group(1)}`: not run.")
                gaps.append(f"`{m.group(1)}` was not run")
                continue
            if not table:
                out.append(f"`{m.group(1)}`: stopped before its goal table (its output is "
                           f"`{m.group(1)}.txt` beside the others).")
                gaps.append(f"`{m.group(1)}` stopped before its goal table")
                continue
            out += ["```"] + table + ["```"]
            missed = [row.split("  ")[0].strip() for row in table[1:] if re.search(r"\bNO\s*$", row)]
            if missed:
                gaps.append(f"`{m.group(1)}` misses its goal on: " + "; ".join(missed))
    out += ["", "## Goals not met", ""]
    out += [f"- {gap}" for gap in gaps] if gaps else ["Every goal row above is met."]
    with open(doc, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
