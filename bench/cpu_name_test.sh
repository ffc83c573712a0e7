#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# cpu_name_test.sh LSCPU_OUTPUT EXPECTED: bench/run names the CPU as
# EXPECTED on a host whose lscpu prints the file LSCPU_OUTPUT ("-": an lscpu
# that fails, as where it is not installed).
set -euo pipefail
lscpu_output=$1 expected=$2
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
if [[ $lscpu_output == - ]]; then
  printf '#!/bin/sh\nexit 1\n' >"$fake/lscpu"
else
  printf '#!/bin/sh\ncat "%s"\n' "$lscpu_output" >"$fake/lscpu"
fi
chmod +x "$fake/lscpu"
named=$(PATH=$fake:$PATH "$(dirname "$0")/run" --cpu-name)
if [[ $named != "$expected" ]]; then
  echo "named '$named', expected '$expected'"
  exit 1
fi
