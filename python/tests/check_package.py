"""The package as pip installs it: builds the sdist of the source tree and a
wheel from that sdist, installs each into a fresh virtual environment (with
the system's site-packages, for numpy, pandas and pytest; no package index),
and runs the module's tests against the installed package; then runs the
README's pip lines exactly as written.

    check_package.py SOURCE_DIR WORK_DIR

WORK_DIR is emptied first. SHUNSHU_CLI passes on to the tests.
"""

import os
import re
import shutil
import subprocess
import sys
import tarfile
import zipfile
from pathlib import Path

# Paths that come from a build, not from the sources.
BUILD_PARTS = {"_skbuild", "CMakeCache.txt", "CMakeFiles", "__pycache__", ".mypy_cache",
               ".pytest_cache", ".hypothesis", "dist"}
BUILD_SUFFIXES = (".o", ".so", ".pyc", ".a", ".whl")
# Tracked files an sdist does without.
NOT_IN_SDIST = {".ci", ".gitignore", ".gitattributes"}


def run(*command, cwd=None, env=None):
    """Runs a command, echoing it; a failure ends the check."""
    print("+", " ".join(str(part) for part in command), flush=True)
    subprocess.run([str(part) for part in command], cwd=cwd, env=env, check=True)


def check_sdist(sdist, source):
    """The sdist holds every tracked file of the source tree and nothing a build makes."""
    with tarfile.open(sdist) as archive:
        names = [name.split("/", 1)[1] for name in archive.getnames() if "/" in name]
    for name in names:
        parts = name.split("/")
        if BUILD_PARTS & set(parts) or name.endswith(BUILD_SUFFIXES) \
                or parts[0].startswith("build"):
            sys.exit(f"{sdist.name} holds {name}, which a build makes")
    if shutil.which("git") and (source / ".git").exists():
        tracked = subprocess.run(["git", "-C", str(source), "ls-files"], capture_output=True,
                                 text=True, check=True).stdout.splitlines()
        missing = [name for name in tracked
                   if name.split("/")[0] not in NOT_IN_SDIST and name not in names]
        if missing:
            sys.exit(f"{sdist.name} lacks {len(missing)} tracked files, e.g. {missing[:5]} "
                     "(MANIFEST.in)")


def check_installed(python, work, source, version):
    """The package imports from the environment, not the source tree, and passes its tests."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("PYTHONPATH", "PYTHONHOME")}
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    where = subprocess.run(
        [str(python), "-c", "import shunshu; print(shunshu.__file__); print(shunshu.__version__)"],
        cwd=work, env=env, capture_output=True, text=True, check=True).stdout.split()
    if not Path(where[0]).resolve().is_relative_to(python.parent.parent.resolve()):
        sys.exit(f"shunshu imports from {where[0]}, outside {python.parent.parent}")
    if where[1] != version:
        sys.exit(f"shunshu.__version__ is {where[1]}, VERSION says {version}")
    run(python, "-m", "pytest", "-q", "-ra", "-p", "no:cacheprovider", source / "python/tests",
        cwd=work, env=env)


def check_readme_lines(source, work, sdist, version):
    """The README's pip lines, run exactly as written, in a tree with a build
    folder build/ and with another python3 first on PATH: one without the
    build tools, as a pyenv or conda one is."""
    text = (source / "README.md").read_text(encoding="utf-8")
    block = re.search(r"^- \*\*pip\*\*.*?```sh\n(.*?)```", text, re.MULTILINE | re.DOTALL)
    lines = [line.strip() for line in block.group(1).splitlines() if line.strip()]
    with tarfile.open(sdist) as archive:
        archive.extractall(work / "readme")
    tree = work / "readme" / f"shunshu-{version}"
    (tree / "build").mkdir()  # as scripts/run.sh leaves it
    other = work / "other-python"
    other.mkdir()
    (other / "python3").write_text("#!/bin/sh\necho 'a python3 without the build tools' >&2\n"
                                   "exit 1\n", encoding="ascii")
    (other / "python3").chmod(0o755)
    home = work / "home"
    home.mkdir()
    env = {name: value for name, value in os.environ.items()
           if name not in ("PYTHONPATH", "PYTHONHOME")}
    env.update(HOME=str(home), PATH=f"{other}{os.pathsep}{os.environ['PATH']}")
    for line in lines:
        run("bash", "-c", line, cwd=tree, env=env)
    python = home / "venvs" / "shunshu" / "bin" / "python"
    got = subprocess.run([str(python), "-c", "import shunshu; print(shunshu.__version__, "
                          "shunshu.holiday_on('2027-01-11'))"],
                         cwd=work, env=env, capture_output=True, text=True, check=True).stdout
    if not got.startswith(f"{version} 成人の日"):
        sys.exit(f"the README's environment answers {got!r}")
    built = sorted(path.name for path in (tree / "dist").iterdir())
    if len(built) != 2 or f"shunshu-{version}.tar.gz" not in built:
        sys.exit(f"the README's build line made {built}, not an sdist and a wheel")


def fresh_venv(path):
    """A new virtual environment that sees the system's packages; its python."""
    run(sys.executable, "-m", "venv", "--system-site-packages", path)
    return path / "bin/python"


def main():
    source, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    version = (source / "VERSION").read_text(encoding="ascii").strip()
    shutil.rmtree(work, ignore_errors=True)
    dist = work / "dist"
    dist.mkdir(parents=True)
    # No index anywhere: pip and the build use what is installed.
    os.environ["PIP_NO_INDEX"] = "1"
    os.environ.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")

    run(sys.executable, "-m", "build", "--sdist", "--no-isolation", "--outdir", dist, source)
    sdist = dist / f"shunshu-{version}.tar.gz"
    check_sdist(sdist, source)

    python = fresh_venv(work / "venv-sdist")
    run(python, "-m", "pip", "install", "--no-build-isolation", "--no-deps", "--no-index", sdist)
    check_installed(python, work, source, version)

    # The wheel, built from the unpacked sdist.
    with tarfile.open(sdist) as archive:
        archive.extractall(work / "unpacked")
    run(sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir", dist,
        work / "unpacked" / f"shunshu-{version}")
    wheel, = dist.glob(f"shunshu-{version}-*.whl")
    with zipfile.ZipFile(wheel) as archive:
        stray = [name for name in archive.namelist()
                 if name.split("/")[0] not in ("shunshu", f"shunshu-{version}.dist-info")]
    if stray:
        sys.exit(f"{wheel.name} holds files outside the package: {stray}")
    python = fresh_venv(work / "venv-wheel")
    run(python, "-m", "pip", "install", "--no-deps", "--no-index", wheel)
    check_installed(python, work, source, version)

    check_readme_lines(source, work, sdist, version)


if __name__ == "__main__":
    main()
