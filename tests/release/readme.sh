#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Does what the README tells a new user to do, block by block as it stands,
# in a copy of the release's files and with a home folder of its own, from
# a login's environment: the packages it names are installed; the library
# builds and installs into the home's prefix; the C program builds with
# CMake and with pkg-config and runs as a job, and so does the C++ one with
# CMake; the program of records reseeds and sends them between ranks, on
# one host and on hosts that share a name; varn-uuid prints what the README
# shows; the Open MPI and MPICH builds install side by side, with the
# packages it names, and run; root runs the jobs as the README tells root
# to; the two commands are the project's.
#   readme.sh SOURCE_DIR WORK_DIR DOC_BLOCKS
set -euo pipefail
source_dir=$1 work=$2 doc_blocks=$3
blocks=$work/blocks
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/home" "$work/app"
"$doc_blocks" "$source_dir/README.md" "$blocks" packages.sh packages-mpich.sh install.sh env.sh \
  app.c first-look.sh CMakeLists.txt cmake.sh root.sh pkg-config.sh app.cpp cxx-CMakeLists.txt \
  records.c records.sh openmpi.sh mpich.sh two-commands.sh check.console make.console
"$here/files.sh" "$source_dir" "$work/src"

# Every package it names is one that Debian has, and is installed here.
for block in packages.sh packages-mpich.sh; do
  read -ra packages < <(sed -n 's/^apt-get install //p' "$blocks/$block")
  [[ ${#packages[@]} -gt 0 ]] || { echo "$block installs nothing"; exit 1; }
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      { echo "the README's package $package is not installed here"; exit 1; }
  done
done
# The MPI compilers and launchers of the side-by-side builds are of packages
# that its Install section names, both MPIs' at once.
named=" $(sed -n 's/^apt-get install //p' "$blocks/packages.sh" "$blocks/packages-mpich.sh" |
  tr '\n' ' ') "
while read -r tool; do
  path=$(command -v "$tool") || continue
  package=$(dpkg -S "$path" 2>/dev/null | sed -n '1s/: .*//p')
  [[ $named == *" $package "* ]] ||
    { echo "the README's $tool is of ${package:-no package}, which its Install section does not name"; exit 1; }
done < <(grep -ohE '(mpicc|mpiexec)\.[a-z]+' "$blocks/openmpi.sh" "$blocks/mpich.sh" | sort -u)

# run DIR BLOCK: runs the block in DIR as a new login shell of the user
# would, after the README's environment (and, for root, what it tells root
# to set): nothing of this test's own but the home folder, the job's
# temporary folder (tests/harness/job.sh), what Open MPI's launcher is told,
# more ranks than cores, and the cores to build with.
login=(HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TMPDIR="${TMPDIR:-/tmp}"
  OMPI_MCA_rmaps_base_oversubscribe=1 CMAKE_BUILD_PARALLEL_LEVEL=2)
# ... as the tests have them (tests/harness/launcher.cmake), and the mark by which
# scripts/test finds what a run left running.
for var in OMPI_MCA_plm_rsh_agent VARN_UUID_TEST_RUN; do
  if [[ -n ${!var-} ]]; then login+=("$var=${!var}"); fi
done
as_root=/dev/null
[[ $(id -u) != 0 ]] || as_root=$blocks/root.sh
run() {
  local dir=$1 block=$2 status=0
  echo "== $block"
  (cd "$dir" && env -i "${login[@]}" bash -c \
    'set -euo pipefail; source "$1"; source "$2"; source "$3"' bash "$blocks/env.sh" "$as_root" \
    "$blocks/$block") >"$work/$block.out" 2>&1 || status=$?
  cat "$work/$block.out"
  [[ $status -eq 0 ]] || { echo "the README's $block failed with status $status"; exit 1; }
}

# shows RANKS BLOCK: the README's program printed one line for each rank.
shows() {
  local lines
  lines=$(grep -c '^rank [0-9]: [0-9]*-[0-9.]*-.* equal=1$' "$work/$2.out" || true)
  [[ $lines -eq $1 ]] || { echo "$2: $lines lines of the program, not $1"; exit 1; }
}

run "$work/src" install.sh
run "$work/src" first-look.sh
grep -q '^NAME' "$work/first-look.sh.out" || { echo "man showed no page"; exit 1; }
cp "$blocks/app.c" "$blocks/CMakeLists.txt" "$work/app/"
run "$work/app" cmake.sh
shows 2 cmake.sh
mkdir "$work/app-pkg-config"
cp "$blocks/app.c" "$work/app-pkg-config/"
run "$work/app-pkg-config" pkg-config.sh
shows 2 pkg-config.sh

# The program in C++, by the C program's commands: its vector of records
# sorted, with a copy of one, which its set holds once.
mkdir "$work/app-cxx"
cp "$blocks/app.cpp" "$work/app-cxx/"
cp "$blocks/cxx-CMakeLists.txt" "$work/app-cxx/CMakeLists.txt"
cp "$blocks/cmake.sh" "$blocks/cxx.sh"
run "$work/app-cxx" cxx.sh
lines=$(grep -c '^rank [0-9]: 4 identifiers, 3 distinct, the least [0-9]*-[0-9.]*-' \
  "$work/cxx.sh.out" || true)
[[ $lines -eq 2 ]] || { echo "cxx.sh: $lines lines of the C++ program, not 2"; exit 1; }

# The program of records: rank 0 has what each rank made, as it shows it...
# received BLOCK RANKS: each of the RANKS made a record, and rank 0 has them.
received() {
  local made has
  made=$(sed -n 's/^rank \([0-9]*\) made \(.*\)$/\1 \2/p' "$work/$1.out" | sort)
  has=$(sed -n 's/^rank 0 has \(.*\) from rank \([0-9]*\)$/\2 \1/p' "$work/$1.out" | sort)
  [[ $(wc -l <<<"$made") -eq $2 && $made == "$has" ]] ||
    { echo "$1: rank 0 does not have the records its $2 ranks made, as they made them"; exit 1; }
}
mkdir "$work/records"
cp "$blocks/records.c" "$work/records/"
run "$work/records" records.sh
received records.sh 2
# ... byte for byte, by its datatype (records_check.c, which includes it)...
cat >"$blocks/records-check.sh" <<EOF
export PKG_CONFIG_PATH="\$HOME/varn/lib/pkgconfig"
mpicc -Wall -Wextra -Werror -I. "$here/records_check.c" -o records_check \
  \$(pkg-config --cflags --libs varn-uuid) -Wl,-rpath,"\$(pkg-config --variable=libdir varn-uuid)"
mpiexec -n 2 ./records_check
EOF
run "$work/records" records-check.sh
[[ $(grep -c '^rank [01]: received byte for byte$' "$work/records-check.sh.out") -eq 2 ]] ||
  { echo "records.c's datatype does not carry a record byte for byte"; exit 1; }
# ... and where the ranks share their process id and a name field, as on
# hosts started alike (tests/harness/own_hosts.sh), their random numbers
# differ, which they would not without the reseeding.
skips=()
# (own_hosts.sh skips, saying why, where it can make no such hosts.)
# shellcheck disable=SC2016
printf 'status=0\n"%s" compute-node-0000000-rack- mpiexec -n 4 -- ./records || status=$?\n%s\n' \
  "$here/../harness/own_hosts.sh" '[[ $status == 77 ]] || exit $status' >"$blocks/records-on-hosts-alike.sh"
run "$work/records" records-on-hosts-alike.sh
if grep -q '^skipped: ' "$work/records-on-hosts-alike.sh.out"; then
  skips+=("the records on hosts alike ($(sed -n 's/^skipped: //p' "$work/records-on-hosts-alike.sh.out"))")
else
  received records-on-hosts-alike.sh 4
  randoms=$(sed -n 's/^rank [0-9]* made \([0-9]*\)-.*/\1/p' "$work/records-on-hosts-alike.sh.out" |
    sort -u | wc -l)
  [[ $randoms -eq 4 ]] ||
    { echo "records.c's ranks on hosts alike drew $randoms random numbers, not 4: the reseeding does not tell them apart"; exit 1; }
fi

# console BLOCK: runs the command of a block that shows one, and checks that
# what it prints has the rows the README shows: the first word of each line
# that does not continue another.
console() {
  local block=$1 command
  command=$(sed -n 's/^\$ //p' "$blocks/$block")
  printf '%s\n' "$command" >"$blocks/$block.sh"
  run "$work/src" "$block.sh"
  if ! diff <(grep -v '^\$ ' "$blocks/$block" | awk '/^[^ ]/ { print $1 }') \
    <(awk '/^[^ ]/ { print $1 }' "$work/$block.sh.out"); then
    echo "the rows of '$command' (>) are not those the README shows (<)"
    exit 1
  fi
}
console check.console
console make.console

# checks BLOCK: the block's varn-uuid check reported its 4 ranks on one host.
checks() {
  grep -q "^ranks  *4 ranks on 1 host, 1000 identifiers each$" "$work/$1.out" ||
    { echo "$1: varn-uuid check did not report 4 ranks on one host"; exit 1; }
}
run "$work/src" openmpi.sh
checks openmpi.sh
if command -v mpicc.mpich >/dev/null; then
  run "$work/src" mpich.sh
  checks mpich.sh
fi

# The two commands are the project's scripts, and CI runs the second.
while read -r command _; do
  [[ -x $work/src/$command ]] || { echo "the README's $command is no script of the project"; exit 1; }
done <"$blocks/two-commands.sh"
test_command=$(awk 'NR == 2 { print $1 }' "$blocks/two-commands.sh")
grep -qF "$test_command" "$work/src/.ci/run" ||
  { echo ".ci/run does not run the README's test command, $test_command"; exit 1; }

command -v mpicc.mpich >/dev/null ||
  skips+=("the MPICH block, as there is no MPICH here (Debian packages libmpich-dev, mpich)")
if [[ ${#skips[@]} -gt 0 ]]; then
  joined=$(printf '%s; ' "${skips[@]}")
  echo "skipped: ${joined%; }"
  exit 77
fi
echo "README.md: every block ran as written"
