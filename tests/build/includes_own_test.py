#!/usr/bin/env python3
"""Every source names the platform headers it uses.

The test build compiles sources in unity batches, where a source that uses a
platform call (CloseHandle, MessageBoxA, ERROR_INVALID_DATA, ...) without
including its header still compiles when an earlier source of its batch
included it, and then fails in a build that compiles each source on its own
(-DVORPEL_UNITY_BUILD=OFF). Compiling every source alone in the test run
would cost minutes; this reads the sources instead, in seconds: for each
source of the build (from compile_commands.json, the sources of each unity
batch included), every name that the platform's headers declare (their
PLATFORM_API functions and their macros) must come from a header that the
source's own includes reach, directly or through other headers of the tree.

Usage: includes_own_test.py SOURCE_ROOT BUILD_DIR
"""
import json
import os
import re
import sys

root = os.path.realpath(sys.argv[1])
build = os.path.realpath(sys.argv[2])
platform_headers = os.path.join(root, "platform", "include", "platform")

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
LITERAL = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
FUNCTION = re.compile(r"\bPLATFORM_API\b[^;{(]*?\b([A-Za-z_]\w*)\s*\(")
MACRO = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)", re.M)
OWN = re.compile(r"(?<!return)(?<!new)(?<!else)(?<!case)(?<!throw)(?<![\w.>-])(?:[A-Za-z_][\w:]*[\s*&>]+|>\s*)"
                 r"([A-Za-z_]\w*)\s*\([^;{()]*(?:\([^;{()]*\)[^;{()]*)*\)\s*(?:const\s*)?(?:override\s*)?[{;]")
IDENTIFIER = re.compile(r"(\.|->|::)?\s*\b([A-Za-z_]\w*)")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def code_of(text):
    return LITERAL.sub('""', COMMENT.sub(" ", text))


BLOCK = re.compile(r'(extern\s*"[^"]*"\s*)?\{|\}')


def global_scope(text, at):
    """Whether position at of header code is outside every block but
    extern "C" ones."""
    stack = []
    for m in BLOCK.finditer(text, 0, at):
        if m.group(0) == "}":
            if stack:
                stack.pop()
        else:
            stack.append(bool(m.group(1)))
    return all(stack)


# The names each platform header declares.
declared = {}
for folder, _, files in os.walk(platform_headers):
    for name in files:
        if not name.endswith(".h"):
            continue
        path = os.path.join(folder, name)
        text = code_of(read(path))
        for m in MACRO.finditer(text):
            declared.setdefault(m.group(1), set()).add(path)
        # The functions at global scope (the calls of the Windows kind):
        # names inside a namespace or class are the reader's to qualify.
        for m in FUNCTION.finditer(text):
            if global_scope(text, m.start()):
                declared.setdefault(m.group(1), set()).add(path)
# Include guards and the export markers are no API.
for name in ("PLATFORM_API", "VORPEL_EXPORT", "PLATFORM_BUILD"):
    declared.pop(name, None)

# The sources of the build and the folders each is compiled with.
with open(os.path.join(build, "compile_commands.json")) as f:
    commands = json.load(f)
sources = {}
for entry in commands:
    args = entry.get("arguments") or entry["command"].split()
    dirs = []
    for i, a in enumerate(args):
        if a in ("-I", "-isystem") and i + 1 < len(args):
            dirs.append(args[i + 1])
        elif a.startswith("-I"):
            dirs.append(a[2:])
        elif a.startswith("-isystem"):
            dirs.append(a[8:])
    dirs = [os.path.realpath(os.path.join(entry["directory"], d)) for d in dirs]
    file = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if re.search(r"/Unity/unity_\d+_\w+\.\w+$", file):
        members = [m.group(2) for m in INCLUDE.finditer(read(file))]
    else:
        members = [file]
    for m in members:
        m = os.path.realpath(m)
        if m.startswith(root + os.sep) and not m.startswith(build + os.sep):
            sources.setdefault(m, set()).update(dirs)

includes_cache = {}


def includes_of(path, dirs):
    """The files of the tree that path includes, as found on dirs."""
    key = (path, dirs)
    if key in includes_cache:
        return includes_cache[key]
    found = []
    for kind, name in INCLUDE.findall(code_of_includes(path)):
        places = ([os.path.dirname(path)] if kind == '"' else []) + list(dirs)
        for place in places:
            candidate = os.path.realpath(os.path.join(place, name))
            if os.path.isfile(candidate):
                if candidate.startswith(root + os.sep):
                    found.append(candidate)
                break
    includes_cache[key] = found
    return found


text_cache = {}


def code_of_includes(path):
    if path not in text_cache:
        # Comments out, literals kept: an include names its file in quotes.
        text_cache[path] = COMMENT.sub(" ", read(path))
    return text_cache[path]


def reached(source, dirs):
    seen = set()
    todo = [source]
    while todo:
        path = todo.pop()
        for header in includes_of(path, dirs):
            if header not in seen:
                seen.add(header)
                todo.append(header)
    return seen


own_cache = {}


def own_names(path):
    if path not in own_cache:
        own_cache[path] = set(OWN.findall(code_of(read(path))))
    return own_cache[path]


faults = []
for source in sorted(sources):
    dirs = tuple(sorted(sources[source]))
    headers = reached(source, dirs)
    code = code_of(read(source))
    # Names the source or a header of the tree outside the platform declares
    # (a function of its own that happens to share a platform name) are its
    # own; so are the boolean names other libraries (GLib) define too.
    own = set(OWN.findall(code)) | {"TRUE", "FALSE"}
    for header in headers:
        if not header.startswith(platform_headers):
            own |= own_names(header)
    missing = {}
    for m in IDENTIFIER.finditer(code):
        if m.group(1):
            continue  # a member of something else
        name = m.group(2)
        if name in own or name.startswith("__"):
            continue
        where = declared.get(name)
        if where and not (where & headers) and not source.startswith(platform_headers):
            missing.setdefault(name, where)
    for name, where in sorted(missing.items()):
        heads = ", ".join(sorted(os.path.relpath(h, os.path.join(root, "platform", "include")) for h in where))
        faults.append(f"{os.path.relpath(source, root)}: {name} is declared in {heads}, which it does not include")

print(f"{len(sources)} sources read, {len(declared)} platform names")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
