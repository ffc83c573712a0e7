/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// The findings in words: the rows of check's table, the last of which, the
// verdict's, the JSON carries too.
#ifndef VARN_UUID_TOOL_TABLE_H
#define VARN_UUID_TOOL_TABLE_H

#include <string>
#include <vector>

#include "findings.h"

namespace varn_uuid_tool {

// A row of the table: its label, empty where it goes on with the row before.
struct Row {
  std::string label;
  std::string text;

  bool operator==(const Row &other) const {
    return label == other.label && text == other.text;
  }
};

// The findings in words, host names and name fields escaped, long lists cut
// short with "and N more".
std::vector<Row> table_rows(const Findings &findings);

// The verdict's row: the verdict, and what to do about it.
std::string advice(const Findings &findings);

}  // namespace varn_uuid_tool

#endif
