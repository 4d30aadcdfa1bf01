#!/usr/bin/env python3
"""The layering check on small planted trees: three libraries, base <- middle <- top."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layering.py")
LINKS = "base:\nbase_sub: base\nmiddle: base_sub\ntop: middle\n"
CLEAN_TREE = {
    "base/Base.h": "#pragma once\n",
    "base/Base.cpp": '#include "Base.h"\n#include <vector>\n',
    "base/sub/Sub.h": '#pragma once\n#include "base/Base.h"\n',
    "middle/Middle.h": '#pragma once\n#include "base/sub/Sub.h"\n',
    "middle/Middle.cpp": '#include "Middle.h"\n',
    "top/Top.h": '#pragma once\n',
    # Through middle and base_sub: what a library links, directly or not, it may include.
    "top/Top.cpp": '#include "Top.h"\n#include "middle/Middle.h"\n#include "base/Base.h"\n',
}


def run(tree, links=LINKS):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for relative, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(src, relative)), exist_ok=True)
            with open(os.path.join(src, relative), "w", encoding="utf-8") as file:
                file.write(text)
        deps = os.path.join(root, "layering.txt")
        with open(deps, "w", encoding="utf-8") as file:
            file.write(links)
        done = subprocess.run([sys.executable, SCRIPT, "--deps", deps, "--src", src],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class LayeringCheckTest(unittest.TestCase):
    def test_a_tree_within_its_links_passes(self):
        self.assertEqual(run(CLEAN_TREE), (0, ""))

    def test_planted_includes_fail_with_file_line_and_libraries(self):
        cases = [
            ("upward", "base/Base.cpp", '#include "Base.h"\n#include "top/Top.h"\n',
             'base/Base.cpp:2: base includes "top/Top.h" of top, which it does not link'),
            ("a sub-folder is a library of its own", "base/Base.cpp", '#include "sub/Sub.h"\n',
             'base/Base.cpp:1: base includes "base/sub/Sub.h" of base_sub, which it does not link'),
            ("beside a header of another library", "middle/Middle.cpp", '#include "../top/Top.h"\n',
             'middle/Middle.cpp:1: middle includes "top/Top.h" of top, which it does not link'),
            ("no such file", "top/Top.cpp", '  #  include "middle/Gone.h"\n',
             'top/Top.cpp:1: "middle/Gone.h" is no file under src/'),
            ("folder without a library", "stray/Stray.h", '#include "base/Base.h"\n',
             "stray/Stray.h: stray is no library of the build"),
        ]
        for name, file, text, message in cases:
            with self.subTest(name):
                code, errors = run({**CLEAN_TREE, file: text})
                self.assertEqual(code, 1, errors)
                self.assertIn(message, errors)

    def test_a_cycle_of_links_is_an_error_of_its_own(self):
        code, errors = run(CLEAN_TREE, LINKS + "base: top\n")
        self.assertEqual(code, 2)
        self.assertIn("cycle", errors)


if __name__ == "__main__":
    unittest.main()
