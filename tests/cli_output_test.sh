#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What dualcut-cli leaves behind: files written whole or not at all, JSON and CSV as the tools
# that read them expect, numeric options checked alike, memory running out reported.
# Usage: cli_output_test.sh DUALCUT_CLI FIXTURES plot|noplot
set -u
cli="$1"
fixtures="$2"
plot="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0

ok() { echo "ok - $1"; }
fail() {
  echo "not ok - $1"
  [ -s "$dir/err" ] && sed 's/^/    err: /' "$dir/err"
  failures=$((failures + 1))
}
# expect NAME COMMAND...: the command succeeds.
expect() {
  local name="$1"
  shift
  if "$@"; then ok "$name"; else fail "$name"; fi
}
# Nothing but the files listed is in the folder, hidden temporaries included.
only() {
  local folder="$1"
  shift
  [ "$(cd "$folder" && ls -A | sort | tr '\n' ' ')" = "$( (($# > 0)) && printf '%s\n' "$@" | sort | tr '\n' ' ')" ]
}
grid() {  # grid N: the N × N grid network as an edge list
  local n="$1"
  python3 -c "
n = $n
for i in range(n):
    for j in range(n):
        if j < n - 1: print(f'v{i}_{j} v{i}_{j + 1}')
        if i < n - 1: print(f'v{i}_{j} v{i + 1}_{j}')"
}

grid 3 >"$dir/g3.txt"

# ---- Files whole or not at all ----
grid 60 >"$dir/g60.txt"
"$cli" dual "$dir/g60.txt" >"$dir/g60.dual" 2>"$dir/err"

# A sanitized build reserves more address space than any of the limits below allows.
limits="$(bash -c 'ulimit -v 30000; "$1" --version >/dev/null 2>&1 && echo yes || echo no' _ "$cli" 2>/dev/null)"

# The matrices of 3482 faces (24 MB each) do not fit in 60 MB as text: they are streamed to
# the files, which come out whole.
if [ $limits = yes ]; then
  mkdir "$dir/limited"
  (ulimit -v 60000; "$cli" dual --output "$dir/limited/g" "$dir/g60.txt") 2>"$dir/err"
  rc=$?
  { [ $rc = 0 ] && cat "$dir/limited/g.adjacency.tsv" <(echo) "$dir/limited/g.weights.tsv" |
      cmp -s - "$dir/g60.dual" && only "$dir/limited" g.adjacency.tsv g.weights.tsv g.faces.tsv; } ||
    { [ $rc != 0 ] && only "$dir/limited"; }
  expect "dual --output in little memory writes whole files or none" test $? = 0
fi

# A write that fails (the file size limit) leaves nothing, not even the temporary.
mkdir "$dir/full"
(ulimit -f 1000; "$cli" dual --output "$dir/full/g" "$dir/g60.txt") 2>"$dir/err"
expect "a failed write exits non-zero" test $? = 2
expect "a failed write says why" grep -q "^dualcut-cli: cannot write $dir/full/g.adjacency.tsv: File too large" "$dir/err"
expect "a failed write leaves no file" only "$dir/full"

# The set is complete or absent: a folder in the way of the last file stops the first two.
mkdir -p "$dir/set/g.faces.tsv"
"$cli" dual --output "$dir/set/g" "$dir/g3.txt" 2>"$dir/err"
expect "a folder in the way is refused" test $? = 2
expect "... naming it" grep -q "cannot write $dir/set/g.faces.tsv: it is a folder" "$dir/err"
expect "... and none of the set is written" only "$dir/set" g.faces.tsv

# An output never replaces an input, by whatever name it is reached.
mkdir "$dir/same"
cp "$dir/g3.txt" "$dir/same/g.adjacency.tsv"
ln "$dir/same/g.adjacency.tsv" "$dir/same/net.txt"
for input in g.adjacency.tsv net.txt; do
  "$cli" dual --output "$dir/same/g" "$dir/same/$input" 2>"$dir/err"
  expect "output named as the input ($input) is refused" test $? = 2
  expect "... saying so" grep -q "cannot write $dir/same/g.adjacency.tsv: it is an input" "$dir/err"
done
expect "... and the input is kept" cmp -s "$dir/g3.txt" "$dir/same/g.adjacency.tsv"
expect "... alone" only "$dir/same" g.adjacency.tsv net.txt

