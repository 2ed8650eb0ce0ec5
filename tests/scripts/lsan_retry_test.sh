#!/usr/bin/env bash
# The launcher reruns a test only after LeakSanitizer's tracer crashed: once
# as it is, then once without the leak check; every other result stands.
set -u
retry=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# A fake test: fails with the given exit status and text for its first
# <n> runs, then passes; counts its runs.
cat >"$dir/fake" <<'FAKE'
#!/usr/bin/env bash
count=$(($(cat "$1" 2>/dev/null || echo 0) + 1))
echo "$count" >"$1"
echo "${ASAN_OPTIONS:-}" >"$1.asan"
if ((count <= $2)); then
  printf '%b\n' "$4"
  exit "$3"
fi
echo passed
FAKE
chmod +x "$dir/fake"

tracer='Tracer caught signal 11: addr=0x7d68\n==1==LeakSanitizer has encountered a fatal error.'
# name | failing runs | status | text | expected status | expected runs
check() {
  rm -f "$dir/runs"
  "$retry" "$dir/fake" "$dir/runs" "$2" "$3" "$4" >/dev/null 2>&1
  local status=$?
  local runs
  runs=$(cat "$dir/runs")
  if [[ $status -ne $5 || $runs -ne $6 ]]; then
    echo "FAIL $1: status $status (want $5), runs $runs (want $6)"
    failures=$((failures + 1))
  fi
}
check "passes at once" 0 0 "" 0 1
check "tracer crash, then passes" 1 1 "$tracer" 0 2
check "tracer crashes twice" 2 1 "$tracer" 0 3
if [[ $(cat "$dir/runs.asan") != *detect_leaks=0 ]]; then
  echo "FAIL the last run keeps the leak check: ASAN_OPTIONS '$(cat "$dir/runs.asan")'"
  failures=$((failures + 1))
fi
check "tracer crashes three times" 3 1 "$tracer" 1 3
check "a real failure" 1 1 "[  FAILED  ] Some.Test" 1 1
check "a leak report" 1 23 "==1==ERROR: LeakSanitizer: detected memory leaks" 23 1
exit $((failures > 0))
