#!/usr/bin/env python3
"""Runs the examples of Markdown pages and compares what they print.

    check_examples.py --cli DIR --python DIR --include DIR --library FILE PAGE...

A page's fenced blocks run by their language:

  console  each "$ COMMAND" line runs in bash (shunshu-cli from --cli and the
           window's program shunshu from --app first on PATH, LANG=C.UTF-8,
           Qt's offscreen platform, stderr with stdout); the lines up to the
           next "$ " are what it must print. Without --app, the commands that
           run shunshu are skipped.
  pycon    a doctest session; the page's sessions share one namespace.
  cpp      compiled with g++ -std=c++20 against the calendar and run, with
           exactly the includes the block shows; a block without main() is
           the body of one, under "using namespace std::chrono; using
           namespace calendar;", and one that shows no include has the
           page's one include, calendar/HolidayCalendar.h, and <iostream>
           for its output. A ```text block right after it is what the
           program must print.
  psql     with --psql, against the server that PGHOST names (as
           sql/postgresql/tests/pg-server.sh starts one): "=> " starts a
           statement or meta-command, "-> " goes on with it, the other lines
           are what psql -X -q prints for it (stderr with stdout). Each page
           gets a new database; a block is one psql session. Without --psql
           they are skipped.
  sqlite3  with --sqlite EXTENSION: "sqlite> " starts a statement or
           dot-command, "   ...> " goes on with it, the other lines are what
           the sqlite3 shell prints for it, with EXTENSION loaded, on the
           page's database file (stderr with stdout). A dot-command holds
           for the rest of the block. Without --sqlite they are skipped.

With --docstrings the examples of the module's docstrings run as well.
Every page runs in a temporary folder of its own, which its console and
Python examples share; calendar/ in it is the source tree's, so that
calendar/tests/data/... names the test data as at the top of a clone. Other blocks (sh, python, c++, cmake, js, text) only
show.
"""
import argparse
import doctest
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FENCE = re.compile(r"^(\s*)(`{3,})\s*([^\s`]*)\s*$")


