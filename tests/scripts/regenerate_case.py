#!/usr/bin/env python3
"""Rewrites an end-to-end case's expected files from a run of the program.

    tests/scripts/regenerate_case.py tests/subst/escapes --program build/dev/bin/subst

The case runs through cmake/run_case.cmake, as ctest runs it, so the inputs
(the shared default page included) and the arguments are the very same. Then
expected/, stdout, stderr and status are written from what the run left: a
file the run wrote or changed goes into expected/, and an input left as it was
does not. The work folder's path and the project's version become @WORK_DIR@
and @PROJECT_VERSION@ again. An absent stream or status stays absent while the
run leaves it empty or 0. The script prints `git diff --stat` of the case:
review the diff before committing, since whatever the program did now becomes
what the case expects.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def files_under(folder):
    found = set()
    for top, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(top, name), folder))
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(\S+ VERSION (\S+)", f.read()).group(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("case_dir")
    parser.add_argument("--program", required=True, help="the built program the case runs")
    args = parser.parse_args()
    case = os.path.abspath(args.case_dir)
    version = project_version()

    with tempfile.TemporaryDirectory() as scratch:
        work = os.path.join(scratch, "work")
        run = subprocess.run(
            ["cmake", "-DPROGRAM=" + os.path.abspath(args.program), "-DCASE_DIR=" + case,
             "-DWORK_DIR=" + work, "-DVERSION=" + version,
             "-P", os.path.join(ROOT, "cmake", "run_case.cmake")],
            capture_output=True)
        if not os.path.exists(work + ".status"):
            sys.exit(run.stderr.decode(errors="replace"))
        print("the case " + ("passed as it stood" if run.returncode == 0 else "failed; rewriting it"))

        for name in ("stdout", "stderr", "status"):
            data = read(work + "." + name)
            if name != "status":
                data = data.replace(work.encode(), b"@WORK_DIR@")
                data = data.replace(version.encode(), b"@PROJECT_VERSION@")
            target = os.path.join(case, name)
            if os.path.exists(target) or data != (b"0\n" if name == "status" else b""):
                write(target, data)

        # The inputs as run_case.cmake lays them out, each with its original.
        originals = {f: os.path.join(case, "in", f) for f in files_under(os.path.join(case, "in"))}
        args_path = os.path.join(case, "args")
        names_page = os.path.exists(args_path) and "page.htm" in read(args_path).decode(
            errors="replace").split("\n")
        if names_page and "page.htm" not in originals:
            originals["page.htm"] = os.path.join(ROOT, "tests", "default-page.htm")

        expected = os.path.join(case, "expected")
        had = files_under(expected)
        left = files_under(work)
        for f in sorted(left):
            data = read(os.path.join(work, f))
            if f in had or f not in originals or data != read(originals[f]):
                write(os.path.join(expected, f), data)
        for f in sorted(had - left):
            os.remove(os.path.join(expected, f))

    subprocess.run(["git", "diff", "--stat", "--", case], cwd=ROOT)
    subprocess.run(["git", "ls-files", "--others", "--exclude-standard", "--", case], cwd=ROOT)


if __name__ == "__main__":
    main()
