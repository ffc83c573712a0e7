#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The files of the release, and nothing that a build, an install or a
# packager left in the tree: in a git checkout, those git holds (committed,
# or added); in a tree without git, as a release tarball unpacks, all of it
# but the build folders and a packager's debian/, which the tarball does not
# hold. Given DEST_DIR, copies them into that new folder; else writes their
# paths, relative to SOURCE_DIR, each ended by a NUL.
#   files.sh SOURCE_DIR [DEST_DIR]
set -euo pipefail
source_dir=$1

files() {
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A file deleted but not yet committed is listed, and left out here.
    git -C "$source_dir" ls-files -z --cached |
      while IFS= read -r -d '' file; do
        if [[ -e $source_dir/$file || -L $source_dir/$file ]]; then printf '%s\0' "$file"; fi
      done
  else
    (cd "$source_dir" &&
      find . \( -path './build*' -o -path ./debian \) -prune -o ! -type d -printf '%P\0')
  fi
}

if [[ $# -eq 1 ]]; then
  files
  exit
fi
dest=$2
rm -rf "$dest"
mkdir -p "$dest"
files | tar -C "$source_dir" --null -T - -cf - | tar -C "$dest" -xf -
