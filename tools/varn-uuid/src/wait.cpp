// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "wait.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "command.h"
#include "text.h"

namespace varn_uuid_tool {

namespace {

constexpr int asked_tag = 32001;
constexpr int answer_tag = 32002;

// How long rank 0 waits for the others' answers once its time is up. A rank
// that waits polls for the question all the while, so it answers within
// moments, however loaded its host.
constexpr std::chrono::seconds answer_time{1};
// How long after the time a rank that rank 0 has not asked names rank 0:
// rank 1 first, and the others later, so that where rank 1 can, its
// message alone ends the job.
constexpr std::chrono::seconds rank_1_grace{2};
constexpr std::chrono::seconds others_grace{4};
// How long a rank that rank 0 has asked waits for rank 0 to end the job.
constexpr std::chrono::seconds asked_grace{10};

// The ranks, those of each host together, in the order of their first
// rank: "rank 1 on host a", "ranks 1-3 on host a and rank 5 (host not
// known)", where hosts holds the hosts of the first ranks.
std::string named(const std::vector<int> &ranks,
                  const std::vector<HostName> &hosts) {
  std::vector<std::pair<std::string, std::set<int>>> groups;
  for (const int rank : ranks) {
    std::string host;
    if (static_cast<std::size_t>(rank) < hosts.size()) {
      const char *text = hosts[static_cast<std::size_t>(rank)].text;
      host = escaped(std::string_view(text, strnlen(text, sizeof(HostName))));
    }
    auto group =
        std::find_if(groups.begin(), groups.end(),
                     [&host](const auto &g) { return g.first == host; });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), {host, {}});
    }
    group->second.insert(rank);
  }
  std::string text;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const bool one = groups[i].second.size() == 1;
    text += i == 0 ? "" : i + 1 == groups.size() ? " and " : ", ";
    text += (one ? "rank " : "ranks ") + ranges(groups[i].second);
    if (groups[i].first.empty()) {
      text += one ? " (host not known)" : " (hosts not known)";
    } else {
      text += " on host " + groups[i].first;
    }
  }
  return text;
}

}  // namespace

void wait_for(Job &job, MPI_Request *requests, int count, const char *step) {
  job.time_limit.wait(requests, count, step);
}

HostName own_host_name() {
  HostName host{};
  int length = 0;
  MPI_Get_processor_name(host.text, &length);
  return host;
}

const char *seconds_error(const char *text, int &seconds) {
  const char *c = text;
  while (std::isdigit(static_cast<unsigned char>(*c)) != 0) {
    ++c;
  }
  if (*c != '\0' || c == text) {
    return "not a whole number of seconds";
  }
  errno = 0;
  const unsigned long long value = std::strtoull(text, nullptr, 10);
  if (errno == ERANGE || value > INT_MAX) {
    return "more than 2147483647 seconds";
  }
  seconds = static_cast<int>(value);
  return seconds == 0 ? "not a positive number" : nullptr;
}

void TimeLimit::start(int seconds) {
  seconds_ = seconds;
  deadline_ = Clock::now() + std::chrono::seconds(seconds);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
  if (set() && rank_ != 0) {
    MPI_Irecv(&question_, 1, MPI_INT, 0, asked_tag, MPI_COMM_WORLD, &asked_);
  }
}

void TimeLimit::know_hosts(std::vector<HostName> hosts) {
  if (set()) {
    hosts_ = std::move(hosts);
  }
}

void TimeLimit::wait(MPI_Request *requests, int count, const char *step) {
  if (!set()) {
    MPI_Waitall(count, requests, MPI_STATUSES_IGNORE);
    return;
  }
  // Polled, as MPI_Waitall itself does, but yielding to other processes.
  while (true) {
    int done = 0;
    MPI_Testall(count, requests, &done, MPI_STATUSES_IGNORE);
    if (done != 0) {
      return;
    }
    const Clock::time_point now = Clock::now();
    if (rank_ == 0) {
      if (now >= deadline_) {
        end_on_rank_0(step);
      }
    } else {
      if (!was_asked_) {
        int asked = 0;
        MPI_Test(&asked_, &asked, MPI_STATUS_IGNORE);
        if (asked != 0) {
          was_asked_ = true;
          asked_at_ = now;
          MPI_Isend(&answer_, 1, MPI_INT, 0, answer_tag, MPI_COMM_WORLD,
                    &answered_);
        }
      }
      if (was_asked_
              ? now >= asked_at_ + asked_grace
              : now >= deadline_ + (rank_ == 1 ? rank_1_grace : others_grace)) {
        end_for_rank_0(step);
      }
    }
    std::this_thread::yield();
  }
}

void TimeLimit::stop() {
  if (asked_ != MPI_REQUEST_NULL) {
    MPI_Cancel(&asked_);
    MPI_Wait(&asked_, MPI_STATUS_IGNORE);
  }
}

void TimeLimit::end_on_rank_0(const char *step) {
  const auto others = static_cast<std::size_t>(size_);
  std::vector<int> answers(others);
  std::vector<MPI_Request> asked(others, MPI_REQUEST_NULL);
  std::vector<MPI_Request> answered(others, MPI_REQUEST_NULL);
  for (int other = 1; other < size_; ++other) {
    const auto at = static_cast<std::size_t>(other);
    MPI_Irecv(&answers[at], 1, MPI_INT, other, answer_tag, MPI_COMM_WORLD,
              &answered[at]);
    MPI_Isend(&question_, 1, MPI_INT, other, asked_tag, MPI_COMM_WORLD,
              &asked[at]);
  }
  const Clock::time_point until = Clock::now() + answer_time;
  int all = 0;
  while (all == 0 && Clock::now() < until) {
    MPI_Testall(size_, answered.data(), &all, MPI_STATUSES_IGNORE);
    std::this_thread::yield();
  }
  std::vector<int> silent;
  for (int other = 1; other < size_ && all == 0; ++other) {
    int answer = 0;
    MPI_Test(&answered[static_cast<std::size_t>(other)], &answer,
             MPI_STATUS_IGNORE);
    if (answer == 0) {
      silent.push_back(other);
    }
  }
  const std::string within = "not done within " + std::to_string(seconds_) +
                             " s while rank 0 was " + step;
  end(silent.empty() ? within + ", though every rank answers"
                     : within + ": no answer from " + named(silent, hosts_));
}

void TimeLimit::end_for_rank_0(const char *step) const {
  end("not done within " + std::to_string(seconds_) + " s while rank " +
      std::to_string(rank_) + " was " + step + ": no answer from " +
      named({0}, hosts_));
}

void TimeLimit::end(const std::string &message) const {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  abort_job(timed_out);
}

void abort_job(int status) {
  std::fflush(stderr);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  MPI_Abort(MPI_COMM_WORLD, status);
  std::_Exit(status);  // where MPI_Abort returns
}

}  // namespace varn_uuid_tool
