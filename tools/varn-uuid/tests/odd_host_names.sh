#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a job of the varn-uuid program on hosts of their own (own_hosts.sh)
# whose names hold what breaks columns and reaches a terminal: a space, a
# tab, an escape sequence, a quote, a backslash, a newline, DEL and bytes
# past ASCII. The hostname program takes no such name, so a stand-in for it
# sets each as it is. Each name is of more than 20 bytes,
# so that the hosts share a name field and check names them all. What the
# program prints must hold none of these bytes, but each name escaped: \xHH
# for a byte outside printable ASCII and for the space, the backslash and
# the quote. A job that has not ended within a minute is ended and fails.
# With check --json, the object holds each name whole, a byte outside
# printable ASCII as \u00XX.
#   odd_host_names.sh make|check|json RANKS OWN_HOSTS JOB... -- PROGRAM...
# where OWN_HOSTS is own_hosts.sh, and JOB... the launcher of a job of RANKS.
set -euo pipefail
export LC_ALL=C  # bytes, not characters
command=$1 ranks=$2 own_hosts=$3
shift 3
job=()
while [[ $1 != -- ]]; do
  job+=("$1")
  shift
done
shift
program=("$@")
prefix=$'node \t\e[31m"\\\n\x7f\xc3\xa9-rack-'

# The stand-in, a function that the ranks' bash takes from the environment
# (on PATH, it would come after the MPI's own folder, which Open MPI puts
# first).
hostname() {
  python3 -c 'import os, socket, sys; socket.sethostname(os.fsencode(sys.argv[1]))' "$1"
}
export -f hostname

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $command in
  make) args=(make -n 2 --hex) expected='^0$' ;;
  check) args=(check) expected='^(1|2)$' ;;  # the ranks share process id 1
  json) args=(check --json) expected='^(1|2)$' ;;
  *) echo "unknown command $command"; exit 2 ;;
esac
out=$work/out err=$work/err
status=0
timeout -k 10 60 "$own_hosts" "$prefix" "${job[@]}" -- \
  "${program[@]}" "${args[@]}" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
[[ $status -ne 77 ]] || exit 77 # own_hosts.sh could not make the hosts
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
[[ $status =~ $expected ]] || fail "exit status $status"

# escaped TEXT: as the program is to print it.
escaped() {
  local i char byte
  for ((i = 0; i < ${#1}; ++i)); do
    char=${1:i:1}
    printf -v byte %d "'$char"
    if ((byte > 32 && byte < 127 && byte != 34 && byte != 92)); then
      printf %s "$char"
    else
      printf '\\x%02x' "$byte"
    fi
  done
}
field=$(escaped "${prefix:0:20}")
names=()
for ((rank = 0; rank < ranks; ++rank)); do
  names+=("$(escaped "$prefix$rank")")
done

# Nothing but printable ASCII and the ends of lines, on standard output and
# in the program's own messages.
grep -qP '[^\x20-\x7e\n]' "$out" && fail "standard output holds other bytes than printable ASCII"
grep -E '^varn-uuid' "$err" | grep -qP '[^\x20-\x7e\n]' &&
  fail "a message holds other bytes than printable ASCII"

if [[ $command == make ]]; then
  # Two of each rank, in rank order: rank, text form and bytes.
  n=0
  while IFS= read -r line; do
    rank=$((n / 2))
    n=$((n + 1))
    read -r -a columns <<<"$line"
    [[ ${#columns[@]} -eq 3 && ${columns[0]} == "$rank" && ${columns[2]} =~ ^[0-9a-f]{64}$ ]] ||
      { fail "line $n is not of rank $rank, text and bytes: $line"; continue; }
    [[ ${columns[1]} =~ ^[0-9]+-[0-9]+\.[0-9]{6}-(.*)$ && ${BASH_REMATCH[1]} == "$field" ]] ||
      fail "line $n: the text's name field is not $field: ${columns[1]}"
  done <"$out"
  [[ $n -eq $((ranks * 2)) ]] || fail "$n lines, not $((ranks * 2))"
elif [[ $command == json ]]; then
  # The names as bytes, each \u00XX a byte of that value.
  python3 -c '
import json, os, sys
j = json.load(open(sys.argv[1]))
prefix, ranks = os.fsencode(sys.argv[2]), int(sys.argv[3])
names = [prefix + str(rank).encode() for rank in range(ranks)]
def raw(text): return text.encode("latin-1")
shared = j["same_name_field"]
assert len(shared) == 1 and raw(shared[0]["name_field"]) == prefix[:20], shared
assert [raw(name) for name in shared[0]["hosts"]] == names, shared
seeds = j["same_process_id"]
assert [raw(seeds[0]["name_field"]), seeds[0]["ranks"]] == [prefix[:20], list(range(ranks))], seeds
assert [raw(name) for name in seeds[0]["hosts"]] == names, seeds
assert j["status"] == int(sys.argv[4]), j["status"]
' "$out" "$prefix" "$ranks" "$status" || fail "the JSON does not hold the names, or the status, as they are"
else
  # Each line a row of the table, or one of its rows wrapped.
  labels='^(ranks|same name field|same process id|first time|equal identifiers|verdict|) '
  grep -vqE "$labels" "$out" && fail "lines that are not rows of the table: $(grep -vE "$labels" "$out")"
  rows=$(awk '/^ / { sub(/^ +/, " "); line = line $0; next }
              { if (NR > 1) print line; line = $0 } END { print line }' "$out")
  listed=$(printf '%s, ' "${names[@]}")
  grep -qxF "same name field    $ranks hosts as \"$field\": ${listed%, }" <<<"$rows" ||
    fail "no row names the hosts $field as ${listed%, }"
  grep -qxF "same process id    process id 1 and \"$field\": ranks 0-$((ranks - 1)) on hosts ${listed%, }" <<<"$rows" ||
    fail "no row names the ranks of process id 1 and $field, and their hosts"
fi
[[ $failures -eq 0 ]]