# SIGTERM while the files are written leaves none of them, when the signal comes in time.
grid 90 >"$dir/g90.txt"
mkdir "$dir/term"
"$cli" dual --output "$dir/term/g" "$dir/g90.txt" 2>"$dir/err" &
pid=$!
for _ in $(seq 500); do
  { compgen -G "$dir/term/.g.*" || compgen -G "$dir/term/g.*"; } >/dev/null && break
  sleep 0.005
done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
rc=$?
if [ $rc = 143 ]; then
  expect "SIGTERM mid-write leaves no file" only "$dir/term"
else
  expect "SIGTERM too late: the set is whole # skip" only "$dir/term" g.adjacency.tsv g.weights.tsv g.faces.tsv
fi

# ---- Memory running out ----
if [ $limits = yes ]; then
  python3 -c "
for i in range(500): print(f'v{i} v{(i + 1) % 500}')" >"$dir/cycle.txt"
  (ulimit -v 100000; "$cli" cuts --format json "$dir/cycle.txt") >"$dir/cycle.json" 2>"$dir/err"
  expect "JSON of 124 750 cuts is streamed in 100 MB" test $? = 0
  expect "... and reads back whole" python3 -c "
import json, sys
cuts = json.load(open(sys.argv[1]))
assert cuts['min_cuts'] == 124750 == len(cuts['cuts']), cuts['min_cuts']" "$dir/cycle.json"
  python3 -c "
for i in range(1000): print(f'v{i} v{(i + 1) % 1000}')" >"$dir/cycle.txt"
  (ulimit -v 30000; "$cli" cuts --format json "$dir/cycle.txt") >/dev/null 2>"$dir/err"
  expect "memory running out ends the run with exit status 1, not an abort" test $? = 1
  expect "... and a message" grep -qx "dualcut-cli: out of memory" "$dir/err"
  # The threads of the frontier's forward pass cannot all be started in 300 MB: no abort.
  grid 14 >"$dir/g14.txt"
  (ulimit -v 300000; "$cli" check -p 0.01 --memory 100M --network "$dir/g14.txt") >/dev/null 2>"$dir/err"
  rc=$?
  expect "threads out of memory end the run cleanly" test $rc = 0 -o $rc = 1
  [ $rc = 1 ] && expect "... saying so" grep -q "^dualcut-cli: out of memory" "$dir/err"
fi

# ---- Numeric options ----
ring="$fixtures/../../doc/examples/ring.txt"
while IFS='|' read -r name message args; do
  # shellcheck disable=SC2086
  "$cli" $args >"$dir/out" 2>"$dir/err"
  rc=$?
  if [ $rc = 2 ] && [ ! -s "$dir/out" ] && grep -qxF -- "dualcut-cli: $message (--help describes the options)" "$dir/err"; then
    ok "$name"
  else
    fail "$name: exit $rc"
  fi
done <<EOF
--time nan|--time: 'nan' is not a number|check -p 0.1 --time nan --network $ring
--time inf|--time: 'inf' is not a number|cuts --time inf $ring
--time below 0|--time: -1 is below 0|check -p 0.1 --time -1 --network $ring
--time in hexadecimal|--time: '0x10' is not a number|cuts --time 0x10 $ring
--rel-error nan|--rel-error: 'nan' is not a number|check -p 0.1 --rel-error nan --network $ring
--rel-error below its least|--rel-error: 1e-7 is below 1e-06|check -p 0.1 --rel-error 1e-7 --network $ring
--rel-error above 1|--rel-error: 2 is above 1|check -p 0.1 --rel-error 2 --network $ring
--time-limit 0|--time-limit: 0 is below 0.001|check -p 0.1 --time-limit 0 --network $ring
--up-to 0|--up-to: '0' is not a whole number from 1 to 64|cuts --up-to 0 $ring
--up-to nan|--up-to: 'nan' is not a whole number from 1 to 64|cuts --up-to nan $ring
--max-cuts 0|--max-cuts: '0' is not a whole number from 1 to 18446744073709551615|cuts --max-cuts 0 $ring
EOF
for command in "check -p 1e-400 --network" "cuts -p 1e-400"; do
  "$cli" $command "$ring" >"$dir/out" 2>"$dir/err"
  expect "$command: a p below the doubles is refused, not Q 0" test $? = 2 -a ! -s "$dir/out"
  expect "... saying why" grep -qx "dualcut-cli: -p 1e-400 is below 2.2250738585072014e-308, the smallest normal double, in which Q is computed" "$dir/err"
done

