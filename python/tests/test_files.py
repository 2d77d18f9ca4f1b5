"""BusinessCalendar.from_files reads the command line's closed and open
files, with the command line's errors."""

import os

import numpy as np
import pytest

import shunshu

GOOD = b"""# the company's days
2026-05-07
  2026-08-10..2026-08-14  # summer\r
\t
2026-10-01\r
2026-12-28..2026-12-28"""

BAD = {
    "malformed date": b"2026-05-07\nbad\n",
    "reversed range": b"# x\n\n2026-08-14..2026-08-10\n",
    "bad second date": b"2026-08-10..2026-08-32",
    "range without end": b"2026-08-10..",
    "no month 13": b"   2026-13-01   # late",
    "bytes that are no UTF-8": b"2026-\xff5-01",
    "one dot": b"2026-08-10.2026-08-12",
    "zero-width space": "2026-05-0\u200b7".encode(),
    "right-to-left override": "\u202e70-50-6202".encode(),
    "C1 control CSI": "2026-05-07\u009b31m".encode(),
    "last C1 control": "\u009f2026-05-07".encode(),
    "overlong letter": b"2026-05-07\xe0\x83\xa9",
}


def write(tmp_path, name, contents):
    path = tmp_path / name
    path.write_bytes(contents)
    return str(path)


def test_a_good_file_closes_and_opens_its_days(tmp_path, cli):
    closed = write(tmp_path, "closed.txt", GOOD)
    opened = write(tmp_path, "open.txt", b"2026-08-12\n")
    calendar = shunshu.BusinessCalendar.from_files(closed=[closed], open=opened, banks=True)
    assert calendar == shunshu.BusinessCalendar(
        banks=True,
        closed=["2026-05-07", ("2026-08-10", "2026-08-14"), "2026-10-01", "2026-12-28"],
        open=["2026-08-12"])
    for first, last in [("2026-05-01", "2026-06-01"), ("2026-08-01", "2027-01-10")]:
        status, out, err = cli("business", "count", first, last, "--banks",
                               "--closed-file", closed, "--open-file", opened)
        assert status == 0, err
        assert calendar.business_days_between(first, last) == int(out)
    assert list(calendar.business_days("2026-08-10", "2026-08-15")) == \
        [np.datetime64("2026-08-12")]


@pytest.mark.parametrize("contents", BAD.values(), ids=BAD.keys())
def test_a_bad_line_gives_the_command_lines_message(tmp_path, cli, contents):
    path = write(tmp_path, "closed.txt", contents)
    with pytest.raises(ValueError) as caught:
        shunshu.BusinessCalendar.from_files(closed=[path])
    status, _, err = cli("business", "count", "2026-01-01", "2027-01-01", "--closed-file", path)
    assert status == 2
    assert err.splitlines()[0] == f"shunshu-cli: {caught.value}"


@pytest.mark.parametrize("kind, error", [("missing", FileNotFoundError),
                                         ("directory", ValueError),
                                         ("unreadable", ValueError)])
def test_a_file_that_cannot_be_read_gives_the_command_lines_message(tmp_path, cli, kind, error):
    path = str(tmp_path / "open.txt")
    if kind == "directory":
        os.mkdir(path)
    elif kind == "unreadable":
        write(tmp_path, "open.txt", b"2026-01-05\n")
        os.chmod(path, 0)
        if os.access(path, os.R_OK):
            pytest.skip("root reads any file")
    with pytest.raises(error) as caught:
        shunshu.BusinessCalendar.from_files(open=[path])
    status, _, err = cli("business", "count", "2026-01-01", "2027-01-01", "--open-file", path)
    assert status == 2
    assert err.splitlines()[0] == f"shunshu-cli: {caught.value}"
