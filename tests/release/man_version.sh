#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The version stands in one manual page, varn_uuid(7), whose CMake recipe
# and SONAMEs are those of this version; any other page that named one would
# be left behind at the next minor release.
#   man_version.sh SOURCE_DIR PROJECT_VERSION
set -euo pipefail
source_dir=$1 version=$2
header=$source_dir/include/varn_uuid.h
major=$(sed -n 's/^#define VARN_UUID_VERSION_MAJOR \([0-9]*\)$/\1/p' "$header")
minor=$(sed -n 's/^#define VARN_UUID_VERSION_MINOR \([0-9]*\)$/\1/p' "$header")
[[ -n $major && -n $minor ]] || { echo "varn_uuid.h defines no major and minor version"; exit 1; }
status=0
fail() {
  echo "$*"
  status=1
}
[[ $version =~ ^$major\.$minor(\.|$) ]] ||
  fail "the project's version $version is not varn_uuid.h's $major.$minor"

# Where a version shows in a page: a CMake version, a SONAME, a version
# node, a pkg-config constraint, or this version's number itself.
named="find_package\(VarnUuid[A-Za-z_]*[[:space:]]+[0-9]|\.so\.[0-9]|VARN_UTIL_[0-9]|VARN_UUID_[0-9]"
named+="|varn-u[a-z-]*[[:space:]]*[<>=]+[[:space:]]*[0-9]|(^|[^0-9.])$major\.$minor([^0-9]|$)"
for page in "$source_dir"/man/* "$source_dir"/tools/varn-uuid/man/*; do
  [[ $(basename "$page") == varn_uuid.7 ]] && continue
  if grep -nE -- "$named" "$page"; then
    fail "$(basename "$page") names a version: varn_uuid(7) alone may, as it says how to link"
  fi
done

# varn_uuid(7): each find_package asks for this major.minor, and each SONAME
# carries it (the major alone from 1.0 on).
page=$source_dir/man/varn_uuid.7
if [[ $major -eq 0 ]]; then soname=$major.$minor; else soname=$major; fi
asked=$(grep -oE "find_package\(VarnUuid[A-Za-z_]*[[:space:]]+[0-9][0-9.]*" "$page" |
  grep -oE "[0-9][0-9.]*$" || true)
[[ -n $asked ]] || fail "varn_uuid(7) shows no find_package(VarnUuid VERSION)"
for found in $asked; do
  [[ $found == "$major.$minor" ]] || fail "varn_uuid(7) asks for VarnUuid $found, not $major.$minor"
done
while read -r found; do
  [[ $found == "$soname" ]] || fail "varn_uuid(7) gives the SONAME version $found, not $soname"
done < <(grep -oE "\.so\.[0-9][0-9.]*[0-9]" "$page" | cut -c5-)
[[ $status -eq 0 ]] && echo "the version, $major.$minor, stands in varn_uuid(7) alone"
exit $status
