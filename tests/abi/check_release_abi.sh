#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Compares the constants of varn_uuid.h with those of the last release's
# header, and the ABI of each built shared library with that release's
# baseline (the release: the nearest tag vMAJOR.MINOR.PATCH before the
# sources' commit), where that release has the interface version (major and
# minor) that the sources give: a changed interface whose baseline was
# rewritten without a new version passes the committed baseline, but not
# this one. Skipped where there is no release to compare with.
#   check_release_abi.sh SOURCE_DIR WORK_DIR LIBRARY...
set -euo pipefail
src=$1 work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: no git history of $src (or no git) to find the last release in"
  exit 77
fi
if ! tag=$(git -C "$src" describe --tags --abbrev=0 --match 'v[0-9]*' 2>/dev/null); then
  echo "skipped: no release tagged yet; a tag v0.1.0 marks the first"
  exit 77
fi

# interface_version: MAJOR.MINOR of the varn_uuid.h read from standard input.
interface_version() {
  sed -nE 's/^#define VARN_UUID_VERSION_(MAJOR|MINOR) ([0-9]+)$/\2/p' | paste -sd.
}
released=$(git -C "$src" show "$tag:include/varn_uuid.h" | interface_version)
current=$(interface_version <"$src/include/varn_uuid.h")
if [[ $current != "$released" ]]; then
  echo "skipped: version $current is not released yet (the last release, $tag, is $released)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
for lib in uuid util; do
  git -C "$src" show "$tag:tests/abi/libvarn_$lib.abi" >"$work/libvarn_$lib.abi"
done
echo "against $tag, whose version $released the sources still give:"
"$here/constants.sh" <(git -C "$src" show "$tag:include/varn_uuid.h") >"$work/varn_uuid.constants"
"$here/check_constants.sh" "$work/varn_uuid.constants" "$src/include/varn_uuid.h"
exec "$here/check_abi.sh" "$work" "$src/include" "$@"
