#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# Copies the files of the release, and nothing a build or a run left, into a
# new folder: in a git checkout, its files (committed, or new and not
# ignored); in a tree without git, as a release tarball unpacks, all of it
# but the build folders, which the tarball does not hold.
#   files.sh SOURCE_DIR DEST_DIR
set -euo pipefail
source_dir=$1 dest=$2
rm -rf "$dest"
mkdir -p "$dest"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # A file deleted but not yet committed is listed, and left out here.
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      if [[ -e $source_dir/$file || -L $source_dir/$file ]]; then printf '%s\0' "$file"; fi
    done | tar -C "$source_dir" --null -T - -cf - | tar -C "$dest" -xf -
else
  tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$dest" -xf -
fi
