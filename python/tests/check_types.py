"""mypy --strict on the stubs and on code that uses them.

    check_types.py PACKAGE_PARENT

PACKAGE_PARENT holds the importable package shunshu (the build tree's
python/). The stubs and typing/uses_api.py must type-check, and uses_api.py
must run; mypy.stubtest must find the stubs and the runtime alike (but for
typing/stubtest-allowlist.txt); each line of typing/rejected.py marked "# error: CODE" must fail
with that code, and no other line may.
"""

import os
import re
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent / "typing"
MARK = re.compile(r"#\s*error:\s*([a-z-]+)\s*$")
ERROR = re.compile(r"^(?P<file>[^:]+):(?P<line>\d+): error: .*\[(?P<code>[a-z-]+)\]$")


def mypy(package, *targets):
    """mypy's exit status and its error lines, on the package in package."""
    env = dict(os.environ, MYPYPATH=str(package))
    done = subprocess.run([sys.executable, "-m", "mypy", "--config-file", str(HERE / "mypy.ini"),
                           "--cache-dir", os.devnull, *targets],
                          capture_output=True, text=True, env=env, check=False)
    print(done.stdout, end="", file=sys.stderr)
    return done.returncode, [line for line in done.stdout.splitlines() if ": error: " in line]


def main():
    package = Path(sys.argv[1]).resolve()
    failures = []

    status, errors = mypy(package, "-m", "shunshu", "-m", "shunshu._core", "-m", "shunshu.pandas")
    if status:
        failures.append(f"the stubs do not type-check: {len(errors)} errors")
    status, errors = mypy(package, str(HERE / "uses_api.py"))
    if status:
        failures.append(f"typing/uses_api.py does not type-check: {len(errors)} errors")
    run = subprocess.run([sys.executable, str(HERE / "uses_api.py")],
                         env=dict(os.environ, PYTHONPATH=str(package)), check=False)
    if run.returncode:
        failures.append("typing/uses_api.py fails when run")

    # The stubs against the runtime: every name, argument and default.
    done = subprocess.run([sys.executable, "-m", "mypy.stubtest", "--mypy-config-file",
                           str(HERE / "mypy.ini"), "--allowlist",
                           str(HERE / "stubtest-allowlist.txt"), "shunshu"],
                          capture_output=True, text=True, check=False,
                          env=dict(os.environ, PYTHONPATH=str(package)), cwd=package)
    print(done.stdout, end="", file=sys.stderr)
    if done.returncode:
        errors = [line for line in done.stdout.splitlines() if line.startswith("error")]
        failures.append(f"mypy.stubtest finds the stubs and the runtime apart: "
                        f"{len(errors)} errors")

    source = (HERE / "rejected.py").read_text(encoding="utf-8").splitlines()
    expected = {number: match.group(1) for number, text in enumerate(source, 1)
                if (match := MARK.search(text))}
    _, errors = mypy(package, str(HERE / "rejected.py"))
    found = {}
    for line in errors:
        match = ERROR.match(line)
        if match is None or not match["file"].endswith("rejected.py"):
            failures.append(f"an error outside typing/rejected.py: {line}")
            continue
        found.setdefault(int(match["line"]), set()).add(match["code"])
    for number, code in expected.items():
        if code not in found.get(number, set()):
            failures.append(f"rejected.py:{number} type-checks without [{code}]: "
                            f"{source[number - 1].strip()}")
    for number in sorted(set(found) - set(expected)):
        failures.append(f"rejected.py:{number} has an unexpected error {sorted(found[number])}")

    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
