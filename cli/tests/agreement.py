"""shunshu-cli against the library: every closed day of 1949..2150, with its
reasons and holiday names, under each calendar, by the rules and under an
official list that moves a day.

    agreement.py SHUNSHU_CLI CONFORMANCE_DUMP

CONFORMANCE_DUMP is calendar/tests/ConformanceDump.cpp, built: it writes
the library's answers, one line per closed day.
"""

import csv
import io
import pathlib
import subprocess
import sys

OFFICIAL = pathlib.Path(__file__).resolve().parents[2] / "conformance" / "official-moved.csv"
CALENDARS = ("national", "banks", "government", "exchange")


def cli_lines(cli, official):
    """The dump's lines, as shunshu-cli business closed gives the days."""
    lines = []
    for calendar in CALENDARS:
        args = [cli, "business", "closed", "1949-01-01", "2151-01-01", "--calendar", calendar,
                "--format", "csv", *(["--official", str(official)] if official else [])]
        out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
        for row in csv.DictReader(io.StringIO(out)):
            keys = ["holiday"] if row["holiday"] else []
            keys += ["weekend"] if row["weekend"] == "true" else []
            keys += [row["closure"]] if row["closure"] else []
            keys += ["closed"] if row["closed_file"] == "true" else []
            lines.append("\t".join([calendar, row["date"], ",".join(keys), row["holiday"],
                                    row["holiday_en"]]))
    return lines


def main():
    cli, dump = sys.argv[1], sys.argv[2]
    failed = False
    for official in (None, OFFICIAL):
        want = subprocess.run([dump, *([str(official)] if official else [])], capture_output=True,
                              text=True, check=True).stdout.splitlines()
        got = cli_lines(cli, official)
        name = official.name if official else "the rules"
        if got != want:
            failed = True
            missing = sorted(set(want) - set(got))[:10]
            extra = sorted(set(got) - set(want))[:10]
            print(f"{name}: shunshu-cli differs from the library; only the library: {missing}; "
                  f"only shunshu-cli: {extra}", file=sys.stderr)
        else:
            print(f"{name}: {len(want)} closed days agree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
