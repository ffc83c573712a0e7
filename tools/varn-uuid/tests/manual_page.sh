#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# varn-uuid(1) read against the program, as mandoc shows the page: its
# OPTIONS are the options that --help lists, and its commands those of
# --help; each SYNOPSIS line is one command that the program runs, with
# every option given; each command makes unasked the count that the page
# states; its EXIT STATUS is that of --help, and a bad command line ends
# with the page's status for it; and each page that it refers to exists, in
# MAN_DIR, beside it, or on this machine. Given a job that makes more equal
# values than check shows, the page's JSON keys are those of check --json,
# and the number of values it says check shows is the number shown.
#   manual_page.sh PAGE MAN_DIR RANKS JOB... [--with-repeats REPEATING...]
# where JOB... runs the program as a job of RANKS, and REPEATING... as one
# whose ranks make the same identifiers.
set -euo pipefail
page=$1 man_dir=$2 ranks=$3
shift 3
job=() repeating=()
while [[ $# -gt 0 && $1 != --with-repeats ]]; do
  job+=("$1")
  shift
done
[[ $# -eq 0 ]] || { shift; repeating=("$@"); }
for tool in mandoc:mandoc man:man-db; do
  command -v "${tool%:*}" >/dev/null ||
    { echo "skipped: no ${tool%:*} here (Debian package ${tool#*:})"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A line wide enough that no paragraph wraps; no overstrikes.
mandoc -T ascii -O width=1000 "$page" | sed 's/.\x08//g' >"$work/page"
section() { awk -v name="$1" '$0 == name { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/page"; }
# run NAME ARGS...: the job with ARGS, its output in NAME and NAME.err; its
# status in $ran. It reads no input: the launcher would take that of the
# loop that runs it.
run() {
  local name=$1
  shift
  ran=0
  timeout -k 10 60 "${job[@]}" "$@" </dev/null >"$work/$name" 2>"$work/$name.err" || ran=$?
}
# words: lower case, each run of what is not a letter or digit one space.
words() { tr '[:upper:]' '[:lower:]' | sed -E 's/[^a-z0-9]+/ /g; s/^ //; s/ $//'; }
# listed FILE: its lines on one line.
listed() { paste -sd ' ' "$1"; }

run help --help
[[ $ran -eq 0 ]] || fail "--help exits with $ran"
help=$work/help

# The options and commands: the page's against the help's.
section OPTIONS | awk '/^     -/ { print $1 }' | sort -u >"$work/page_options"
grep -oE '(^|[[ ])--?[a-z][a-z-]*' "$help" | tr -d '[ ' | sort -u >"$work/help_options"
diff "$work/page_options" "$work/help_options" >"$work/diff" ||
  fail "the page's OPTIONS (<) are not those of --help (>): $(grep '^[<>]' "$work/diff" | tr '\n' ' ')"
# Each SYNOPSIS line: what comes after the program's name, with every
# optional part given, each number, count or seconds, as 3 and file as a
# file here, each alternative of a | b on its own.
command='^(mpiexec -n ranks )?varn-uuid( (.*))?$'
section SYNOPSIS | grep . | while read -r line; do
  [[ $line =~ $command ]] ||
    { echo "$line" >>"$work/not_commands"; continue; }
  args=$(sed -E "s/[][]//g; s/ (count|seconds)( |\$)/ 3\\2/g; s# (file)( |\$)# $work/report\\2#g" <<<"${BASH_REMATCH[3]}")
  printf '%s\n' "${args// | /$'\n'}"
done >"$work/synopsis"
[[ ! -e $work/not_commands ]] ||
  fail "SYNOPSIS lines that are not one command of varn-uuid: $(sed 's/$/;/' "$work/not_commands" | tr '\n' ' ')"
awk '$1 !~ /^-/ { print $1 }' "$work/synopsis" | sort -u >"$work/page_commands"
awk '/^Commands:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { print $1 }' "$help" |
  sort -u >"$work/help_commands"
cmp -s "$work/page_commands" "$work/help_commands" ||
  fail "the SYNOPSIS's commands, $(listed "$work/page_commands"), are not --help's, $(listed "$work/help_commands")"
while read -r option; do
  grep -qE -- "(^| )$option( |$)" "$work/synopsis" || fail "$option of OPTIONS is in no SYNOPSIS line"
done <"$work/page_options"

# The statuses: the page's, each with its meaning, against --help's.
section "EXIT STATUS" | sed -nE 's/^     ([0-9]+) +(.*)/\1 \2/p' | words >"$work/page_statuses"
{ tr '\n' ' ' <"$help" && echo; } | sed -E 's/.*Exit status: //; s/ See [^ ]+\.? *$//; s/; ([0-9]+) /\n\1 /g' |
  words >"$work/help_statuses"
diff "$work/page_statuses" "$work/help_statuses" >"$work/diff" ||
  fail "the page's EXIT STATUS (<) is not that of --help (>): $(grep '^[<>]' "$work/diff" | tr '\n' ' ')"
done_status=$(awk '$2 == "done" { print $1 }' "$work/page_statuses")
bad_status=$(awk '/bad command line/ { print $1 }' "$work/page_statuses")
run bad make --no-such-option
[[ $ran == "$bad_status" ]] ||
  fail "a bad command line exits with $ran, where the page gives it ${bad_status:-no status}"

while read -r line; do
  # shellcheck disable=SC2086
  run synopsis_job $line
  [[ $ran == "$done_status" ]] ||
    fail "the SYNOPSIS's varn-uuid $line exits with $ran, not ${done_status:-the status for done}: $(head -n 1 "$work/synopsis_job.err")"
done <"$work/synopsis"

# The counts made where -n is not given.
default() { sed -nE "s/^     $1 +Each rank makes count identifiers, ([0-9]+) unless -n says otherwise.*/\1/p" "$work/page"; }
count=$(default make)
run make make
expected=$(for ((rank = 0; rank < ranks; ++rank)); do echo "$count $rank"; done)
[[ -n $count && $(awk '{ print $1 }' "$work/make" | uniq -c | awk '{ print $1, $2 }') == "$expected" ]] ||
  fail "make makes $(wc -l <"$work/make") lines on $ranks ranks, where the page says ${count:-no count} each"
count=$(default check)
run check check
grep -qE "^ranks +$ranks ranks on .*, $count identifiers each$" "$work/check" ||
  fail "check reports '$(grep '^ranks' "$work/check")', where the page says ${count:-no count} each"

# What check shows of equal identifiers, and the keys of its JSON.
if [[ ${#repeating[@]} -gt 0 ]]; then
  job=("${repeating[@]}")
  run repeats_json check --json
  run repeats check
  for number in $(grep -oE 'first [0-9]+ (values|of those)' "$work/page" | awk '{ print $2 }' | sort -u); do
    python3 -c 'import json, sys; sys.exit(len(json.load(open(sys.argv[1]))["equal_identifiers"]["first_values"]) != int(sys.argv[2]))' \
      "$work/repeats_json" "$number" || fail "the page says check shows the first $number values; its JSON shows another number"
    shown=$(grep -cE '^ +[^ ]+ made [0-9]+ times, by' "$work/repeats" || true)
    [[ $shown == "$number" ]] || fail "the page says check shows the first $number values; its table shows $shown"
  done
  grep -qE 'first [0-9]+ (values|of those)' "$work/page" || fail "the page says nowhere how many values check shows"
  # The page's keys: its JSON section's tags, the keys of its examples, and
  # the words of two or more parts joined by _ that its text names, as
  # name_field_shared (a quoted one, as "can_be_equal", is a value).
  section JSON | awk '/^     [a-z_]+(, [a-z_]+)*$/' | tr -d ',' | tr ' ' '\n' | grep . >"$work/page_keys"
  section JSON | grep -oE '"[a-z_]+":' | tr -d '":' >>"$work/page_keys"
  section JSON | grep -oE '(^|[ (])[a-z]+(_[a-z]+)+' | tr -d ' (' >>"$work/page_keys"
  sort -u -o "$work/page_keys" "$work/page_keys"
  python3 -c '
import json, sys
def keys(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            yield key
            yield from keys(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from keys(inner)
print("\n".join(sorted(set(keys(json.load(open(sys.argv[1])))))))
' "$work/repeats_json" >"$work/json_keys" || fail "check --json wrote no object: $(head -n 1 "$work/repeats_json.err")"
  diff "$work/page_keys" "$work/json_keys" >"$work/diff" ||
    fail "the page's JSON keys (<) are not those of check --json (>): $(grep '^[<>]' "$work/diff" | tr '\n' ' ')"
fi

# The pages it refers to.
grep -E '^\.' "$page" | grep -oE '(^\.| )Xr [^ ]+ [0-9][0-9a-z]*' | awk '{ print $2, $3 }' | sort -u |
  while read -r name number; do
    [[ -e $man_dir/$name.$number || -e $man_dir/man${number:0:1}/$name.$number ||
       -e $(dirname "$page")/$name.$number ]] ||
      man -w "$number" "$name" >/dev/null 2>&1 ||
      echo "$name($number)"
  done >"$work/missing"
[[ ! -s $work/missing ]] || fail "the page refers to pages that are nowhere: $(listed "$work/missing")"

[[ $failures -eq 0 ]] || exit 1
echo "varn-uuid(1) is the program's: options $(listed "$work/page_options"), statuses $(cut -d' ' -f1 "$work/page_statuses" | paste -sd ' ')${repeating:+, JSON keys $(listed "$work/json_keys")}"
