#!/usr/bin/env python3
"""The Debian package of `make package`, handled by dpkg as a player's machine would handle it.

dpkg works on a scratch root (--root) whose package database holds only the packages the game depends
on, copied from this machine's, so installing checks the declared dependencies for real while this
machine's own database is never touched.

    package_test.py --build BUILD_DIR --source SOURCE_DIR
"""
import argparse
import configparser
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

BUILD = Path()
SOURCE = Path()
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def run(*args, **options):
    done = subprocess.run([str(a) for a in args], check=True, capture_output=True, text=True, **options)
    return done.stdout


def depended_packages(depends):
    """Every package name a Depends field names, alternatives included."""
    names = set()
    for group in depends.split(","):
        for alternative in group.split("|"):
            names.add(alternative.split("(")[0].strip().split(":")[0])
    return names - {""}


def owner_of(path):
    """The installed package that holds `path` (or the file it resolves to), by dpkg's file lists."""
    real = os.path.realpath(path)
    listing = run("dpkg-query", "--search", "*/" + os.path.basename(path))
    for line in listing.splitlines():
        package, listed = line.split(": ", 1)
        if os.path.realpath(listed) == real:
            return package.split(":")[0]
    raise AssertionError(f"no installed package holds {path}")


def needed_libraries(binary):
    """The libraries the dynamic linker resolves for `binary`'s own NEEDED entries, by path."""
    needed = [line.split("[")[1].rstrip("]") for line in run("readelf", "-d", binary).splitlines()
              if "(NEEDED)" in line]
    resolved = {}
    for line in run("ldd", binary).splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] == "=>":
            resolved[parts[0]] = parts[2]
    return {name: resolved.get(name) for name in needed}


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", header[16:24])


