#!/usr/bin/env python3
"""Reads the JSON and SARIF reports of the end-to-end cases with real
parsers: Python's json (the bytes strictly UTF-8), jq, and the published
SARIF 2.1.0 schema with a JSON Schema validator. The end-to-end runner has
already compared each report with the program's output.

check_reports.py CASES_DIR SARIF_SCHEMA
"""
import json
import subprocess
import sys
from pathlib import Path

import jsonschema

KINDS = {
    "long-value", "bad-chars", "not-integer", "not-hexa", "not-alpha", "missing-field",
    "misplaced", "bad-header", "unknown-game", "unwanted-game", "too-many-cheats",
}
JSON_CASES = [
    "check-every-finding-json",
    "check-several-files-mame-asked-once",
    "check-invalid-utf8-json",
    "report-json-beside-corrected-file",
]
SARIF_CASES = ["check-every-finding-sarif"]
# What every JSON report holds, as jq reads it.
JQ_SHAPE = """
  (.version == "2.2") and (.files | length > 0) and
  all(.files[]; (.name | type == "string") and (.counters | length == 8) and
      all(.findings[]; (.kind | type == "string") and (.line >= 1) and
          (.message | type == "string") and (.text | type == "string")) and
      all(.missingGames[]; (.name | type == "string") and (.description | type == "string")))
"""

failures = []


def fail(case, text):
    failures.append(f"{case}: {text}")


def load(case_dir, case):
    data = (case_dir / case / "expected" / "stdout").read_bytes()
    try:
        return json.loads(data.decode("utf-8", errors="strict"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        fail(case, f"not UTF-8 JSON: {error}")
        return None


def jq(case_dir, case, program):
    path = case_dir / case / "expected" / "stdout"
    run = subprocess.run(["jq", "-e", program, str(path)], capture_output=True, text=True)
    if run.returncode != 0:
        fail(case, f"jq {program.strip()[:40]}...: {run.returncode} {run.stderr.strip()}")
    return run.stdout


def main():
    case_dir = Path(sys.argv[1])
    schema_path = Path(sys.argv[2])
    if not schema_path.is_file():
        print(f"{schema_path} is missing: run scripts/install_test_tools.sh")
        return 1
    schema = json.loads(schema_path.read_text(encoding="utf-8"))
    for case in JSON_CASES:
        load(case_dir, case)
        jq(case_dir, case, JQ_SHAPE)
    every = load(case_dir, "check-every-finding-json")
    if every is not None:
        kinds = {f["kind"] for f in every["files"][0]["findings"]}
        if kinds != KINDS:
            fail("check-every-finding-json", f"kinds {sorted(kinds)}")
    jq(case_dir, "check-invalid-utf8-json",
       '[.. | strings | select(contains("\\ufffd"))] | length >= 2')
    jq(case_dir, "check-several-files-mame-asked-once",
       '[.files[].name] == ["first.dat", "second.dat", "third.dat"]')

    validator = jsonschema.validators.validator_for(schema)(schema)
    for case in SARIF_CASES:
        log = load(case_dir, case)
        if log is None:
            continue
        for error in validator.iter_errors(log):
            fail(case, f"SARIF schema: {error.message} at {list(error.absolute_path)}")
        rules = [rule["id"] for rule in log["runs"][0]["tool"]["driver"]["rules"]]
        if set(rules) != KINDS:
            fail(case, f"rules {rules}")
        results = {r["ruleId"] for r in log["runs"][0]["results"]}
        if results != KINDS:
            fail(case, f"results {sorted(results)}")
        for result in log["runs"][0]["results"]:
            if rules[result["ruleIndex"]] != result["ruleId"]:
                fail(case, f"ruleIndex of {result['ruleId']}")
    # A log that breaks the schema is refused: the validator is in earnest.
    if validator.is_valid({"version": "2.1.0", "runs": [{"results": []}]}):
        fail("schema", "a run without a tool passed")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
