#!/usr/bin/env python3
"""Fails on an #include "..." under src/ that the including library may not use.

Every folder of src/ that holds sources is one library (src/engine/audio is engine_audio). A file may
include headers of its own library and of every library its library links, directly or through
others. The links come from the build: configuring writes them to <build>/layering.txt, one line per
library ("board: ui sound bundles ..."), so CMakeLists stays the one place they are declared.

usage: check_layering.py --deps BUILD/layering.txt --src SRC_DIR
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp")


def read_links(path):
    """{library: set of libraries it links directly}."""
    links = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip():
                continue
            name, sep, uses = line.partition(":")
            if not sep:
                raise ValueError(f"{path}:{number}: expected 'library: libraries...'")
            links[name.strip()] = set(uses.split())
    return links


def reachable(links):
    """{library: itself and every library it links, directly or not}."""
    closure = {}

    def visit(name, trail):
        if name in closure:
            return closure[name]
        if name in trail:
            raise ValueError("libraries link each other in a cycle: " + " -> ".join(trail + [name]))
        seen = {name}
        for used in links.get(name, ()):
            seen |= visit(used, trail + [name])
        closure[name] = seen
        return seen

    for name in links:
        visit(name, [])
    return closure


def library_of(relative_path):
    """The library a path below src/ belongs to: its folder with '/' as '_'."""
    folder = os.path.dirname(relative_path)
    return folder.replace(os.sep, "_") if folder else ""


def resolve(include, including_file, src):
    """The included file relative to src/, looked up beside the includer first; None if absent."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), include))
    if os.path.isfile(beside):
        return os.path.relpath(beside, src)
    if os.path.isfile(os.path.join(src, include)):
        return os.path.normpath(include)
    return None


def check_file(path, src, allowed):
    """Messages for the includes of one file."""
    relative = os.path.relpath(path, src)
    owner = library_of(relative)
    if owner not in allowed:
        return [f"{relative}: {owner or 'src'} is no library of the build"]
    problems = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(match.group(1), path, src)
            if target is None:
                problems.append(f'{relative}:{number}: "{match.group(1)}" is no file under src/')
            elif library_of(target) not in allowed[owner]:
                problems.append(f'{relative}:{number}: {owner} includes "{target}" of '
                                f"{library_of(target) or 'src'}, which it does not link")
    return problems


def check(src, links):
    """Messages for every include under src/ that does not resolve or that crosses a layer."""
    allowed = reachable(links)
    problems = []
    for folder, _, files in sorted(os.walk(src)):
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                problems += check_file(os.path.join(folder, file), src, allowed)
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--deps", required=True, help="layering.txt written by configuring the build")
    parser.add_argument("--src", required=True, help="the source folder to check")
    args = parser.parse_args(argv)
    try:
        problems = check(args.src, read_links(args.deps))
    except (OSError, ValueError) as error:
        print(f"layering: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"layering: {len(problems)} include(s) break the declared library dependencies", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
