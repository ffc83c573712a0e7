/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Numbers of bytes as a person reads them, in the largest unit below them:
// 0 bytes, 1023 bytes, 3.2 GiB.
#ifndef VARN_UUID_TOOL_BYTE_COUNTS_H
#define VARN_UUID_TOOL_BYTE_COUNTS_H

#include <string>

namespace varn_uuid_tool {

// Bytes with one digit after the point (none in bytes): 604.7 MiB.
std::string bytes_text(double bytes);

// What a job needs and the room it has, each in its own unit, where it needs
// more than that: with more digits than one where one would show the need
// as no more than the room (604.72 MiB, more than the 604.69 MiB).
struct NeedAndRoom {
  std::string needed;
  std::string room;
};
NeedAndRoom need_and_room_text(double needed, double room);

}  // namespace varn_uuid_tool

#endif