# ---- JSON: numbers are numbers ----
"$cli" estimate -p 0.001 --network "$dir/g3.txt" --format json >"$dir/estimate.json"
"$cli" check -p 0,001 --separator , --network "$dir/g3.txt" --format json >"$dir/check.json"
"$cli" check -p 1e-200 --network "$dir/g3.txt" --format json >"$dir/tiny.json" 2>/dev/null
"$cli" check --p-range 1e-3:1e-2:2 --polynomial --importance --network "$dir/g3.txt" --format json >"$dir/sweep.json"
"$cli" check -p 0.001 --network "$fixtures/grid-3x3.networkx.graphml" --format json >"$dir/own.json" 2>/dev/null
"$cli" cuts -p 0,001 --separator , "$ring" --format json >"$dir/cuts.json"
expect "JSON numbers read back as numbers" python3 - "$dir" <<'EOF'
import json, sys
d = sys.argv[1]
load = lambda name: json.load(open(f"{d}/{name}.json"))
e = load("estimate")
assert e == {"D": 2, "C": 4, "P": 4e-6, "count": 4, "aux": None}, e
assert '"P": 4E-6' in open(f"{d}/estimate.json").read()  # the window's digits
c = load("check")
for key in ("p", "D", "C", "P", "Q", "P_over_Q", "c1", "P2"):
    assert type(c[key]) in (int, float), (key, c[key])
assert c["p"] == 0.001 and c["P"] == 4e-6, c
t = load("tiny")
assert t["Q"] is None and -400 < t["log10_Q"] < -399, t
s = load("sweep")
assert [row["p"] for row in s["check"]] == [0.001, 0.01]
assert all(type(i["importance"]) is float for row in s["check"] for i in row["importance"])
assert s["polynomial"]["N"][2] == 4 and s["polynomial"]["connected"] == 431, s["polynomial"]
o = load("own")
assert o["min_cuts"] == 4 and o["C"] is None and type(o["P"]) is float, o
k = load("cuts")
assert k["min_cuts"] == 6 and k["window"] == {"D": 3, "C": 15} and k["p"] == 0.001, k
EOF
if command -v jq >/dev/null; then
  expect "jq sees numbers" test "$(jq -r '[.D, .C, .P, .Q] | map(type) | unique | join(",")' "$dir/check.json")" = number
fi

# ---- CSV: one table a stream, names as text ----
printf 'u v weight\n=cmd b 1\nb +1 1\n+1 -x 1\n-x @y 0.5\n@y =cmd 1\n' >"$dir/names.txt"
"$cli" cuts -p 0.01 --format csv --output "$dir/names" "$dir/names.txt" >"$dir/names.stdout.csv" 2>"$dir/err"
expect "cuts --format csv --output" test $? = 0
expect "... writes both tables as files" only "$dir" $(cd "$dir" && ls -A | grep -v '^names') names.cuts.csv names.edges.csv names.txt names.stdout.csv
expect "... and the cut table on standard output still" cmp -s "$dir/names.cuts.csv" "$dir/names.stdout.csv"
# Routers that fail: their table is a file of the set too.
printf 'graph { s -- a; s -- b; a -- t; b -- t; a -- b; a [q=0.1]; b [q=0.2] }\n' >"$dir/routers.dot"
"$cli" cuts -p 0.01 --terminals s,t --format csv --output "$dir/routers" "$dir/routers.dot" >/dev/null 2>"$dir/err"
expect "cuts --output with failing vertices" test $? = 0
expect "... writes the vertex table" python3 - "$dir/routers.vertices.csv" <<'EOF'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
assert rows[0][:5] == ["vertex", "q", "cuts", "weighted", "share"], rows[0]
# Each router is in three of the seven cuts of two: with the other, or with one edge.
assert sorted(r[:3] for r in rows[1:]) == [["a", "0.1", "3"], ["b", "0.2", "3"]], rows
EOF
"$cli" check -p 0.01 --importance --polynomial --format csv --output "$dir/check" --network "$dir/g3.txt" >"$dir/check.csv" 2>"$dir/err"
expect "check --importance --polynomial --format csv --output" test $? = 0
expect "every CSV table reads back as one table" python3 - "$dir" <<'EOF'
import csv, sys
d = sys.argv[1]
def table(name):
    with open(f"{d}/{name}", newline="") as f:
        rows = list(csv.reader(f))
    assert rows and all(len(r) == len(rows[0]) for r in rows), (name, rows)
    return rows