def folder_contents(folder):
    return {str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="zorbly-package-"))
        out = cls.scratch / "out"
        run("cpack", "-G", "DEB", "--config", BUILD / "CPackConfig.cmake", "-B", out)
        debs = sorted(out.glob("zorbly_*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"cpack made {debs}, not one zorbly_*.deb")
        cls.deb = debs[0]
        cls.version = run("dpkg-deb", "--field", cls.deb, "Version").strip()
        cls.depends = depended_packages(run("dpkg-deb", "--field", cls.deb, "Depends"))
        cls.tree = cls.scratch / "unpacked"
        run("dpkg-deb", "--extract", cls.deb, cls.tree)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # What the package declares and holds.

    def test_depends_names_the_package_of_every_library_and_font(self):
        libraries = needed_libraries(self.tree / "usr/lib/zorbly/zorbly")
        for soname in ("libSDL2-2.0.so.0", "libpng16.so.16", "liblua5.4.so.0", "libzip.so.4"):
            self.assertIn(soname, libraries)
        for soname, path in libraries.items():
            with self.subTest(library=soname):
                self.assertIsNotNone(path, "not found by the dynamic linker")
                self.assertIn(owner_of(path), self.depends)
        fonts = sorted((self.tree / "usr/lib/zorbly/Resources/Fonts").iterdir())
        self.assertTrue(fonts)
        for font in fonts:
            with self.subTest(font=font.name):
                self.assertTrue(font.is_symlink(), "a copy of a system font instead of a link to it")
                target = os.readlink(font)
                self.assertTrue(os.path.isabs(target) and os.path.isfile(target), target)
                self.assertIn(owner_of(target), self.depends)

    def test_menu_entry_icons_and_metadata(self):
        share = self.tree / "usr/share"
        desktop = share / "applications/zorbly.desktop"
        self.assertEqual(run("desktop-file-validate", desktop), "")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(desktop, encoding="utf-8")
        fields = entry["Desktop Entry"]
        self.assertIn("Game", fields["Categories"].split(";"))
        # The menu starts the game the package puts on the PATH.
        command = shutil.which(fields["Exec"].split()[0], path=str(self.tree / "usr/bin"))
        self.assertIsNotNone(command, fields["Exec"])
        self.assertEqual(Path(command).resolve(), (self.tree / "usr/lib/zorbly/zorbly").resolve())
        for size in ICON_SIZES:
            icon = share / f"icons/hicolor/{size}x{size}/apps/{fields['Icon']}.png"
            with self.subTest(icon=size):
                self.assertEqual(png_size(icon), (size, size))

        metainfos = list((share / "metainfo").glob("*.metainfo.xml"))
        self.assertEqual(len(metainfos), 1)
        run("appstreamcli", "validate", "--no-net", metainfos[0])
        component = ElementTree.parse(metainfos[0]).getroot()
        self.assertEqual(component.find("launchable[@type='desktop-id']").text, desktop.name)
        self.assertTrue(component.find("screenshots/screenshot/image").text.endswith("/screenshot.png"))

    def test_copyright_where_debian_looks_for_it(self):
        copyright_file = self.tree / "usr/share/doc/zorbly/copyright"
        self.assertEqual(copyright_file.read_bytes(), (SOURCE / "COPYING").read_bytes())
        self.assertIn("Copyright 2027 the Zorbly developers", copyright_file.read_text())

    # What dpkg does with it.

    def dpkg(self, *args):
        return run("dpkg", f"--root={self.root}", "--log=/dev/null", *args)

    def make_root(self):
        """A scratch root whose database lists the packages the game depends on, as installed here."""
        self.root = self.scratch / "root"
        admin = self.root / "var/lib/dpkg"
        for folder in ("info", "updates", "triggers"):
            (admin / folder).mkdir(parents=True)
        status = []
        for package in sorted(self.depends):
            installed = subprocess.run(["dpkg-query", "--status", package], capture_output=True, text=True)
            if installed.returncode == 0:
                status.append(installed.stdout.strip() + "\n")
                (admin / "info" / f"{package}.list").touch()
        (admin / "status").write_text("\n".join(status))

    def newer_package(self):
        """The same package with a higher version, as the next release would be."""
        tree = self.scratch / "next"
        run("dpkg-deb", "--raw-extract", self.deb, tree)
        control = tree / "DEBIAN/control"
        version = self.version + "+1"
        control.write_text(control.read_text().replace(f"Version: {self.version}\n", f"Version: {version}\n"))
        deb = self.scratch / f"zorbly_{version}.deb"
        run("dpkg-deb", "--root-owner-group", "--build", tree, deb)
        return deb, version

    def play(self, script, *options):
        """Runs the installed game headless from the PATH, as a player would, with their data folder."""
        environment = dict(os.environ, PATH=f"{self.root}/usr/bin:{os.environ['PATH']}",
                           HOME=str(self.home), XDG_DATA_HOME=str(self.home / ".local/share"))
        environment.pop("SDL_VIDEODRIVER", None)
        game = subprocess.run(["zorbly", "--headless", "--log-level", "error", *options, "--play-script", script],
                              cwd="/", env=environment, capture_output=True, text=True, timeout=120)
        self.assertEqual(game.returncode, 0, game.stdout + game.stderr)

    def stored_level(self):
        return json.loads((self.data / "prefs.json").read_text())["LevelID"]

    def assert_package_files_untouched(self):
        self.assertEqual(self.dpkg("--verify", "zorbly"), "")
        listed = set(self.dpkg("--listfiles", "zorbly").splitlines())
        for path in (self.root / "usr/lib/zorbly").rglob("*"):
            self.assertIn("/" + str(path.relative_to(self.root)), listed, "made by the game in its own tree")

    def test_install_play_upgrade_and_remove(self):
        self.make_root()
        self.home = self.scratch / "home"
        self.data = self.home / ".local/share/zorbly"

        self.dpkg("--install", self.deb)
        self.play(SOURCE / "tests/app/scripts/first-three-levels.txt")
        self.assertEqual(self.stored_level(), 4)
        self.assert_package_files_untouched()

        # The installed editor's level folder starts with the shipped levels; a designer's edit stays.
        quit_soon = self.scratch / "quit.txt"
        quit_soon.write_text("wait 1\nquit\n")
        self.play(quit_soon, "--editor")
        levels = self.data / "levels/[AssetsBundleSource]/ConfigData"
        shipped = SOURCE / "content/[AssetsBundleSource]/ConfigData"
        self.assertEqual((levels / "LevelInfo.xml").read_bytes(), (shipped / "LevelInfo.xml").read_bytes())
        self.assertEqual(folder_contents(levels / "Levels"), folder_contents(shipped / "Levels"))
        edited = levels / "Levels/Level_1.txt"
        edited.write_text(edited.read_text().replace('Notice Order="', 'Notice Order="2,'))
        self.assertNotEqual(edited.read_bytes(), (shipped / "Levels/Level_1.txt").read_bytes())
        designed = folder_contents(levels)
        self.play(quit_soon, "--editor")
        self.assertEqual(folder_contents(levels), designed)

        progress = folder_contents(self.data)
        newer, version = self.newer_package()
        self.dpkg("--install", newer)
        self.assertEqual(self.dpkg("--status", "zorbly").split("Version: ")[1].split()[0], version)
        self.assertEqual(folder_contents(self.data), progress)
        resume = self.scratch / "resume.txt"
        resume.write_text("wait 5\nexpect-level 4\nquit\n")
        self.play(resume)

        self.dpkg("--purge", "zorbly")
        installed = [p for p in self.root.rglob("*") if p.relative_to(self.root).parts[0] != "var"]
        self.assertEqual([p for p in installed if not p.is_dir()], [])
        self.assertEqual(self.stored_level(), 4)


# dpkg refuses a scratch root to anyone but root; CTest reports this exit code as skipped.
SKIPPED = 77


def main():
    if os.geteuid() != 0:
        print("skipped: installing into a scratch root with dpkg needs root")
        sys.exit(SKIPPED)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--source", type=Path, required=True)
    options, rest = parser.parse_known_args()
    global BUILD, SOURCE
    BUILD, SOURCE = options.build.resolve(), options.source.resolve()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
