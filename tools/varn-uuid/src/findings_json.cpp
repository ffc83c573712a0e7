// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "findings_json.h"

#include <cmath>
#include <cstdio>

#include "table.h"
#include "text.h"

namespace varn_uuid_tool {

namespace {

// Writes the findings as JSON by appending to one string, with small helpers for strings, numbers,
// rank sets and the verdict's name. The keys come in a fixed order, and the commas and brackets
// are part of the literals: the literal that opens a section often closes the one before it.
// Moving or removing a section therefore means mending the literals on both sides of it.
std::string json_string(const std::string &text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte < 0x7f && byte != '\\' && byte != '"') {
      json += c;
    } else {
      json += "\\u00";
      append_hex(json, byte);
    }
  }
  return json + "\"";
}

std::string json_number(double value) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(value)) {
    return "null";
  }
  char text[64];
  // 17 significant digits are enough to tell any two doubles apart: 0.1 is written as
  // 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string json_ranks(const std::set<int> &ranks) {
  std::string json = "[";
  for (const int rank : ranks) {
    // A size of 1 means that only the bracket is there, so the first rank gets no comma: ranks 0
    // and 3 give [0,3], an empty set [].
    json += (json.size() > 1 ? "," : "") + std::to_string(rank);
  }
  return json + "]";
}

const char *verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::can_be_equal:
      return "can_be_equal";
    case Verdict::equal_seen:
      return "equal_seen";
    case Verdict::distinct:
      // Leaves the switch for the return below, which also serves a value that is none of the
      // enumerators.
      break;
  }
  return "distinct";
}

}  // namespace

std::string findings_json(const Findings &findings) {
  std::string json = "{\"ranks\":" + std::to_string(findings.ranks);
  json += ",\"hosts\":" + std::to_string(findings.hosts);
  json += ",\"identifiers_per_rank\":" + std::to_string(findings.per_rank);
  json +=
      ",\"identifiers\":" + std::to_string(findings.per_rank * findings.ranks);

  json += ",\"same_name_field\":[";
  for (std::size_t i = 0; i < findings.shared_fields.size(); ++i) {
    const SharedField &shared = findings.shared_fields[i];
    json += i == 0 ? "{" : ",{";
    json += "\"name_field\":" + json_string(shared.field) + ",\"hosts\":[";
    for (std::size_t h = 0; h < shared.hosts.size(); ++h) {
      json += (h == 0 ? "" : ",") + json_string(shared.hosts[h]);
    }
    json += "]}";
  }
  json += "],\"name_field_shared\":";
  json += findings.field_shared ? "true" : "false";

  json += ",\"same_process_id\":[";
  for (std::size_t i = 0; i < findings.shared_seeds.size(); ++i) {
    const SharedSeed &seed = findings.shared_seeds[i];
    json += i == 0 ? "{" : ",{";
    json += "\"process_id\":" + std::to_string(seed.pid);
    json += ",\"name_field\":" + json_string(seed.field);
    json += ",\"ranks\":" + json_ranks(seed.ranks) + ",\"hosts\":[";
    for (std::size_t h = 0; h < seed.hosts.size(); ++h) {
      json += (h == 0 ? "" : ",") + json_string(seed.hosts[h]);
    }
    json += "],\"one_host_name\":";
    // The brace that ends this seed's object comes with the boolean.
    json += seed.one_host() ? "true}" : "false}";
  }

  json +=
      "],\"first_time\":{\"ranks_at_zero\":" + std::to_string(findings.at_zero);
  json += ",\"earliest\":" + json_number(findings.earliest);
  json += ",\"latest\":" + json_number(findings.latest) + "}";

  const Repeats &repeats = findings.repeats;
  json +=
      ",\"equal_identifiers\":{\"repeating\":" + std::to_string(repeats.copies);
  json += ",\"values\":" + std::to_string(repeats.values);
  json += ",\"first_values\":[";
  for (std::size_t i = 0; i < repeats.shown.size(); ++i) {
    const Repeats::Value &value = repeats.shown[i];
    char text[VARN_UUID_TEXT_BYTES];
    VARN_Uuid_sprint(value.record.bytes, text);
    json += i == 0 ? "{" : ",{";
    json += "\"text\":" + json_string(text);
    json += ",\"bytes\":\"" +
            hex(value.record.bytes, sizeof value.record.bytes) + "\"";
    json += ",\"times\":" + std::to_string(value.times);
    json += ",\"ranks\":" + json_ranks(value.ranks) + "}";
  }
  // Ends the first_values array and then the equal_identifiers object.
  json += "]}";

  json += ",\"verdict\":\"";
  json += verdict_name(findings.verdict);
  // The enumerator's own number, so can_be_equal gives 1; renumbering Verdict changes this output.
  json += "\",\"status\":" + std::to_string(static_cast<int>(findings.verdict));
  json += ",\"advice\":" + json_string(advice(findings)) + "}";
  return json;
}

}  // namespace varn_uuid_tool
