#!/usr/bin/env python3
"""Checks that shunshu-cli's help, its man page and the manual's page agree.

    check_cli_reference.py SHUNSHU_CLI MAN_PAGE PAGE

Every command of `shunshu-cli --help` and every option of the help texts
(`--help`, and each command's `COMMAND --help`) must be in the man page and
on the page, and every option that the man page or the page names must be
in a help text.
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z-]*[a-z]")


def help_text(cli, *args):
    run = subprocess.run([cli, *args, "--help"], stdout=subprocess.PIPE, check=True)
    return run.stdout.decode("utf-8")


def main():
    cli, man_path, page_path = sys.argv[1:4]
    top = help_text(cli)
    commands = re.findall(r"^  ([a-z]+) ", top.split("Commands:", 1)[1].split("\n\n", 1)[0],
                          re.MULTILINE)
    helps = top + "".join(help_text(cli, command) for command in commands)
    with open(man_path, encoding="utf-8") as f:
        man = re.sub(r"\\f[BIRP]|\\[~&c]", "", f.read()).replace("\\-", "-")
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    failures = []
    for command in commands:
        if not re.search(rf"^\.B[IR]? \"?{command}\b", man, re.MULTILINE):
            failures.append(f"the man page has no entry for the command {command}")
        if f"`{command}" not in page:
            failures.append(f"{page_path} names no command {command}")
    helped = set(OPTION.findall(helps))
    for option in sorted(helped):
        if option not in set(OPTION.findall(man)):
            failures.append(f"the man page does not name {option}, which the help gives")
        if option not in set(OPTION.findall(page)):
            failures.append(f"{page_path} does not name {option}, which the help gives")
    # Other programs' options: CMake's, and the window's (shunshu --export-chart).
    others = re.compile(r"\b(?:cmake|shunshu)(?: [\w./-]+)? --[a-z-]+")
    for name, text in (("the man page", others.sub("", man)), (page_path, others.sub("", page))):
        for option in sorted(set(OPTION.findall(text)) - helped):
            failures.append(f"{name} names {option}, which no help text gives")
    for failure in failures:
        print(failure)
    print(f"cli reference: {len(commands)} commands and {len(helped)} options; "
          f"{len(failures)} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
