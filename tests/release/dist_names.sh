#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# scripts/dist's names, in a repository of the test's own that goes through
# a release's life: snapshots past a release and before the next one, the
# release's commit before and after its tag, commits past the tag, a tag on
# a commit that is no release and versions that are no versions (refused,
# with no tarball). And its entries: root's, of the commit's time, 0644 or
# 0755 whatever the user's umask for git archive.
#   dist_names.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
repo=$work/repo

rm -rf "$work"
mkdir -p "$repo/scripts" "$repo/include"
cp "$source_dir/scripts/dist" "$repo/scripts/dist"
git() { command git -C "$repo" -c user.name=test -c user.email=test@localhost "$@"; }
git init -q
git config tar.umask 0002 # git's own default, which gives 0664 and 0775

# version MAJOR MINOR PATCH: the header's version lines.
version() {
  printf '#define VARN_UUID_VERSION_MAJOR %s\n#define VARN_UUID_VERSION_MINOR %s\n' "$1" "$2" \
    >"$repo/include/varn_uuid.h"
  printf '#define VARN_UUID_VERSION_PATCH %s\n' "$3" >>"$repo/include/varn_uuid.h"
}
# changelog UNRELEASED_LINES RELEASES...: the changelog, each release a
# "VERSION DATE" word pair.
changelog() {
  { printf '# Changelog\n\n## [Unreleased]\n\n%s\n' "$1"
    shift
    for release in "$@"; do printf '\n## [%s] - %s\n\n- What it holds.\n' ${release}; done
  } >"$repo/CHANGELOG.md"
}
commit() { git add -A && git commit -q -m "$1"; }
short() { git rev-parse --short=12 HEAD; }

status=0
# expect NAME: scripts/dist names the tarball of HEAD so, and writes it.
expect() {
  local made
  rm -rf "$work/out"
  if ! made=$("$repo/scripts/dist" "$work/out" 2>"$work/err"); then
    echo "FAIL at $(git log -1 --format=%s): refused: $(cat "$work/err")"
    status=1
  elif [[ $made != "$work/out/$1.tar.gz" || ! -f $made ]]; then
    echo "FAIL at $(git log -1 --format=%s): wrote $made, not $1.tar.gz"
    status=1
  else
    echo "ok: $(git log -1 --format=%s): $1.tar.gz"
  fi
}
# refused MESSAGE: scripts/dist refuses HEAD with status 1, says MESSAGE and
# writes nothing.
refused() {
  local got=0
  rm -rf "$work/out"
  "$repo/scripts/dist" "$work/out" >/dev/null 2>"$work/err" || got=$?
  if [[ $got != 1 ]] || ! grep -qF -- "$1" "$work/err" || [[ -n $(ls -A "$work/out" 2>/dev/null) ]]; then
    echo "FAIL at $(git log -1 --format=%s): status $got, not 1 with '$1': $(cat "$work/err")"
    status=1
  else
    echo "ok: $(git log -1 --format=%s): refused"
  fi
}

# 0.1.0 released, never tagged, then work gathered under [Unreleased].
version 0 1 0
changelog "" "0.1.0 2026-12-01"
printf '#!/bin/sh\n' >"$repo/scripts/run" && chmod 755 "$repo/scripts/run"
commit "0.1.0"
changelog "- A change." "0.1.0 2026-12-01"
commit "a change past 0.1.0"
expect "varn-uuid-0.1.0+dev.2.g$(short)"

# Versions that are none: each refused, and the tree goes back.
good=$(git rev-parse HEAD)
for parts in "0 1a 0" "0 01 0" "0 1 ''" "-1 1 0"; do
  eval version "$parts"
  commit "version $parts"
  refused "gives no version MAJOR.MINOR.PATCH"
  git reset -q --hard "$good"
done
printf '#define VARN_UUID_VERSION_MAJOR 1\n' >>"$repo/include/varn_uuid.h"
commit "two major versions"
refused "gives no version MAJOR.MINOR.PATCH"
git reset -q --hard "$good"

# The release of 0.2.0: before its tag a snapshot, then the release.
version 0 2 0
changelog "### Added" "0.2.0 2026-12-26" "0.1.0 2026-12-01"
commit "0.2.0"
expect "varn-uuid-0.2.0+dev.3.g$(short)"
git tag -a v0.2.0 -m "varn-uuid 0.2.0"
expect "varn-uuid-0.2.0"

# Its entries: every file 0644 or 0755 (the script), the folders 0755, all
# root's, dated the commit's time.
listing=$(tar -tvzf "$work/out/varn-uuid-0.2.0.tar.gz")
when=$(TZ=UTC0 git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M')
odd=$(TZ=UTC0 tar -tvzf "$work/out/varn-uuid-0.2.0.tar.gz" |
  awk -v when="$when" '!(($1 == "-rw-r--r--" || $1 == "-rwxr-xr-x" || $1 == "drwxr-xr-x") &&
                         $2 == "root/root" && $4 " " $5 == when)')
if [[ -n $odd ]] || ! grep -q '^-rwxr-xr-x .*/scripts/run$' <<<"$listing"; then
  echo "FAIL: entries not 0644/0755, root's, of $when (UTC):"
  echo "${odd:-$listing}"
  status=1
else
  echo "ok: the entries are 0644 and 0755, root's, of the commit's time"
fi

# Past the tag, with no entry in the changelog, and with one.
printf 'more\n' >"$repo/notes"
commit "a commit past v0.2.0"
expect "varn-uuid-0.2.0+dev.1.g$(short)"
changelog "- A fix." "0.2.0 2026-12-26" "0.1.0 2026-12-01"
commit "an entry past v0.2.0"
expect "varn-uuid-0.2.0+dev.2.g$(short)"

# A version ahead of its release, then a tag on it with no release made:
# with 0.2.0 the changelog's latest, and with 0.3.0 dated but an entry left
# under [Unreleased].
version 0 3 0
commit "0.3.0 ahead"
expect "varn-uuid-0.3.0~dev.3.g$(short)"
git tag v0.3.0
refused "HEAD is tagged v0.3.0, but CHANGELOG.md"
changelog "- A fix." "0.3.0 2026-12-27" "0.2.0 2026-12-26" "0.1.0 2026-12-01"
commit "0.3.0 with an entry left"
git tag -f v0.3.0 >/dev/null
refused "HEAD is tagged v0.3.0, but CHANGELOG.md has 1 entries under [Unreleased]"
exit $status
