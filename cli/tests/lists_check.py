"""The man page and the bash completion against the program itself.

- The man page's synopsis: every option it shows for a command or a
  business action, with every value it lists, is one the program takes
  there, and every option or --format value it leaves out is refused.
- The lists of names: the institutions (--calendar), the formula sets
  (--formula) and the rolls (--roll) are the same, in the same order, in
  the program's --help, its messages, the man page and the completion.

    lists_check.py CLI MAN_PAGE COMPLETION_SCRIPT
"""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile

CLI, MAN_PAGE, COMPLETION = sys.argv[1:4]
FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(args):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(LANG="C.UTF-8")
    done = subprocess.run([CLI] + args, capture_output=True, text=True, env=env)
    return done.returncode, done.stderr


def synopsis():
    """The man page's synopsis as groff renders it, one entry a line."""
    text = subprocess.run(
        ["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=400n", MAN_PAGE],
        capture_output=True, text=True, check=True).stdout
    section = text.split("\nSYNOPSIS\n", 1)[1].split("\nDESCRIPTION\n", 1)[0]
    return [line.strip() for line in section.splitlines() if line.strip()]


WORK = tempfile.mkdtemp()
atexit.register(shutil.rmtree, WORK)
DAYS_FILE = os.path.join(WORK, "days.txt")
OFFICIAL = os.path.join(WORK, "official.csv")
with open(DAYS_FILE, "w") as f:
    f.write("2019-05-20\n")
with open(OFFICIAL, "w") as f:
    f.write("2019/1/1,元日\n")

# The arguments each word of a synopsis stands for.
PLACEHOLDERS = {"MONTH": ["3"], "DATE": ["2019-01-04"], "YEAR": ["2019"],
                "YYYY-MM": ["2019-05"], "FROM": ["2019-01-01"], "TO": ["2019-01-08"],
                "N": ["1"], "FILE": [OFFICIAL]}
# A value for each option whose synopsis gives a placeholder, not a list.
VALUES = {"--count": "2", "--weekend": "sat", "--closed-file": DAYS_FILE,
          "--open-file": DAYS_FILE, "--official": OFFICIAL, "--roll": "preceding"}
OPTION = re.compile(r"\[(--[a-z-]+)(?: (\{[^}]*\}|[A-Z]+))?\]")


def alternatives(head):
    """The command lines a synopsis head stands for: "{next|previous}
    [DATE]" is next and previous, "{is DATE | count FROM TO}" two actions."""
    match = re.search(r"\{([^}]*)\}", head)
    if match:
        heads = []
        for choice in match.group(1).split("|"):
            heads += alternatives(head[:match.start()] + choice.strip() + head[match.end():])
        return heads
    words = []
    for word in head.replace("[", " ").replace("]", " ").split():
        if word in ("...", "-") or word.endswith("..."):
            word = word[:-3] if word.endswith("...") and len(word) > 3 else ""
        if word in ("", "|"):
            continue
        words += PLACEHOLDERS.get(word, [word])
    return [words]


entries = []  # (command line, {option: [values] or None})
for line in synopsis():
    assert line.startswith("shunshu-cli "), line
    body = line[len("shunshu-cli "):]
    if "--help" in body or body == "--version":
        continue
    first = OPTION.search(body)
    head = body[:first.start()] if first else body
    options = {}
    for match in OPTION.finditer(body):
        values = match.group(2)
        options[match.group(1)] = (values.strip("{}").split("|")
                                   if values and values.startswith("{") else None)
    for words in alternatives(head.strip()):
        entries.append((words, options))

