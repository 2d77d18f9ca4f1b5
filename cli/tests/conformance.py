"""The shared table of cases (conformance/cases.json), run against shunshu-cli.

    conformance.py SHUNSHU_CLI

Each row becomes one command; its JSON output (or, for a holiday's name,
its text) is compared with the row's answer. An error row must exit with
status 2 and print nothing on stdout: the command line tells its kinds of
error apart only in its message, which the table does not fix.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

CONFORMANCE = pathlib.Path(__file__).resolve().parents[2] / "conformance"


def options_args(options, folder):
    """The command line's options for a row's options."""
    args = []
    if "calendar" in options:
        args += ["--calendar", options["calendar"]]
    if "formula" in options:
        args += ["--formula", options["formula"]]
    if "official" in options:
        args += ["--official", str(CONFORMANCE / options["official"])]
    if "weekend" in options:
        args.append("--weekend=" + ",".join(day.lower() for day in options["weekend"]))
    for name, flag in (("closed", "--closed-file"), ("open", "--open-file")):
        if name in options:
            path = os.path.join(folder, name + ".txt")
            with open(path, "w", encoding="utf-8") as days:
                for item in options[name]:
                    days.write((item if isinstance(item, str) else "..".join(item)) + "\n")
            args += [flag, path]
    if "roll" in options:
        args += ["--roll", options["roll"].replace("_", "-")]
    if "lang" in options:
        args += ["--lang", options["lang"]]
    return args


def command(case, folder):
    """The arguments of a row's command, and how to read its answer from stdout."""
    query, options = case["query"], case.get("options", {})
    args = options_args(options, folder)
    if query == "holiday":
        def read(out):
            found = json.loads(out)
            if not found:
                return None
            return {key: found[0][key]
                    for key in ("name", "name_en", "kind", "substitute_for", "provisional")}
        return ["range", case["date"], case["date"], "--format", "json", *args], read
    if query == "holiday_name":
        # day prints DATE TAB weekday TAB name, or "no holiday" with status 1.
        return ["day", case["date"], *args], None
    if query == "holidays_in":
        return (["year", str(case["year"]), "--format", "json", *args],
                lambda out: [h["date"] for h in json.loads(out)])
    if query in ("next", "previous"):
        def read(out):
            days = [h["date"] for h in json.loads(out)]
            if "count" in case:
                return days
            return days[0] if days else None
        return [query, case["date"], "--count", str(case.get("count", 1)), "--format", "json",
                *args], read
    if query in ("is_business", "closed_reasons"):
        def read(out):
            day = json.loads(out)
            if query == "is_business":
                return day["business_day"]
            keys = ["holiday"] if day["holiday"] is not None else []
            keys += ["weekend"] if day["weekend"] else []
            keys += [day["closure"]["key"]] if day["closure"] else []
            keys += ["closed"] if day["closed_file"] else []
            return keys
        return ["business", "is", case["date"], "--format", "json", *args], read
    if query == "adjust":
        return (["business", "adjust", case["date"], "--format", "json", *args],
                lambda out: json.loads(out)["adjusted"])
    if query == "advance":
        return (["business", "add", case["date"], str(case["count"]), "--format", "json", *args],
                lambda out: json.loads(out)["date"])
    if query == "count":
        return (["business", "count", case["from"], case["to"], "--format", "json", *args],
                lambda out: json.loads(out)["business_days"])
    raise AssertionError(f"unknown query {query!r}")


def check(cli, case, folder):
    """None when shunshu-cli agrees with the row, otherwise what it did."""
    args, read = command(case, folder)
    done = subprocess.run([cli, *args], capture_output=True, text=True, check=False,
                          env={**os.environ, "LANG": "C.UTF-8"})
    said = f"shunshu-cli {' '.join(args)}: status {done.returncode}, " \
           f"stdout {done.stdout!r}, stderr {done.stderr!r}"
    if "error" in case:
        return None if done.returncode == 2 and done.stdout == "" else said
    if read is None:  # day: the name, or status 1 for no holiday
        if done.returncode not in (0, 1):
            return said
        got = done.stdout.rstrip("\n").split("\t")[2] if done.returncode == 0 else None
    elif done.returncode not in (0, 1) or (done.returncode == 1
                                                 and case["query"] not in ("is_business", "closed_reasons")):
        return said
    else:
        got = read(done.stdout)
    return None if got == case["expect"] else f"{said}: got {got!r}, expected {case['expect']!r}"


def main():
    cli = sys.argv[1]
    cases = json.loads((CONFORMANCE / "cases.json").read_text(encoding="utf-8"))["cases"]
    failed = skipped = 0
    for case in cases:
        if "cli" in case.get("skip", {}):
            skipped += 1
            continue
        with tempfile.TemporaryDirectory() as folder:
            problem = check(cli, case, folder)
        if problem:
            failed += 1
            print(f"FAIL {case['tag']}: {problem}", file=sys.stderr)
    print(f"{len(cases) - failed - skipped} rows agree, {failed} differ, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
