// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "text.h"

namespace varn_uuid_tool {

// Compares each record with the one before it, so equal records must arrive next to each other.
// For A A A B it counts 2 copies and 1 value, and shows A with times 3.
void RepeatCounter::add(const Record &record, int rank) {
  // The first record has no predecessor: without the test of records_ it would be compared with
  // the initial value of previous_.
  const bool repeats =
      records_ > 0 && VARN_Uuid_is_equal(previous_.bytes, record.bytes);
  if (repeats) {
    ++repeats_.copies;
    // True at the second copy of a value, which is when it becomes a repeated value; the third and
    // later copies add to copies alone.
    if (!in_value_) {
      ++repeats_.values;
      // Decided once for each repeated value and kept for its later copies. The sixth such value
      // finds five entries and is counted but not stored.
      shown_ = repeats_.shown.size() < Repeats::values_shown;
      if (shown_) {
        // The new entry starts with the first copy and its rank, which went by before anyone knew
        // it would repeat; the lines below then add the current copy, making times 2.
        repeats_.shown.push_back({previous_, 1, {previous_rank_}});
      }
    }
    // back() is the current value's entry, because shown_ was set anew at its second copy. ranks
    // is a set, so a rank that made two copies appears once.
    if (shown_) {
      ++repeats_.shown.back().times;
      repeats_.shown.back().ranks.insert(rank);
    }
  }
  // The state moves on last: the code above needs in_value_, previous_ and previous_rank_ as the
  // preceding record left them.
  in_value_ = repeats;
  previous_ = record;
  previous_rank_ = rank;
  ++records_;
}

// Groups the ranks twice, by name field and by process id with name field, then keeps the groups
// with more than one member. reports must not be empty, since front() is read before the loop.
Findings analyse(const std::vector<RankReport> &reports,
                 unsigned long long per_rank, const Repeats &repeats) {
  std::set<std::string> hosts;
  std::map<std::string, std::set<std::string>> hosts_of_field;
  struct Seed {
    std::set<int> ranks;
    std::set<std::string> hosts;
  };
  // The ordered map and sets make the findings come out sorted by process id, field, rank and host
  // name, whatever order the hosts come in.
  std::map<std::pair<int, std::string>, Seed> seeds;
  Findings findings;
  findings.ranks = reports.size();
  findings.per_rank = per_rank;
  findings.earliest = reports.front().first_time;
  findings.latest = findings.earliest;
  for (std::size_t rank = 0; rank < reports.size(); ++rank) {
    const RankReport &report = reports[rank];
    hosts.insert(report.host);
    // The set holds a host name once however many of its ranks report it, so its size counts hosts
    // and not ranks.
    hosts_of_field[report.name_field].insert(report.host);
    // The first rank with this pair creates an empty Seed; later ones join it. Two ranks with
    // process id 7 and field "node" end up in one entry.
    Seed &seed = seeds[{report.pid, report.name_field}];
    seed.ranks.insert(static_cast<int>(rank));
    seed.hosts.insert(report.host);
    // The comparison adds 1 or 0; a time however little above zero does not count.
    findings.at_zero += report.first_time == 0.0;
    findings.earliest = std::min(findings.earliest, report.first_time);
    findings.latest = std::max(findings.latest, report.first_time);
  }
  findings.hosts = hosts.size();
  for (const auto &[field, names] : hosts_of_field) {
    if (names.size() > 1) {
      findings.shared_fields.push_back(
          {field, std::vector<std::string>(names.begin(), names.end())});
    }
  }
  // Each host name brings a field, so fewer fields than names means that at least two hosts share
  // one: 3 hosts with 2 fields, for example.
  findings.field_shared = hosts_of_field.size() < hosts.size();
  for (const auto &[key, seed] : seeds) {
    if (seed.ranks.size() > 1) {
      // The last member is one_host: several ranks with this pair, yet a single host name among
      // them.
      findings.shared_seeds.push_back(
          {key.first, key.second, seed.ranks, seed.hosts.size() == 1});
    }
  }
  findings.repeats = repeats;
  // Copies that were made outrank those that could be, so this test comes first; with neither, the
  // verdict keeps its default, distinct.
  if (repeats.copies > 0) {
    findings.verdict = Verdict::equal_seen;
  } else if (!findings.shared_seeds.empty()) {
    findings.verdict = Verdict::can_be_equal;
  }
  return findings;
}

namespace {

std::string plural(unsigned long long n, const char *word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string more(std::size_t n) { return "and " + std::to_string(n) + " more"; }

// The items, each after a comma, the first few only.
std::string listed(const std::vector<std::string> &items, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    text += (i == 0 ? "" : ", ") + items[i];
  }
  // Six items with most at 4 end in "and 2 more" after the fourth.
  if (items.size() > most) {
    text += " " + more(items.size() - most);
  }
  return text;
}

// Rows of one label, the first few only.
void add_rows(std::vector<Row> &table, const char *label,
              const std::vector<std::string> &items) {
  // Ten items take nine rows: eight of their own and one that says "and 2 more". Rows after the
  // first have an empty label, which marks them as going on with it.
  constexpr std::size_t most = 8;
  for (std::size_t i = 0; i < items.size() && i < most; ++i) {
    table.push_back({i == 0 ? label : "", items[i]});
  }
  if (items.size() > most) {
    table.push_back({"", more(items.size() - most)});
  }
}

std::string quoted(const std::string &name_field) {
  return "\"" + escaped(name_field) + "\"";
}

// b may be left out for a format with one number, since snprintf ignores surplus arguments.
// Formats must take doubles alone; text beyond 127 characters is cut off.
std::string formatted(const char *format, double a, double b = 0.0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The cases narrow down in order: all ranks at zero, a single rank that is not, some ranks at
// zero, and none. Each later text relies on the earlier ones having returned.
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

// Gives both the table's verdict row and the JSON advice, so a change of wording here reaches
// both.
std::string verdict(const Findings &findings) {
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
  std::string text = "no two of these identifiers can be equal";
  // Still possible with a distinct verdict: two hosts share a field, but their ranks have
  // different process ids, so no seed is shared.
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

}  // namespace

// Each label gets at least one row, with a "none" text where there is nothing to list, so a reader
// can tell a check that found nothing from a missing one.
std::vector<Row> table_rows(const Findings &findings) {
  std::vector<Row> table;
  table.push_back({"ranks", plural(findings.ranks, "rank") + " on " +
                                plural(findings.hosts, "host") + ", " +
                                plural(findings.per_rank, "identifier") +
                                " each"});

  std::vector<std::string> fields;
  for (const SharedField &shared : findings.shared_fields) {
    std::vector<std::string> names;
    names.reserve(shared.hosts.size());
    for (const std::string &name : shared.hosts) {
      names.push_back(escaped(name));
    }
    // Long lists are cut twice: here to four host names in a row, and in add_rows to eight rows.
    fields.push_back(std::to_string(shared.hosts.size()) + " hosts as " +
                     quoted(shared.field) + ": " + listed(names, 4));
  }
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
                       quoted(seed.field) + ": ranks " + ranges(seed.ranks);
    if (seed.one_host) {
      text +=
          " share host name and process id: containers on one host, or "
          "hosts that report the same name";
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
  const std::string all = std::to_string(findings.per_rank * findings.ranks);
  if (repeats.copies == 0) {
    table.push_back({"equal identifiers", "none of " + all});
  } else {
    // copies leaves out the first of each value: for A A A B B from one rank this says that 3 of 5
    // repeat another and 2 values were made more than once.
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
    // repeats.values counts beyond the stored entries: 7 values with 5 shown add "and 2 more".
    if (repeats.values > repeats.shown.size()) {
      table.push_back({"", more(repeats.values - repeats.shown.size())});
    }
  }

  table.push_back({"verdict", verdict(findings)});
  return table;
}

namespace {

std::string json_string(const std::string &text) {
  std::string json = "\"";
  for (const char c : text) {
    // As a plain char, a byte from 0x80 up could be negative and would not compare as its value.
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

// JSON has no notation for infinity or NaN, hence null. 17 significant digits are enough to read
// back the same double.
std::string json_number(double value) {
  if (!std::isfinite(value)) {
    return "null";
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string json_ranks(const std::set<int> &ranks) {
  std::string json = "[";
  for (const int rank : ranks) {
    // A size above 1 means that something follows the opening bracket, so a comma is due: ranks 0
    // and 2 give [0,2].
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
      break;
  }
  return "distinct";
}

}  // namespace

// Written by hand, piece by piece: text from the job goes through json_string, and brackets opened
// in one literal are closed in a later one. Unlike the table it does not shorten the lists of
// fields, hosts and seeds.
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
    json += ",\"ranks\":" + json_ranks(seed.ranks);
    json += ",\"one_host_name\":";
    // The brace that closes the entry is part of both literals.
    json += seed.one_host ? "true}" : "false}";
  }

  json +=
      "],\"first_time\":{\"ranks_at_zero\":" + std::to_string(findings.at_zero);
  json += ",\"earliest\":" + json_number(findings.earliest);
  json += ",\"latest\":" + json_number(findings.latest) + "}";

  const Repeats &repeats = findings.repeats;
  json +=
      ",\"equal_identifiers\":{\"repeating\":" + std::to_string(repeats.copies);
  json += ",\"values\":" + std::to_string(repeats.values);
  // Holds the values stored in shown, at most five from RepeatCounter; "values" before it gives
  // the full number.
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
  json += "]}";

  json += ",\"verdict\":\"";
  json += verdict_name(findings.verdict);
  // The number is the enumerator's own value, so renumbering Verdict changes this output along
  // with the exit status.
  json += "\",\"status\":" + std::to_string(static_cast<int>(findings.verdict));
  json += ",\"advice\":" + json_string(verdict(findings)) + "}";
  return json;
}

}  // namespace varn_uuid_tool
