// SPDX-FileCopyrightText: 2026 The Varn developers
// SPDX-License-Identifier: BSD-3-Clause
#include "records.h"

#include <algorithm>
#include <utility>

namespace varn_uuid_tool {

// Moves records from the other ranks to rank 0 in bounded messages and merges them there. Both
// ends work out the chunk size from the communicator's size, so send_records and Stream cut the
// same count into the same messages without a header. A Stream receives its first chunk when built
// and another once that is used up, while MergedRecords keeps the Streams that still hold records
// in a heap ordered by their heads. SpareChunks::allocate has to run before the Streams that take
// its buffers are built.
void wait_all(MPI_Request *requests, int count, const char *) {
  MPI_Waitall(count, requests, MPI_STATUSES_IGNORE);
}

std::size_t chunk_records(MPI_Comm comm) {
  int size = 0;
  MPI_Comm_size(comm, &size);
  constexpr std::size_t most = 1 << 14;
  constexpr std::size_t least = 1 << 8;
  constexpr std::size_t all_buffers = 1 << 20;
  // With 4 ranks the share of 262144 is cut to 16384; with 256 ranks it is 4096; from 4096 ranks
  // on it stays at 256.
  return std::clamp(all_buffers / static_cast<std::size_t>(size), least, most);
}

void SpareChunks::allocate(MPI_Comm comm) {
  int size = 0;
  MPI_Comm_size(comm, &size);
  const std::size_t chunk = chunk_records(comm);
  chunks_.resize(static_cast<std::size_t>(size - 1));
  for (std::vector<Record> &spare : chunks_) {
    spare.reserve(chunk);
  }
}

std::vector<Record> SpareChunks::take() {
  if (chunks_.empty()) {
    return {};
  }
  std::vector<Record> chunk = std::move(chunks_.back());
  chunks_.pop_back();
  return chunk;
}

void send_records(const std::vector<Record> &records, MPI_Comm comm,
                  const Wait &wait) {
  const std::size_t chunk = chunk_records(comm);
  // With chunks of 256, 600 records go as 256, 256 and 88. No records means no message, and a
  // Stream of count 0 posts no receive to match.
  for (std::size_t at = 0; at < records.size(); at += chunk) {
    const std::size_t n = std::min(chunk, records.size() - at);
    MPI_Request request = MPI_REQUEST_NULL;
    MPI_Isend(records[at].bytes, static_cast<int>(n * sizeof(Record)), MPI_BYTE,
              0, 0, comm, &request);
    wait(&request, 1, "sending identifiers to rank 0");
  }
}

// left_ is declared before chunk_, so the size is read before own is moved from. It runs out
// together with the chunk, so this Stream never receives.
Stream::Stream(std::vector<Record> own)
    : left_(own.size()), chunk_(std::move(own)) {}

Stream::Stream(int rank, std::size_t count, MPI_Comm comm, SpareChunks &spare,
               Wait wait)
    : rank_(rank),
      left_(count),
      chunk_(spare.take()),
      comm_(comm),
      chunk_records_(chunk_records(comm)),
      wait_(std::move(wait)) {
  if (left_ > 0) {
    receive();
  }
}

void Stream::receive() {
  // Within the spare chunk's room, which allocates nothing.
  chunk_.resize(std::min(chunk_records_, left_));
  MPI_Request request = MPI_REQUEST_NULL;
  MPI_Irecv(chunk_.data(), static_cast<int>(chunk_.size() * sizeof(Record)),
            MPI_BYTE, rank_, 0, comm_, &request);
  wait_(&request, 1, "receiving identifiers");
  next_ = 0;
}

void Stream::advance() {
  --left_;
  ++next_;
  if (left_ > 0 && next_ == chunk_.size()) {
    receive();
  }
}

MergedRecords::MergedRecords(std::vector<Record> own, std::size_t per_rank,
                             MPI_Comm comm, SpareChunks &spare,
                             const Wait &wait) {
  int size = 0;
  MPI_Comm_size(comm, &size);
  streams_.reserve(static_cast<std::size_t>(size));
  streams_.emplace_back(std::move(own));
  for (int rank = 1; rank < size; ++rank) {
    streams_.emplace_back(rank, per_rank, comm, spare, wait);
  }
  // Pointers are taken only once the last Stream is in place, as growing the vector could move
  // them.
  for (Stream &stream : streams_) {
    if (!stream.empty()) {
      heads_.push(&stream);
    }
  }
}

bool MergedRecords::next(Record &record, int &rank) {
  if (heads_.empty()) {
    return false;
  }
  Stream *stream = heads_.top();
  // Taken off the heap before it advances: its head is what the heap orders by, and must not
  // change while it is inside.
  heads_.pop();
  record = stream->head();
  rank = stream->rank();
  stream->advance();
  if (!stream->empty()) {
    heads_.push(stream);
  }
  return true;
}

}  // namespace varn_uuid_tool
