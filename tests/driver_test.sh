#!/usr/bin/env bash
# The headless driver's protocol: what it prints for a few cases and when it refuses input.
set -u
driver="$1"
failures=0

# expect NAME EXIT EXPECTED_OUTPUT INPUT
expect() {
  local name="$1" want_rc="$2" want="$3" input="$4"
  local got rc
  got="$(printf '%b' "$input" | "$driver" 2>/dev/null)"
  rc=$?
  if [ "$rc" != "$want_rc" ] || [ "$got" != "$(printf '%b' "$want")" ]; then
    echo "not ok - $name: exit $rc (want $want_rc)"
    printf '%s\n' "$got" | sed 's/^/    got: /'
    failures=$((failures + 1))
  else
    echo "ok - $name"
  fi
}

tri='0\t1\t1\n1\t0\t1\n1\t1\t0\n'
expect "triangle" 0 'D\t3\nC\t1\nP\t0.001\ncount\t1\naux\t' "3\n0.1\n.\n$tri$tri"
expect "comma separator" 0 'D\t3\nC\t1\nP\t0,001\ncount\t1\naux\t' "3\n0,1\n,\n$tri$tri"
expect "error line after the kept results" 0 \
  'D\t3\nC\t1\nP\t\ncount\t1\naux\t\nerror\tFloating point division by zero' "3\n0\n.\n$tri$tri"
expect "bad cell" 0 "D\t\nC\t\nP\t\ncount\t\naux\t\nerror\t'x' is not a valid integer value" \
  "2\n0.1\n.\n0\tx\n0\t0\n0\t0\n0\t0\n"
expect "empty order" 0 'D\t\nC\t\nP\t\ncount\t\naux\t' "0\n\n.\n"
expect "order above 100" 2 '' "101\n0.1\n.\n"
expect "order not a number" 2 '' "three\n0.1\n.\n"
expect "missing rows" 2 '' "3\n0.1\n.\n$tri"
expect "short row" 2 '' "2\n0.1\n.\n0\t1\n1\n0\t1\n1\t0\n"
expect "separator of two characters" 2 '' "1\n0.1\n..\n0\n0\n"

[ "$failures" -eq 0 ]
