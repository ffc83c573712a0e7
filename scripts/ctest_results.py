#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
"""Reads the results of one CTest run from its JUnit file.

    ctest_results.py SUITE JUNIT_FILE [TESTS_JSON]

Prints a line per test, "SUITE<TAB>TEST<TAB>STATUS<TAB>REASON", where STATUS
is passed, failed or skipped. CTest writes "notrun" both for a test that
skipped itself and for one that could not start (its executable missing, a
set-up it needs failed): only the first is a skip, the second is a failure.
A skip's reason is the line the test printed for it: "skipped: REASON" from a
script, or the message after GoogleTest's "Skipped". A failure's is CTest's
message, or "timed out after N s" where the test ran as long as the TIMEOUT
that TESTS_JSON (ctest --show-only=json-v1) gives it, or else the last line
the test printed that begins with "FAILED: ".
"""

import json
import re
import sys
import xml.etree.ElementTree as ET

SKIPPED_BY_THE_TEST = {"SKIP_RETURN_CODE=77", "SKIP_REGULAR_EXPRESSION_MATCHED"}
ESCAPE = re.compile(r"\[NON-XML-CHAR-0x1B\]\[[0-9;]*m")


def skip_reason(output, fallback):
    lines = [line.strip() for line in ESCAPE.sub("", output).splitlines()]
    for line in lines:
        if line.startswith("skipped: "):
            return line[len("skipped: "):]
    for i, line in enumerate(lines):
        if line.endswith(": Skipped") and i + 1 < len(lines):
            message = lines[i + 1]
            if message and not message.startswith("[  SKIPPED ]"):
                return message
    return fallback


def one_line(text):
    return " ".join(text.split())


def timeouts(tests_json):
    """The TIMEOUT of each test that has one."""
    if tests_json is None:
        return {}
    with open(tests_json, encoding="utf-8") as file:
        tests = json.load(file)["tests"]
    return {test["name"]: float(prop["value"])
            for test in tests for prop in test.get("properties", [])
            if prop["name"] == "TIMEOUT"}


def failure_reason(failure, output, ran, timeout):
    if failure is not None and failure.get("message"):
        return failure.get("message")
    if timeout is not None and ran >= timeout:
        return f"timed out after {timeout:g} s"
    failed = [line for line in output.splitlines() if line.startswith("FAILED: ")]
    return failed[-1][len("FAILED: "):] if failed else ""


def results(junit, limits):
    for case in ET.parse(junit).getroot().iter("testcase"):
        name = case.get("name")
        status = case.get("status")
        output = case.findtext("system-out") or ""
        skipped = case.find("skipped")
        failure = case.find("failure")
        if status == "run" and failure is None:
            yield name, "passed", ""
        elif status == "notrun" and skipped is not None and \
                skipped.get("message") in SKIPPED_BY_THE_TEST:
            yield name, "skipped", skip_reason(output, skipped.get("message"))
        elif skipped is not None:
            yield name, "failed", "did not run: " + (skipped.get("message") or status)
        else:
            yield name, "failed", failure_reason(failure, output, float(case.get("time") or 0),
                                                 limits.get(name))


def main():
    suite, junit = sys.argv[1:3]
    limits = timeouts(sys.argv[3] if len(sys.argv) > 3 else None)
    for name, status, reason in results(junit, limits):
        print("\t".join((suite, name, status, one_line(reason))))


if __name__ == "__main__":
    main()
