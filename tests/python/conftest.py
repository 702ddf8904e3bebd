# SPDX-License-Identifier: GPL-3.0-or-later
"""The package from a build folder (DUALCUT_BUILD, else build/), and its dualcut-cli beside it."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("DUALCUT_BUILD", ROOT / "build")).resolve()
FIXTURES = ROOT / "tests" / "fixtures"
EXAMPLES = ROOT / "doc" / "examples"
CLI = BUILD / "cli" / "dualcut-cli"

sys.path.insert(0, str(BUILD / "python"))
# Child interpreters, as in the interruption test, find the same package.
os.environ["PYTHONPATH"] = os.pathsep.join(
    [str(BUILD / "python")] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])


class Cli:
    """dualcut-cli of the same build."""

    def run(self, *args, expect=0):
        done = subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True,
                              check=False)
        assert done.returncode == expect, done.stderr
        return done

    def json(self, *args, expect=0):
        return json.loads(self.run(*args, "--format", "json", expect=expect).stdout)

    def message(self, *args):
        """What dualcut-cli says on refusing the arguments, without its name."""
        done = subprocess.run([str(CLI), *map(str, args)], capture_output=True, text=True,
                              check=False)
        assert done.returncode != 0, done.stdout
        last = done.stderr.strip().splitlines()[-1]
        assert last.startswith("dualcut-cli: "), done.stderr
        return last[len("dualcut-cli: "):]


@pytest.fixture(scope="session")
def cli():
    assert CLI.exists(), f"{CLI} is not built"
    return Cli()