cuts, edges = table("names.cuts.csv"), table("names.edges.csv")
assert cuts[0][:3] == ["cut", "size", "term"], cuts[0]
# Names a spreadsheet would run are kept as text; numbers stay numbers.
names = {r[1] for r in edges[1:]} | {r[2] for r in edges[1:]}
assert names == {"'=cmd", "b", "'+1", "'-x", "'@y"}, names
assert "0.5" in {r[3] for r in edges[1:]}
check = table("check.csv")
assert check[0][:6] == ["p", "D", "C", "P", "Q", "method"] and len(check) == 2, check
importance = table("check.importance.csv")
assert importance[0] == ["p", "edge", "line", "importance"] and len(importance) == 13
polynomial = table("check.polynomial.csv")
assert polynomial[0] == ["k", "N_k"] and polynomial[3] == ["2", "4"], polynomial
try:
    import pandas
except ImportError:
    sys.exit(0)
for name in ("names.cuts.csv", "names.edges.csv", "check.csv", "check.importance.csv",
             "check.polynomial.csv"):
    frame = pandas.read_csv(f"{d}/{name}")
    assert len(frame) == len(table(name)) - 1, name
EOF
"$cli" check -p 0.01 --importance --format csv --network "$dir/g3.txt" >"$dir/out" 2>"$dir/err"
expect "a second CSV table without --output is refused" test $? = 2 -a ! -s "$dir/out"
expect "... asking for --output" grep -q 'give --output PREFIX' "$dir/err"
"$cli" cuts --output "$dir/text" "$ring" >"$dir/out" 2>"$dir/err"
expect "--output wants --format csv" test $? = 2

# A TAB or line break in a name cannot break a TSV row or a CSV line.
cat >"$dir/tab.graphml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns">
  <key id="l" for="node" attr.name="label" attr.type="string"/>
  <graph edgedefault="undirected">
    <node id="a"><data key="l">a&#9;tab</data></node>
    <node id="b"><data key="l">b&#10;line</data></node>
    <node id="c"/>
    <edge source="a" target="b"/><edge source="b" target="c"/><edge source="c" target="a"/>
  </graph>
</graphml>
EOF
"$cli" dual --output "$dir/tab" "$dir/tab.graphml" 2>"$dir/err"
expect "faces.tsv keeps four cells a row whatever the names" awk -F'\t' 'NF != 4 { exit 1 }' "$dir/tab.faces.tsv"
expect "... the names escaped" grep -qF 'a\ttab	b\nline' "$dir/tab.faces.tsv"
"$cli" cuts --format csv --output "$dir/tab" "$dir/tab.graphml" >"$dir/tab.csv" 2>"$dir/err"
expect "CSV lines stay lines whatever the names" python3 -c "
import csv, sys
cuts, edges = ([r for r in csv.reader(open(name, newline=''))] for name in sys.argv[1:])
assert len(cuts) == 1 + 3 * 2 and len(edges) == 1 + 3, (cuts, edges)
assert all(len(r) == len(t[0]) for t in (cuts, edges) for r in t)
assert {r[1] for r in edges[1:]} == {'a\\\\ttab', 'b\\\\nline', 'c'}, edges" "$dir/tab.csv" "$dir/tab.edges.csv"

# ---- As a shell user expects ----
own="$fixtures/grid-3x3.networkx.graphml"
"$cli" check --network "$own" >"$dir/out" 2>"$dir/err"
expect "check on edges with their own q needs no -p" test $? = 0
expect "... and shows no p" test "$(head -3 "$dir/out")" = $'D\t2\nC\t\nP\t1.8E-5'
expect "... as the same run with a p" cmp -s <(tail -n +2 <("$cli" check -p 0.3 --network "$own" 2>/dev/null)) "$dir/out"
"$cli" check --network "$ring" >"$dir/out" 2>"$dir/err"
expect "a network that needs p still asks for it" grep -q '^dualcut-cli: give -p or --p-range' "$dir/err"
"$cli" cuts - <"$own" >"$dir/out" 2>"$dir/err"
expect "GraphML on standard input is read as GraphML" grep -qx $'P\t1.8E-5' "$dir/out"
# Edges failing with their own q are ranked by their share of the cuts' probability.
expect "cuts ranks edges by risk" python3 -c "
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline='')))
risk = [float(r['risk']) for r in rows if r['risk']]
assert risk == sorted(risk, reverse=True) and abs(risk[0] - 0.5) < 1e-12, risk" <(
  "$cli" cuts --format csv --output "$dir/own" "$own" >/dev/null && cat "$dir/own.edges.csv")
