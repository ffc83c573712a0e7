#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The manual pages declare what the public headers declare, as the reader
# sees their SYNOPSIS: each declaration of the headers on one page, which
# includes that header and lies under a file of the declared name (or one
# of that name that is a .so request for it), and each #define a page shows
# as the header has it.
#   man_synopsis.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
if ! command -v mandoc >/dev/null; then
  echo "skipped: no mandoc here (Debian package mandoc)"
  exit 77
fi

# header_declarations HEADER...: each declaration marked with an _API macro,
# on one line, without the macro and the semicolon.
header_declarations() {
  awk '/^VARN_[A-Z]+_API / { on = 1; text = "" }
       on { text = text " " $0 }
       on && /;/ { print text; on = 0 }' "$@" |
    sed -E 's/ VARN_[A-Z]+_API / /; s/;.*//; s/[[:space:]]+/ /g; s/^ //; s/ $//'
}

# synopsis PAGE: the SYNOPSIS as mandoc shows it, without the overstrikes.
synopsis() {
  mandoc -T ascii "$1" | sed 's/.\x08//g' | awk '/^SYNOPSIS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on'
}

# page_declarations PAGE: its declarations, each on one line, as above.
page_declarations() {
  synopsis "$1" | grep -v '^ *#' | tr '\n' ' ' | tr ';' '\n' |
    sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | grep -v '^$'
}

status=0
declared=$(mktemp)
trap 'rm -f "$declared"' EXIT
for page in "$source_dir"/man/*.3; do
  grep -q '^\.so ' "$page" && continue
  shown=$(basename "$page")
  header=$source_dir/include/$(synopsis "$page" | sed -n 's/^ *#include <\(.*\)>$/\1/p')
  [[ -f $header ]] || { echo "$shown includes no header of ours"; status=1; continue; }
  while read -r declaration; do
    echo "$declaration" >>"$declared"
    name=$(sed -E 's/\(.*//; s/.*[ *]//' <<<"$declaration")
    grep -qxF "$declaration" <(header_declarations "$header") ||
      { echo "$shown declares '$declaration', which $(basename "$header") does not"; status=1; }
    named_page=$source_dir/man/$name.3
    [[ $named_page -ef $page ||
       $(sed -n 's|^\.so man3/||p' "$named_page" 2>/dev/null) == "$shown" ]] ||
      { echo "$shown declares $name, but man/$name.3 is not that page"; status=1; }
  done < <(page_declarations "$page")
  while read -r define; do
    grep -qxF "$define" "$header" ||
      { echo "$shown shows '$define', which $(basename "$header") does not"; status=1; }
  done < <(synopsis "$page" | sed -n 's/^ *\(#define .*\)/\1/p')
done

# Each declaration of the headers on one page.
if ! diff <(header_declarations "$source_dir"/include/*.h | sort) <(sort "$declared"); then
  echo "the pages' declarations (>) differ from the headers' (<)"
  status=1
fi
exit $status
