/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// check's findings for scripts, as JSON.
#ifndef VARN_UUID_TOOL_FINDINGS_JSON_H
#define VARN_UUID_TOOL_FINDINGS_JSON_H

#include <string>

#include "findings.h"

namespace varn_uuid_tool {

// The findings as one JSON object on one line: every finding, the verdict,
// its status and the table's verdict row. Strings hold each byte outside
// printable ASCII as \u00XX, so that any host name gives valid JSON; times
// read back as the very doubles they were.
std::string findings_json(const Findings &findings);

}  // namespace varn_uuid_tool

#endif
