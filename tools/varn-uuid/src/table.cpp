// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "table.h"

#include <cstdio>

#include "text.h"

namespace varn_uuid_tool {

namespace {

// Turns Findings into labelled rows of text and the verdict into advice. table_rows builds the
// rows in a fixed order: ranks and hosts, shared name fields, shared process ids, first times,
// equal identifiers and the advice. The helpers before it word counts, names and times and cut
// long lists short. Nothing is printed here; the caller gets strings.
std::string plural(unsigned long long n, const char *word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string more(std::size_t n) { return "and " + std::to_string(n) + " more"; }

// The items, each after a comma, the first few only.
std::string listed(const std::vector<std::string> &items, std::size_t most) {
  // Five items with most at 4 give "a, b, c, d and 1 more".
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    text += (i == 0 ? "" : ", ") + items[i];
  }
  if (items.size() > most) {
    text += " " + more(items.size() - most);
  }
  return text;
}

// Rows of one label, the first few only.
void add_rows(std::vector<Row> &table, const char *label,
              const std::vector<std::string> &items) {
  constexpr std::size_t most = 8;
  // Ten items give eight rows, the first with the label, and a ninth that says "and 2 more". No
  // items give no row at all, label included, so table_rows puts in a "none" item first.
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    table.push_back({i == 0 ? label : "", items[i]});
  }
  if (items.size() > most) {
    table.push_back({"", more(items.size() - most)});
  }
}

// Host names as the table prints them, the first few only.
std::string host_list(const std::vector<std::string> &hosts) {
  std::vector<std::string> names;
  names.reserve(hosts.size());
  for (const std::string &name : hosts) {
    // Escaped one by one before joining, so that the commas between names are not escaped with
    // them.
    names.push_back(escaped(name));
  }
  return listed(names, 4);
}

std::string quoted(const std::string &name_field) {
  return "\"" + escaped(name_field) + "\"";
}

std::string formatted(const char *format, double a, double b = 0.0) {
  char text[128];
  // A format with one conversion ignores b, as printf functions do with arguments left over. Text
  // past 127 characters is cut, not overrun.
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The cases depend on their order. Once not every rank is at zero, a single rank has a time other
// than zero, and latest is that time. After that, a count above zero means some ranks but not all,
// such as 3 of 8, and what is left is that no rank is at zero.
std::string first_time(const Findings &findings) {
  const char *where = findings.ranks == 1 ? "on the one rank" : "on every rank";
  if (findings.at_zero == findings.ranks) {
    return std::string("0.000000 s ") + where + ": the clock starts at zero";
  }
  if (findings.ranks == 1) {
    return formatted("%.6f s on the one rank: the clock does not start at zero",
                     findings.latest);
  }
  if (findings.at_zero > 0) {
    return "0.000000 s on " + std::to_string(findings.at_zero) + " of " +
           std::to_string(findings.ranks) +
           " ranks: the clock starts at zero; " +
           formatted("up to %.6f s on the others", findings.latest);
  }
  return formatted("from %.6f to %.6f s: the clock does not start at zero",
                   findings.earliest, findings.latest);
}

}  // namespace

std::string advice(const Findings &findings) {
  // Shared by the two verdicts that return from the switch; a distinct verdict leaves it and gets
  // the caveats below instead.
  const std::string reseed =
      "reseed the process-wide generator right after VARN_Uuid_init with the "
      "rank and a real-time clock (seed48), or give the hosts names that "
      "differ within their first 20 bytes";
  switch (findings.verdict) {
    case Verdict::equal_seen:
      return "equal identifiers were made: " + reseed;
    case Verdict::can_be_equal:
      return "identifiers can be equal: ranks with the same process id and "
             "name field draw the same random numbers, and only the time "
             "tells them apart; " +
             reseed;
    case Verdict::distinct:
      break;
  }
  // Either caveat, both or neither can follow, so each brings its own leading semicolon and the
  // sentence reads on whichever apply.
  std::string text = "no two of these identifiers can be equal";
  if (findings.field_shared) {
    text +=
        "; hosts that share a name field are told apart by the process id "
        "alone, which containers and hosts started alike share";
  }
  if (findings.at_zero > 0) {
    text +=
        "; but as the clock starts at zero, a later job that reuses a "
        "process id on a host makes that process's first identifier again: "
        "keep identifiers with the job that made them, or reseed after "
        "VARN_Uuid_init";
  }
  return text;
}

std::vector<Row> table_rows(const Findings &findings) {
  std::vector<Row> table;
  table.push_back({"ranks", plural(findings.ranks, "rank") + " on " +
                                plural(findings.hosts, "host") + ", " +
                                plural(findings.per_rank, "identifier") +
                                " each"});

  std::vector<std::string> fields;
  for (const SharedField &shared : findings.shared_fields) {
    fields.push_back(std::to_string(shared.hosts.size()) + " hosts as " +
                     quoted(shared.field) + ": " + host_list(shared.hosts));
  }
  // Without this item add_rows would add nothing, and the table would lack the row. With one host
  // there are no names to compare, hence the separate wording.
  if (fields.empty()) {
    fields.emplace_back(findings.hosts == 1
                            ? "none: one host"
                            : "none: the hosts' names differ within their "
                              "first 20 bytes");
  }
  add_rows(table, "same name field", fields);

  std::vector<std::string> seeds;
  for (const SharedSeed &seed : findings.shared_seeds) {
    std::string text = "process id " + std::to_string(seed.pid) + " and " +
                       quoted(seed.field) + ": ranks " + ranges(seed.ranks) +
                       (seed.one_host() ? " on host " : " on hosts ") +
                       host_list(seed.hosts);
    // Processes that run at the same time under one process id space have different ids, so a
    // shared id under one host name points to separate containers or to several hosts of one name.
    if (seed.one_host()) {
      text +=
          ", which share host name and process id: containers on one host, "
          "or hosts that report the same name";
    }
    seeds.push_back(text);
  }
  if (seeds.empty()) {
    seeds.emplace_back(
        "none: no two ranks share a process id and a name field");
  }
  add_rows(table, "same process id", seeds);

  table.push_back({"first time", first_time(findings)});

  const Repeats &repeats = findings.repeats;
  // Each rank makes the same number of identifiers, so the product is the total: 4 ranks with 1000
  // each give 4000.
  const std::string all = std::to_string(findings.per_rank * findings.ranks);
  if (repeats.copies == 0) {
    table.push_back({"equal identifiers", "none of " + all});
  } else {
    // The first copy of a value is not among copies: one identifier made three times reads as 2
    // that repeat another, and 1 value made more than once.
    table.push_back({"equal identifiers",
                     std::to_string(repeats.copies) + " of " + all +
                         " repeat another, " + plural(repeats.values, "value") +
                         " made more than once"});
    for (const Repeats::Value &value : repeats.shown) {
      char text[VARN_UUID_TEXT_BYTES];
      VARN_Uuid_sprint(value.record.bytes, text);
      table.push_back({"", escaped(text) + " made " +
                               std::to_string(value.times) +
                               " times, by ranks " + ranges(value.ranks)});
    }
    // The counters stop listing values at Repeats::values_shown but go on counting them, so 7
    // values with 5 listed end in "and 2 more". The test also keeps the unsigned difference from
    // being taken where nothing is left over.
    if (repeats.values > repeats.shown.size()) {
      table.push_back({"", more(repeats.values - repeats.shown.size())});
    }
  }

  table.push_back({"verdict", advice(findings)});
  return table;
}

}  // namespace varn_uuid_tool
