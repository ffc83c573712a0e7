/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* The parent's own code, with a warning that only a flag it never asked for
 * would turn into an error. */
int parent_answer(void);

int parent_answer(void) {
  int unused;
  return 42;
}
