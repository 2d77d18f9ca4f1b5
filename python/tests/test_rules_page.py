"""The examples of the Python manual page run, and give what it shows."""

import doctest
import pathlib
import re

import pytest

PAGE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "python-rules.md"


def test_the_examples_of_the_python_page_run():
    if not PAGE.exists():
        pytest.skip(f"{PAGE} is not beside the tests")
    # A code fence ends the output of the example above it.
    text = re.sub(r"^\s*```.*$", "", PAGE.read_text(encoding="utf-8"), flags=re.M)
    test = doctest.DocTestParser().get_doctest(text, {}, PAGE.name, str(PAGE), 0)
    assert len(test.examples) > 10
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    runner.run(test)
    assert runner.summarize(verbose=False).failed == 0
