#!/usr/bin/env bash
# Runs one test program against the private test server:
#   pg-test-run.sh STATE_FOLDER PROGRAM [ARGS...]
# Exit 77 (skipped) when no server was started.
set -euo pipefail
state=$1
shift
if [ ! -s "$state/url" ]; then
  echo "no test server (PostgreSQL server programs missing): skipped"
  exit 77
fi
TAVOLARIA_TEST_SERVER=$(cat "$state/url")
export TAVOLARIA_TEST_SERVER
exec "$@"
