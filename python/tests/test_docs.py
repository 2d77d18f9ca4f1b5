"""The examples of docs/python-install.md run as their readers run them."""

import re
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import shunshu

PAGE = Path(__file__).resolve().parents[2] / "docs" / "python-install.md"

pytest.importorskip("distributed")
pytest.importorskip("dask.array")


def test_the_dask_example_runs_as_a_script(tmp_path):
    blocks = re.findall(r"^```python\n(.*?)^```$", PAGE.read_text(encoding="utf-8"),
                        re.MULTILINE | re.DOTALL)
    script, = [block for block in blocks if "LocalCluster" in block]
    assert 'if __name__ == "__main__":' in script
    path = tmp_path / "dask_business_days.py"
    path.write_text(script, encoding="utf-8")
    done = subprocess.run([sys.executable, str(path)], cwd=tmp_path, capture_output=True,
                          text=True, timeout=300, check=False)
    assert done.returncode == 0, done.stderr

    banks = shunshu.BusinessCalendar(banks=True)
    days = np.arange("2000-01-01", "2100-01-01", dtype="datetime64[D]")
    assert done.stdout.splitlines() == [
        f"business days in 2000-2099: {banks.is_business_day(days).sum()}",
        f"ten business days after 2099-12-24: {banks.advance('2099-12-24', 10)}",
    ]
