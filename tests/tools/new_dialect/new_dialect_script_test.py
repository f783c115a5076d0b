"""scripts/new-dialect on small scratch checkouts: what it refuses, leaving the checkout as
it was, and how it moves a profile that waits in src/dialects/profiles/.

    python3 new_dialect_script_test.py SOURCE_DIR
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path.cwd()
SCRIPT = SOURCE / "scripts/new-dialect"

# A dialect list like the checkout's, and a dialect that claims a place.
DIALECTS_LIST = """\
quorvane_dialect_profiles()
quorvane_dialect(universal GRAMMARS universal.grammar)
quorvane_dialect(mysql GRAMMARS mysql.grammar)

quorvane_dialects_library(dialects SOURCES ${dialects_sources})
"""
MYSQL_REGISTRATION = "QV_DIALECT_PROVIDERS(mysql, {TqvDialectPlace::MySQL, &X::staticMetaObject})\n"
# A server's profile that waits for its dialect, and a source that includes it.
WAITING_HEADER = """\
#pragma once

// The profile of Acme, which has no dialect yet: the facts the universal dialect
// answers from. The dialect that comes for it moves this file and its source into its
// own folder (src/dialects/README.md).

#include "core/sql/provider/server_profile.h"

const TqvServerProfile& qvAcmeProfile();
"""
WAITING_SOURCE = """\
#include "dialects/profiles/acme_profile.h"

namespace {

constexpr TqvServerProfile MakeProfile() {
    TqvServerProfile profile;
    profile.Name = u"Acme";
    return profile;
}

} // namespace
"""
DESCRIPTORS = """\
#include "dialects/universal/universal_server_descriptors.h"

#include "dialects/mysql/mysql_profile.h"
#include "dialects/profiles/acme_profile.h"
#include "dialects/profiles/zeta_profile.h"
"""


def run(folder, *arguments):
    return subprocess.run([sys.executable, str(SCRIPT), *arguments], cwd=folder,
                          capture_output=True, text=True)


def git(folder, *arguments):
    subprocess.run(["git", *arguments], cwd=folder, check=True, capture_output=True)


def snapshot(folder):
    """Every file below the folder but git's own, with its text."""
    return {str(path.relative_to(folder)): path.read_bytes()
            for path in sorted(folder.rglob("*")) if path.is_file() and ".git" not in path.parts}


class Checkout:
    """A committed scratch checkout with the files the script reads and edits."""

    def __init__(self, folder, dialects_list=DIALECTS_LIST):
        self.folder = folder
        files = {
            "src/dialects/CMakeLists.txt": dialects_list,
            "src/dialects/dialect_registration.h":
                (SOURCE / "src/dialects/dialect_registration.h").read_text(),
            "src/dialects/mysql/mysql_dialect.cpp": MYSQL_REGISTRATION,
            "src/dialects/profiles/acme_profile.h": WAITING_HEADER,
            "src/dialects/profiles/acme_profile.cpp": WAITING_SOURCE,
            "src/dialects/universal/universal_server_descriptors.cpp": DESCRIPTORS,
            "tests/dialects/README": "",
            ".clang-format": (SOURCE / ".clang-format").read_text(),
        }
        for path, text in files.items():
            (folder / path).parent.mkdir(parents=True, exist_ok=True)
            (folder / path).write_text(text)
        git(folder, "init", "-q")
        git(folder, "add", ".")
        git(folder, "-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "scratch")


class Refusals(unittest.TestCase):
    NOT_A_CHECKOUT = True
    CASES = [
        # arguments, whether it runs in another git repository, what the message says
        (["mysql", "MySQL 2", "--place", "SQL92"], False, 'the tag "mysql" exists'),
        (["Acme-2", "Acme", "--place", "SQL92"], False, "not a valid tag"),
        (["profiles", "Acme", "--place", "SQL92"], False, "not a valid tag"),
        (["newone", "New", "--place", "Nowhere"], False, '"Nowhere" is no TqvDialectPlace'),
        (["newone", "New", "--place", "MySQL"], False, "the place MySQL is taken"),
        (["newone", 'New "one"', "--place", "SQL92"], False, "without quotes"),
        (["newone", "New", "--place", "SQL92", "--stem", "9New"], False, "not a C++ name"),
        (["newone", "New", "--place", "SQL92"], NOT_A_CHECKOUT, "not a Quorvane checkout"),
    ]

    def test_refuses_and_leaves_the_checkout_as_it_was(self):
        for arguments, elsewhere, message in self.CASES:
            with self.subTest(arguments=arguments), tempfile.TemporaryDirectory() as scratch:
                root = Path(scratch)
                (root / "checkout").mkdir()
                Checkout(root / "checkout")
                (root / "other").mkdir()
                git(root / "other", "init", "-q")
                before = snapshot(root)
                result = run(root / ("other" if elsewhere else "checkout"), *arguments)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertIn("nothing was written", result.stderr)
                self.assertEqual(snapshot(root), before)

    def test_a_failure_after_writing_undoes_every_change(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch)
            Checkout(folder, dialects_list="# no dialect line to follow\n")
            before = snapshot(folder)
            result = run(folder, "acme", "Acme Server", "--place", "SQL92")
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("no quorvane_dialect line", result.stderr)
            self.assertEqual(snapshot(folder), before)
            status = subprocess.run(["git", "status", "--porcelain"], cwd=folder,
                                    capture_output=True, text=True).stdout
            self.assertEqual(status, "")


class WaitingProfile(unittest.TestCase):
    def test_moves_the_profile_and_every_include_of_it(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch)
            Checkout(folder)
            result = run(folder, "acme", "Acme Server", "--place", "SQL92")
            self.assertEqual(result.returncode, 0, result.stderr)
            status = subprocess.run(["git", "status", "--porcelain"], cwd=folder,
                                    capture_output=True, text=True).stdout
            self.assertIn("src/dialects/profiles/acme_profile.cpp -> "
                          "src/dialects/acme/acme_profile.cpp", status)
            self.assertFalse((folder / "src/dialects/profiles/acme_profile.h").exists())
            header = (folder / "src/dialects/acme/acme_profile.h").read_text()
            self.assertIn("// The profile of Acme: the facts its syntax provider and the "
                          "universal dialect answer from.\n", header)
            source = (folder / "src/dialects/acme/acme_profile.cpp").read_text()
            self.assertIn('#include "dialects/acme/acme_profile.h"', source)
            self.assertIn('profile.Name = u"Acme Server";', source)
            descriptors = (folder / "src/dialects/universal/"
                           "universal_server_descriptors.cpp").read_text()
            self.assertIn('#include "dialects/acme/acme_profile.h"\n'
                          '#include "dialects/mysql/mysql_profile.h"\n'
                          '#include "dialects/profiles/zeta_profile.h"\n', descriptors)
            provider = (folder / "src/dialects/acme/acme_syntax_provider.cpp").read_text()
            self.assertIn("SetServerProfile(qvAcmeProfile());", provider)
            listed = (folder / "src/dialects/CMakeLists.txt").read_text()
            self.assertIn("quorvane_dialect(mysql GRAMMARS mysql.grammar)\n"
                          "quorvane_dialect(acme GRAMMARS acme.grammar)\n", listed)


if __name__ == "__main__":
    unittest.main()
