"""Shared fixtures: shunshu-cli as the oracle, where the build has it."""

import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def cli():
    """A function that runs shunshu-cli and returns (status, stdout, stderr)."""
    path = os.environ.get("SHUNSHU_CLI", "")
    if not path:
        pytest.skip("SHUNSHU_CLI names no shunshu-cli")

    def run(*args):
        done = subprocess.run([path, *args], capture_output=True, text=True, check=False)
        return done.returncode, done.stdout, done.stderr

    return run


from hypothesis import settings  # noqa: E402

# No example database in the source or build tree; every run draws afresh.
settings.register_profile("shunshu", database=None)
settings.load_profile("shunshu")