printf '0\t1\t1\n1\t0\tx\n1\t1\t0\n' >"$dir/bad.tsv"
printf '0\t1\t1\n1\t0\t1\n1\t1\t0\n' >"$dir/tri.tsv"
"$cli" estimate -p 0.1 "$dir/bad.tsv" "$dir/tri.tsv" >"$dir/out" 2>"$dir/err"
expect "estimate's error names the file and cell" grep -qx "dualcut-cli: adjacency (2, 3) of $dir/bad.tsv: 'x' is not a valid integer value" "$dir/err"
expect "... and its output keeps the window's words" grep -qx $'error\t\'x\' is not a valid integer value' "$dir/out"
printf 'a b 1e308\nb c\nc a\n' >"$dir/huge.txt"
"$cli" check -p 0.1 --network "$dir/huge.txt" >/dev/null 2>"$dir/err"
expect "messages give numbers by their shortest text" grep -q 'weight·p = 1.0000000000000001e+307, not a probability' "$dir/err"

# ---- Progress of a long exact run: on a terminal, never on a pipe ----
if command -v script >/dev/null; then
  grid 13 >"$dir/g13.txt"
  # script gives the run a terminal; the second run's standard error is a file even so.
  script -qec "'$cli' check -p 0.01 --network '$dir/g13.txt' >/dev/null" /dev/null >"$dir/tty" &
  script -qec "'$cli' check -p 0.01 --network '$dir/g13.txt' >/dev/null 2>'$dir/piped'" /dev/null >/dev/null &
  wait
  expect "exact progress on a terminal: levels, states, memory" \
    grep -qE $'\rexact: level [0-9]+ of 312, [0-9.]+( M)? states, [0-9]+ MiB' <(sed 's/\x1b\[K//g' "$dir/tty")
  expect "... cleared at the end" grep -q $'\r\x1b\\[K$' <(tail -c 20 "$dir/tty" | tr -d '\n')
  expect "no progress where standard error is no terminal" test ! -s "$dir/piped"
fi

# ---- Bash completion ----
completion="$(dirname "$0")/../cli/dualcut-cli.bash"
completes() {  # completes WANT WORDS...: what TAB offers after WORDS, the last being typed
  bash -c 'source "$1" || exit 1; shift
    complete -p dualcut-cli >/dev/null || exit 1
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _dualcut_cli; echo "${COMPREPLY[*]}"' \
    _ "$completion" "$cli" "${@:2}" >"$dir/out" 2>"$dir/err"
  [ "$(cat "$dir/out")" = "$1" ] || { echo "    got: $(cat "$dir/out")"; false; }
}
expect "completion: the subcommands" completes "estimate dual check cuts" ""
expect "completion: a subcommand begun" completes "check cuts" c
expect "completion: an option begun" completes "--input-format --importance" check --i
expect "completion: a flag-less option with a value" completes "" cuts --time ""
expect "completion: the formats of check" completes "text json csv" check --format ""
expect "completion: the formats of estimate" completes "text json" estimate --format ""
expect "completion: the input formats" completes "graphml gml" cuts --input-format g
expect "completion: a file where a path goes" completes "$dir/g3.txt" dual --output x "$dir/g3"
expect "completion: the options of a group too" completes "--polynomial --plot --p-range" check --p

# ---- Pictures land whole ----
if [ "$plot" = plot ]; then
  mkdir "$dir/pictures"
  "$cli" cuts --plot "$dir/pictures/ring.png" "$ring" >/dev/null 2>"$dir/err"
  expect "a picture is put in place" only "$dir/pictures" ring.png
  expect "... whole" python3 -c "
import sys; data = open(sys.argv[1], 'rb').read(); assert data[:8] == b'\x89PNG\r\n\x1a\n' and data[-8:-4] == b'IEND'" "$dir/pictures/ring.png"
  mkdir "$dir/pictures/q.svg"
  "$cli" check -p 0.1 --plot "$dir/pictures/q.svg" --network "$ring" >"$dir/out" 2>"$dir/err"
  expect "a folder in the picture's place is refused before the run" test $? = 2 -a ! -s "$dir/out"
fi

[ $failures = 0 ] && echo "all passed" || echo "$failures failed"
[ $failures = 0 ]
