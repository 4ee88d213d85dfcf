#!/usr/bin/env bash
# expect-output.sh EXPECTED PROGRAM ARGS...: runs the program and fails unless it exits 0
# having printed exactly EXPECTED (one line) on standard output.
set -uo pipefail
expected=$1
shift
printed=$("$@")
status=$?
if [ "$status" -ne 0 ]; then
  echo "$* exited with $status"
  exit 1
fi
if [ "$printed" != "$expected" ]; then
  echo "$* printed: $printed"
  echo "expected:   $expected"
  exit 1
fi
