#!/usr/bin/env python3
"""The run build (./build.sh release, what ./run.sh starts) builds no test.

Configures the run build of the tree in a temporary folder (no compile: a few
seconds) and follows its default target through build.ninja: no program or
library it links may lie in a tests folder or be named a demo, and nothing it
compiles may come from a tests folder. The rule that keeps them out lives in
cmake/vorpel.cmake (vorpel_test_only).

Usage: run_build_links_test.py SOURCE_ROOT
"""
import os
import re
import subprocess
import sys
import tempfile

root = os.path.realpath(sys.argv[1])


def edges(build):
    """Each output of build.ninja: its rule and every input (explicit,
    implicit and order-only: the default target builds them all)."""
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        text = f.read().replace("$\n", "")
    found = {}
    for line in text.split("\n"):
        m = re.match(r"build (.*?)(?<!\$): (\S+)(.*)$", line)
        if not m:
            continue
        names = [re.sub(r"\$(.)", r"\1", t) for t in re.split(r"(?<!\$) +", m.group(1) + " " + m.group(3)) if t]
        outputs = names[:len(re.split(r"(?<!\$) +", m.group(1).strip()))]
        inputs = [t for t in names[len(outputs):] if t not in ("|", "||", "|@")]
        for output in outputs:
            if output != "|":
                found[output] = (m.group(2), inputs)
    return found


def in_tests(path):
    return "tests" in path.split("/")


with tempfile.TemporaryDirectory() as build:
    env = dict(os.environ, VORPEL_RUN_BUILD_DIR=build, VORPEL_CONFIGURE_ONLY="1")
    subprocess.run([os.path.join(root, "build.sh"), "release"], env=env, check=True)
    graph = edges(build)
    built, todo = set(), ["all"]
    while todo:
        target = todo.pop()
        if target not in built:
            built.add(target)
            todo += graph.get(target, ("", []))[1]

    def relative(path):
        return os.path.relpath(path, build) if os.path.isabs(path) else path

    links = sorted(relative(t) for t in built if "_LINKER__" in graph.get(t, ("", []))[0])
    wrong = [t for t in links if in_tests(t) or "demo" in os.path.basename(t)]
    # What is compiled from a tests folder (an object library links nothing):
    # one line a target.
    compiled = {}
    for t in sorted(built):
        rule, inputs = graph.get(t, ("", []))
        if rule.startswith(("CXX_COMPILER__", "C_COMPILER__")) and inputs:
            source = os.path.realpath(inputs[0])
            if source.startswith(root + "/") and in_tests(os.path.relpath(source, root)):
                compiled.setdefault(rule.split("__")[1].rsplit("_", 1)[0], []).append(os.path.relpath(source, root))
    for target, sources in compiled.items():
        wrong.append(f"{target}: compiles {', '.join(sources)}")

if "stage/vorpel/vorpel" not in links:
    sys.exit(f"the run build's default target does not link the tutor; it links: {links}")
print(f"The run build links {len(links)} programs and libraries "
      f"({sum(1 for t in links if not t.endswith('.a'))} programs and shared libraries).")
if wrong:
    print("It builds what only the tests use:\n  " + "\n  ".join(wrong))
    sys.exit(1)
