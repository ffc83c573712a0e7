#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Runs a job of the varn-uuid program and checks what it did. A job that has
# not ended within a minute, or the time --within gives, is ended and fails:
# no rank may hang.
#   expect.sh STATUS [CHECK...] -- COMMAND...
# where STATUS is the exit status, or those that may be (1|2), and each CHECK
# is one of
#   --row ERE        a row of the table matches (its wrapped lines joined)
#   --once ERE       exactly one line of standard output matches
#   --out ERE        a line of standard output matches
#   --lines N ERE    exactly N lines of standard output match
#   --err ERE        a line of standard error matches
#   --message ERE    standard error holds one message of the program alone,
#                    which matches (the launcher may add notices of its own)
#   --quiet          standard error is empty
#   --json EXPR      standard output is one JSON object, j, for which the
#                    Python expression EXPR holds
#   --hosts PREFIX   the ranks run on hosts named PREFIX and their rank (else
#                    on this one), for the checks after it
#   --rank-hosts H0,H1,...
#                    the ranks run on the hosts named, rank 0 on H0 and so on,
#                    for the checks after it
#   --made RANKS K   the lines of make: K of each rank, in rank order
#   --made-hex RANKS K
#                    the same, of make --hex
#   --file FILE      the job wrote FILE (which is removed before it runs),
#                    and the checks after it read FILE in place of standard
#                    output
#   --within SECONDS the job ends within SECONDS, where not 60
set -euo pipefail
expected=$1
shift
checks=()
while [[ $1 != -- ]]; do
  checks+=("$1")
  shift
done
shift
within=60
for ((i = 0; i + 1 < ${#checks[@]}; ++i)); do
  [[ ${checks[i]} != --within ]] || within=${checks[i + 1]}
done
if [[ " ${checks[*]} " == *" --json "* ]] && ! command -v python3 >/dev/null; then
  echo "skipped: no python3 to read the JSON with"
  exit 77
fi

files=()
for ((i = 0; i + 1 < ${#checks[@]}; ++i)); do
  [[ ${checks[i]} != --file ]] || files+=("${checks[i + 1]}")
done
work=$(mktemp -d)
trap 'rm -rf "$work" "${files[@]}"' EXIT
rm -f "${files[@]}"
out=$work/out err=$work/err
status=0
timeout -k 10 "$within" "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
for file in "${files[@]}"; do
  [[ ! -e $file ]] || { echo "$file:"; cat "$file"; }
done
if [[ $status -eq 124 || $status -eq 137 ]]; then  # ended by timeout
  echo "FAILED: the job did not end within $within s"
  exit 1
fi
if [[ $status -eq 77 ]]; then  # own_hosts.sh could not make the hosts
  exit 77
fi
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
[[ $status =~ ^($expected)$ ]] || fail "exit status $status, not $expected"

# The rows of the table, each on one line.
rows() { awk '/^ / { sub(/^ +/, " "); line = line $0; next }
              { if (NR > 1) print line; line = $0 } END { print line }' "$out"; }

# made RANKS K HEX: rank, text form and, if HEX is 1, the 32 bytes in hex,
# whose random number (read in this little-endian host's order) and name
# field are the text's; every identifier distinct.
prefix=""
rank_hosts=()
made() {
  local ranks=$1 k=$2 with_hex=$3 n=0 rank text hex name field random bytes
  while read -r rank text hex; do
    [[ $rank =~ ^[0-9]+$ && $rank -eq $((n / k)) ]] ||
      fail "line $((n + 1)) is of rank $rank, not $((n / k))"
    if [[ ${#rank_hosts[@]} -gt 0 ]]; then
      name=${rank_hosts[rank]-}
    elif [[ -n $prefix ]]; then
      name=$prefix$rank
    else
      name=$(hostname)
    fi
    field=${name:0:20}
    [[ $text =~ ^([0-9]+)-[0-9]+\.[0-9]{6}-(.*)$ && ${BASH_REMATCH[2]} == "$field" ]] ||
      fail "line $((n + 1)): text $text, not of the name field $field"
    random=${BASH_REMATCH[1]-}
    n=$((n + 1))
    if [[ $with_hex -eq 0 ]]; then
      [[ -z $hex ]] || fail "line $n: more than rank and text: $hex"
      continue
    fi
    [[ $hex =~ ^[0-9a-f]{64}$ ]] || { fail "line $n: bytes $hex"; continue; }
    [[ $((16#${hex:6:2}${hex:4:2}${hex:2:2}${hex:0:2})) == "$random" ]] ||
      fail "line $n: the bytes' random number is not the text's $random"
    bytes=$(printf '%s' "$field" | od -An -tx1 -v | tr -d ' \n')
    while [[ ${#bytes} -lt 40 ]]; do bytes+=00; done
    [[ ${hex:24} == "$bytes" ]] || fail "line $n: the bytes' name field is not $field"
  done <"$out"
  [[ $n -eq $((ranks * k)) ]] || fail "$n lines, not $((ranks * k))"
  [[ $(cut -d' ' -f2- "$out" | sort -u | wc -l) -eq $n ]] || fail "equal identifiers made"
}

set -- "${checks[@]}"
while [[ $# -gt 0 ]]; do
  case $1 in
    --row) rows | grep -qE -- "$2" || fail "no row matches $2"; shift 2 ;;
    --once) [[ $(grep -cE -- "$2" "$out") -eq 1 ]] || fail "not one line matches $2"; shift 2 ;;
    --out) grep -qE -- "$2" "$out" || fail "no line of standard output matches $2"; shift 2 ;;
    --lines) [[ $(grep -cE -- "$3" "$out") -eq $2 ]] || fail "not $2 lines match $3"; shift 3 ;;
    --err) grep -qE -- "$2" "$err" || fail "no line of standard error matches $2"; shift 2 ;;
    --message)
      messages=$(grep -E '^varn-uuid[a-z-]*: ' "$err" || true)
      [[ $(wc -l <<<"$messages") -eq 1 ]] && grep -qE -- "$2" <<<"$messages" ||
        fail "not one message, matching $2"
      shift 2
      ;;
    --quiet) [[ ! -s $err ]] || fail "standard error is not empty"; shift ;;
    --json)
      [[ $(wc -l <"$out") -eq 1 ]] || fail "standard output is not one line"
      python3 -c 'import json,sys; json.load(sys.stdin)' <"$out" || fail "standard output is not JSON"
      python3 -c 'import json,sys; j = json.load(open(sys.argv[1])); sys.exit(0 if eval(sys.argv[2]) else 1)' \
        "$out" "$2" 2>/dev/null || fail "the JSON does not hold $2"
      shift 2
      ;;
    --hosts) prefix=$2; shift 2 ;;
    --rank-hosts) IFS=, read -ra rank_hosts <<<"$2"; shift 2 ;;
    --made) made "$2" "$3" 0; shift 3 ;;
    --made-hex) made "$2" "$3" 1; shift 3 ;;
    --file)
      [[ -f $2 ]] || { fail "no file $2 was written"; exit 1; }
      out=$2
      shift 2
      ;;
    --within) shift 2 ;;
    *) echo "unknown check $1"; exit 2 ;;
  esac
done
[[ $failures -eq 0 ]]
