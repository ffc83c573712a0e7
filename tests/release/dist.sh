#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Makes the source tarball with scripts/dist, and again from a fresh clone of
# the same commit a second later, and checks that the two are the same bytes
# and hold the committed files alone, under one folder of the tarball's name
# (varn-uuid-VERSION, or a snapshot's: dist_names.sh), whatever the work tree
# holds, and that a wrong command line is refused. Then builds
# the tarball where no git repository is, runs its unit tests and installs
# it into a staging folder, as a distribution's package build does.
#   dist.sh SOURCE_DIR WORK_DIR VERSION MPI_C_COMPILER
set -euo pipefail
source_dir=$1 work=$2 version=$3 mpicc=$4

if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "skipped: $source_dir is no git checkout (a tarball's own sources)"
  exit 77
fi
commit=$(git -C "$source_dir" rev-parse HEAD)

rm -rf "$work"
mkdir -p "$work"
tarball=$("$source_dir/scripts/dist" "$work/first")
name=$(basename "$tarball" .tar.gz)
[[ $name =~ ^varn-uuid-${version//./\\.}([+~]dev\.[0-9]+\.g${commit:0:12})?$ ]] ||
  { echo "scripts/dist named the tarball of $commit $name, not after $version and the commit"; exit 1; }
[[ -f $tarball ]] || { echo "scripts/dist wrote no $tarball:"; ls "$work/first"; exit 1; }

# Another checkout of the commit, whose files are newer, a second later: a
# tarball that took a time or a file's date would differ.
git clone -q --shared --no-checkout "$source_dir" "$work/clone"
git -C "$work/clone" checkout -q --detach "$commit"
sleep 1
"$work/clone/scripts/dist" "$work/second" >/dev/null
cmp "$tarball" "$work/second/$name.tar.gz" ||
  { echo "two tarballs of commit $commit differ"; exit 1; }

# A wrong command line is an error of its own; the version and the files are
# the commit's, whatever the work tree's header says.
for args in "" "$work/a $work/b"; do
  status=0
  # shellcheck disable=SC2086 # none, or two words
  "$work/clone/scripts/dist" $args >/dev/null 2>&1 || status=$?
  [[ $status == 2 ]] || { echo "scripts/dist $args ended with $status, not 2 (usage)"; exit 1; }
done
sed -i 's/^#define VARN_UUID_VERSION_PATCH [0-9]*$/#define VARN_UUID_VERSION_PATCH 999/' \
  "$work/clone/include/varn_uuid.h"
made=$("$work/clone/scripts/dist" "$work/third")
if [[ $made != "$work/third/$name.tar.gz" ]] || ! cmp -s "$tarball" "$made"; then
  echo "with the work tree's header changed, scripts/dist made $made, not the commit's"
  exit 1
fi
git -C "$work/clone" checkout -q -- include/varn_uuid.h

# Every entry under the one folder, and the files those of the commit.
outside=$(tar -tzf "$tarball" | grep -v "^$name/" || true)
[[ -z $outside ]] || { echo "entries outside $name/:"; echo "$outside"; exit 1; }
if ! diff <(git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort) \
  <(tar -tzf "$tarball" | grep -v '/$' | sort); then
  echo "the tarball's files (>) are not the commit's (<)"
  exit 1
fi

# The build of a distribution: no repository around it (git stops looking
# at the work folder), its own build folder, its tests turned on, the prefix
# /usr, then DESTDIR.
export GIT_CEILING_DIRECTORIES=$work
tar -xzf "$tarball" -C "$work"
sources=$work/$name
if git -C "$sources" rev-parse --git-dir >/dev/null 2>&1; then
  echo "git finds a repository around $sources"
  exit 1
fi
cmake -S "$sources" -B "$work/build" -DCMAKE_INSTALL_PREFIX=/usr -DVARN_UUID_BUILD_TESTS=ON \
  -DMPI_C_COMPILER="$mpicc" >"$work/configure.log"
cmake --build "$work/build" --parallel 2 >"$work/build.log"
ctest --test-dir "$work/build" -L unit --parallel 2 --no-tests=error \
  --output-on-failure >"$work/unit_tests.log" ||
  { cat "$work/unit_tests.log"; exit 1; }
grep "tests passed" "$work/unit_tests.log"
stage=$work/stage
DESTDIR=$stage cmake --install "$work/build" >/dev/null

# Everything installed went into the staging folder, under /usr, and is
# recorded in the install manifest; the headers, libraries and pages among it.
if ! diff <(sed "s|^|$stage|" "$work/build/install_manifest.txt" | sort) \
  <(find "$stage" -type f -o -type l | sort); then
  echo "the staged files (>) are not those of the install manifest (<)"
  exit 1
fi
outside=$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z $outside ]] || { echo "installed outside /usr: $outside"; exit 1; }
for file in include/varn_uuid.h include/varn_util.h share/man/man3/VARN_Uuid_generate.3 \
  share/man/man7/varn_uuid.7; do
  [[ -e $stage/usr/$file ]] || { echo "not staged: /usr/$file"; exit 1; }
done
[[ -n $(find "$stage/usr" -name 'libvarn_uuid.so*') ]] || { echo "no libvarn_uuid staged"; exit 1; }
echo "$name.tar.gz: the same from two checkouts, the commit's files alone; built, unit tests passed, staged"