def blocks(path):
    """The fenced blocks of a page: (language, first line number, text)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        indent, fence, language, start = m.group(1), m.group(2), m.group(3), i + 1
        i += 1
        body = []
        while i < len(lines) and lines[i].strip() != fence:
            line = lines[i]
            body.append(line[len(indent):] if line.startswith(indent) else line.lstrip())
            i += 1
        i += 1
        # A blank line or text between two blocks separates them; the
        # output block of a program follows it directly (blank lines only).
        gap = i
        while gap < len(lines) and not lines[gap].strip():
            gap += 1
        found.append((language, start, "\n".join(body), gap))
    return found


def check_console(text, where, env, cwd, app):
    failures = []
    commands = []
    for line in text.split("\n"):
        if line.startswith("$ "):
            commands.append([line[2:], []])
        elif commands:
            commands[-1][1].append(line)
    for command, expected in commands:
        if not app and re.match(r"shunshu\b(?!-)", command):
            print(f"{where}: skipped without the window's program: $ {command}")
            continue
        run = subprocess.run(["bash", "-c", command], cwd=cwd, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=120)
        got = run.stdout.decode("utf-8", "replace").rstrip("\n")
        want = "\n".join(expected).rstrip("\n")
        if got != want:
            failures.append(f"{where}: $ {command}\n--- the page says\n{want}\n--- it prints\n{got}")
    return failures


def prompted(text, first, more):
    """The statements of a session block and what each prints: [[lines, want]]."""
    statements = []
    for line in text.split("\n"):
        if line.startswith(first):
            statements.append([[line[len(first):]], []])
        elif line.startswith(more) and statements and not statements[-1][1]:
            statements[-1][0].append(line[len(more):])
        elif statements:
            statements[-1][1].append(line)
    return statements


MARK = "@@shunshu-docs-statement@@"


def check_psql(text, where, env, cwd, database):
    statements = prompted(text, "=> ", "-> ")
    script = "".join("\n".join(lines) + f"\n\\echo {MARK}\n" for lines, _ in statements)
    run = subprocess.run(["stdbuf", "-o0", "psql", "-X", "-q", "-v", "VERBOSITY=default", "-d", database],
                         input=script.encode(), cwd=cwd, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=120)
    outputs = run.stdout.decode("utf-8", "replace").split(MARK + "\n")
    failures = []
    for n, (lines, want) in enumerate(statements):
        got = outputs[n].rstrip("\n") if n < len(outputs) else "(nothing)"
        want = "\n".join(want).rstrip("\n")
        if got != want:
            failures.append(f"{where}: => {lines[0]}\n--- the page says\n{want}\n"
                            f"--- it prints\n{got}")
    return failures


def check_sqlite(text, where, env, cwd, extension):
    failures = []
    settings = ["-cmd", f".load {extension}"]
    for lines, want in prompted(text, "sqlite> ", "   ...> "):
        if lines[0].startswith("."):
            settings += ["-cmd", " ".join(lines)]
            run = subprocess.run(["sqlite3", "-batch"] + settings + ["docs.db", ""], cwd=cwd,
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        else:
            run = subprocess.run(["stdbuf", "-o0", "sqlite3", "-batch"] + settings + ["docs.db"],
                                 input=("\n".join(lines) + "\n").encode(), cwd=cwd, env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        got = run.stdout.decode("utf-8", "replace").rstrip("\n")
        want = "\n".join(want).rstrip("\n")
        if got != want:
            failures.append(f"{where}: sqlite> {lines[0]}\n--- the page says\n{want}\n"
                            f"--- it prints\n{got}")
    return failures


def check_cpp(text, expected, where, args, cwd, number):
    if "int main(" in text:
        program = text
    else:
        includes = [l for l in text.split("\n") if l.startswith("#include")]
        body = [l for l in text.split("\n") if not l.startswith("#include")]
        if not includes:
            includes = ["#include <iostream>", '#include "calendar/HolidayCalendar.h"']
        program = "\n".join(
            includes +
            ["int main() {", "using namespace std::chrono;", "using namespace calendar;"] +
            body + ["}"])
    source = os.path.join(cwd, f"example{number}.cpp")
    binary = os.path.join(cwd, f"example{number}")
    with open(source, "w", encoding="utf-8") as f:
        f.write(program + "\n")
    compiled = subprocess.run(
        ["g++", "-std=c++20", "-Wall", "-Wextra", "-Wno-unused-result", "-Wno-unused-variable",
         "-I", args.include, source, args.library, "-o", binary],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if compiled.returncode:
        return [f"{where}: the C++ example does not compile:\n"
                + compiled.stdout.decode("utf-8", "replace")[:3000]]
    run = subprocess.run([binary], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=60)
    if run.returncode:
        return [f"{where}: the C++ example exits with {run.returncode}"]
    got = run.stdout.decode("utf-8", "replace").rstrip("\n")
    if expected is not None and got != expected.rstrip("\n"):
        return [f"{where}: the C++ example\n--- the page says\n{expected}\n--- it prints\n{got}"]
    return []


def check_pycon(sessions, path, cwd):
    text = "\n\n".join(body for _, body in sessions)
    parser = doctest.DocTestParser()
    test = parser.get_doctest(text, {"__name__": "__page__"}, path, path, sessions[0][0] - 1)
    report = []

    class Runner(doctest.DocTestRunner):
        def report_failure(self, out, test, example, got):
            report.append(f"{path}: the Python example\n>>> {example.source.rstrip()}\n"
                          f"--- the page says\n{example.want.rstrip()}\n--- it gives\n{got.rstrip()}")

        def report_unexpected_exception(self, out, test, example, exc_info):
            report.append(f"{path}: the Python example\n>>> {example.source.rstrip()}\nraises "
                          + "".join(doctest.traceback.format_exception_only(*exc_info[:2])).rstrip())

    here = os.getcwd()
    os.chdir(cwd)
    try:
        Runner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE).run(test)
    finally:
        os.chdir(here)
    return report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--python", required=True)
    parser.add_argument("--include", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--docstrings", action="store_true",
                        help="also run the examples of the Python module's docstrings")
    parser.add_argument("--app", help="the folder of the window's program, shunshu")
    parser.add_argument("--psql", action="store_true",
                        help="run the psql examples against the server PGHOST names")
    parser.add_argument("--sqlite", help="the SQLite extension, to run the sqlite examples")
    parser.add_argument("pages", nargs="+")
    args = parser.parse_args()
    for name in ("cli", "python", "include", "library"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    sys.path.insert(0, args.python)
    path = [args.cli] + ([os.path.abspath(args.app)] if args.app else [])
    env = dict(os.environ, PATH=os.pathsep.join(path + [os.environ["PATH"]]),
               LANG="C.UTF-8", PYTHONPATH=args.python, QT_QPA_PLATFORM="offscreen")
    env.pop("LC_ALL", None)
    env.pop("LANGUAGE", None)
    os.environ.update(LANG="C.UTF-8", PATH=env["PATH"])
    failures = []
    counts = {"console": 0, "pycon": 0, "cpp": 0, "psql": 0, "sqlite3": 0}
    for number, page in enumerate(args.pages):
        found = blocks(page)
        with tempfile.TemporaryDirectory(prefix="shunshu-docs-") as cwd:
            # The test data sits at its place in the source tree, so that an
            # example names a fixture as a reader at the top of a clone would.
            os.symlink(os.path.join(ROOT, "calendar"), os.path.join(cwd, "calendar"))
            sessions = []
            database = None
            for n, (language, line, text, gap) in enumerate(found):
                where = f"{page}:{line}"
                option = {"psql": "psql", "sqlite3": "sqlite"}.get(language)
                if option and not getattr(args, option):
                    print(f"{where}: skipped without --{option}")
                    continue
                if language == "psql" and database is None:
                    database = f"shunshu_docs_{number}"
                    subprocess.run(["psql", "-X", "-q", "-d", "postgres", "-c",
                                    f"DROP DATABASE IF EXISTS {database}", "-c",
                                    f"CREATE DATABASE {database}"], check=True,
                                   env=dict(env, PGOPTIONS="-c client_min_messages=warning"))
                if language == "psql":
                    failures += check_psql(text, where, env, cwd, database)
                elif language == "sqlite3":
                    failures += check_sqlite(text, where, env, cwd, args.sqlite)
                elif language == "console":
                    failures += check_console(text, where, env, cwd, args.app)
                elif language == "pycon":
                    sessions.append((line, text))
                elif language == "cpp":
                    after = found[n + 1] if n + 1 < len(found) else None
                    expected = after[2] if after and after[0] == "text" and after[1] == gap + 1 else None
                    failures += check_cpp(text, expected, where, args, cwd, n)
                else:
                    continue
                counts[language] += 1
            if sessions:
                failures += check_pycon(sessions, page, cwd)
    # The docstrings' examples, which the Python reference shows, run too.
    if args.docstrings:
        import datetime
        import importlib
        import numpy
        import shunshu
        # A function's examples run in the module that defines it, a class's
        # in shunshu, whose name it carries.
        for name in ("shunshu", "shunshu._holidays", "shunshu._mapping", "shunshu._business",
                     "shunshu._official", "shunshu.pandas"):
            module = importlib.import_module(name)
            result = doctest.testmod(module, extraglobs={"shunshu": shunshu, "numpy": numpy,
                                                         "datetime": datetime},
                                     optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
            if result.failed:
                failures.append(f"{name}: {result.failed} of the docstrings' examples fail")
    for failure in failures:
        print(failure, end="\n\n")
    print(f"examples: {counts['console']} console, {counts['pycon']} Python, "
          f"{counts['cpp']} C++, {counts['psql']} psql and {counts['sqlite3']} sqlite3 blocks "
          f"in {len(args.pages)} pages; {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