every_option = sorted({name for _, options in entries for name in options})
every_format = ["text", "csv", "json", "ics"]
for words, options in entries:
    where = " ".join(w if w not in (OFFICIAL,) else "FILE" for w in words)
    for name in every_option:
        if name not in options:
            value = [VALUES[name]] if name in VALUES else (
                [] if name in ("--astro", "--banks", "--bom") else ["csv"])
            status, err = run(words + [name] + value)
            if status != 2 or "does not apply" not in err:
                fail(f"{where}: the man page leaves out {name}, which the program takes "
                     f"(exit {status}: {err.strip()})")
            continue
        values = options[name]
        if values is None:
            values = [VALUES.get(name)]
        for value in values:
            extra = [name] + ([value] if value is not None else [])
            if name == "--bom":
                extra += ["--format", "csv"]
            status, err = run(words + extra)
            if status not in (0, 1):
                fail(f"{where}: the man page offers {' '.join(extra)}, "
                     f"which the program refuses: {err.strip()}")
        if name == "--format":
            for value in every_format:
                if value not in values:
                    status, err = run(words + ["--format", value])
                    if status != 2:
                        fail(f"{where}: the man page leaves out --format {value}, "
                             f"which the program takes")


def help_list(args, option):
    """The values that the program's help gives an option: "--roll a|b"."""
    env = dict(os.environ, LANG="C.UTF-8")
    text = subprocess.run([CLI] + args, capture_output=True, text=True, env=env).stdout
    match = re.search(r"^\s*" + re.escape(option) + r" ([a-z|-]+)\s*$", text, re.M)
    return match.group(1).split("|") if match else None


def message_list(args):
    """The values an "expected a, b or c" message lists."""
    _, err = run(args)
    match = re.search(r"expected (.*)$", err.splitlines()[0] if err else "")
    return re.split(r", | or ", match.group(1)) if match else None


def completion_list(option, command):
    """What the completion offers as the value of option after command."""
    script = (f'source "{COMPLETION}"; COMP_WORDS=(shunshu-cli {command} {option} ""); '
              'COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _shunshu_cli; '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    out = subprocess.run(["bash", "-c", script], capture_output=True, text=True).stdout
    return out.split()


def man_lists(option):
    """Each list of values that the man page gives option, in the synopsis
    and in the text: "--calendar {a|b}" as groff renders it."""
    text = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=400n", MAN_PAGE],
                          capture_output=True, text=True, check=True).stdout
    return [m.group(1).split("|") for m in
            re.finditer(re.escape(option) + r" ?\{([a-z|-]+)\}", text)]


for option, help_args, bad_args, command in [
        ("--calendar", ["business", "--help"],
         ["business", "is", "2019-01-04", "--calendar", "none"], "business is x"),
        ("--formula", ["--help"], ["day", "2019-01-04", "--formula", "none"], "day"),
        ("--roll", ["business", "--help"],
         ["business", "add", "2019-01-04", "1", "--roll", "none"], "business add x 1")]:
    own = help_list(help_args, option)
    if not own:
        fail(f"{' '.join(help_args)} gives no list for {option}")
        continue
    faces = {"the message": message_list(bad_args),
             "the completion": completion_list(option, command)}
    for i, listed in enumerate(man_lists(option)):
        faces[f"the man page ({i + 1})"] = listed
    if not man_lists(option):
        fail(f"the man page lists no values for {option}")
    for face, listed in faces.items():
        if listed != own:
            fail(f"{option}: {face} lists {listed}, the program's help {own}")

# The business help describes each institution under "The calendars", in
# the library's order.
env = dict(os.environ, LANG="C.UTF-8")
business_help = subprocess.run([CLI, "business", "--help"], capture_output=True, text=True,
                               env=env).stdout
table = business_help.split("The calendars", 1)[-1].split("\nDates are", 1)[0]
described = re.findall(r"^  ([a-z]+) ", table, re.M)
own = help_list(["business", "--help"], "--calendar")
if described != own:
    fail(f"business --help describes the calendars {described}, its --calendar lists {own}")

if FAILURES:
    print(f"lists_check: {len(FAILURES)} failures", file=sys.stderr)
    sys.exit(1)
print(f"lists_check: ok ({len(entries)} synopsis lines checked against the program)")
