"""Builds the Python package shunshu with the project's CMake.

Only the calendar library and the extension shunshu._core are built; the
window, the command line, the tests, the benchmarks and the astronomical
reference are left out. The CMake target install_python_package installs the
extension and the package's files (the install component "python") into
scikit-build's tree, from which the wheel is made. The metadata is in
pyproject.toml.
"""

from pathlib import Path

from skbuild import setup

HERE = Path(__file__).resolve().parent


def package_files_only(manifest):
    """The installed files that belong in the package: the Debian packages'
    documents, which the component "python" has too, stay out."""
    return [path for path in manifest if "/python/shunshu/" in Path(path).as_posix()]

setup(
    version=(HERE / "VERSION").read_text(encoding="ascii").strip(),
    packages=["shunshu"],
    package_dir={"": "python"},
    cmake_install_target="install_python_package",
    cmake_process_manifest_hook=package_files_only,
    cmake_args=[
        "-DSHUNSHU_BUILD_APP=OFF",
        "-DSHUNSHU_BUILD_CLI=OFF",
        "-DSHUNSHU_BUILD_TESTS=OFF",
        "-DSHUNSHU_BUILD_BENCH=OFF",
        "-DSHUNSHU_BUILD_ASTRONOMY=OFF",
        "-DSHUNSHU_BUILD_PYTHON=ON",
        "-DSHUNSHU_PYTHON_INSTALL_DIR=python",
    ],
)
