#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dualcut-mpi on RANKS ranks as its user sees it: the count of connected subgraphs as
# dualcut-cli check gives it, Q as one rank gives it, only rank 0 writing, and a budget too small
# refused naming --memory.
set -euo pipefail
mpiexec="$1" ranks="$2" mpi="$3" cli="$4"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
run() { "$mpiexec" --allow-run-as-root --oversubscribe -n "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# A 6 x 6 grid with two named terminals.
for i in 0 1 2 3 4 5; do
  for j in 0 1 2 3 4 5; do
    [ "$j" -lt 5 ] && echo "v${i}_$j v${i}_$((j + 1))"
    [ "$i" -lt 5 ] && echo "v${i}_$j v$((i + 1))_$j"
  done
done >"$tmp/grid.txt"

for terminals in "" "v0_0,v5_5"; do
  options=(--network "$tmp/grid.txt" ${terminals:+--terminals "$terminals"})
  # The passes the residues took depend on each one's memory; the rest is the same text.
  "$cli" check "${options[@]}" --count-connected | grep -v '^passes' >"$tmp/want"
  grep -q '^connected' "$tmp/want" || fail "dualcut-cli gave no count"
  run "$ranks" "$mpi" "${options[@]}" --count-connected >"$tmp/count" 2>"$tmp/err"
  grep -v '^passes' "$tmp/count" | cmp -s - "$tmp/want" ||
    fail "count with terminals '$terminals': $(cat "$tmp/count") against $(cat "$tmp/want")"
  [ "$(grep -c '^passes' "$tmp/count")" -eq 1 ] || fail "not one rank wrote: $(cat "$tmp/count")"
  [ ! -s "$tmp/err" ] || fail "unexpected messages: $(cat "$tmp/err")"

  run 1 "$mpi" "${options[@]}" -p 0.1,0.5 >"$tmp/one"
  run "$ranks" "$mpi" "${options[@]}" -p 0.1 -p 0.5 >"$tmp/q"
  cmp -s "$tmp/one" "$tmp/q" || fail "Q on $ranks ranks: $(cat "$tmp/q") against $(cat "$tmp/one")"
  [ "$(wc -l <"$tmp/q")" -eq 3 ] || fail "Q: $(cat "$tmp/q")"
done

# Too little memory for each rank: refused once, naming the option, exit status 2.
status=0
run "$ranks" "$mpi" --network "$tmp/grid.txt" -p 0.1 --memory 1K >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "a budget too small ended with status $status"
[ ! -s "$tmp/out" ] || fail "a refused run wrote $(cat "$tmp/out")"
[ "$(grep -c -- '--memory' "$tmp/err")" -eq 1 ] || fail "refusal: $(cat "$tmp/err")"
echo ok
