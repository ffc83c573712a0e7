/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
// Every rank's identifiers, read on rank 0 chunk by chunk, so that what rank
// 0 holds stays bounded however many ranks and identifiers there are: one
// rank's in the order it made them, or every rank's sorted ones merged into
// one order, where equal identifiers come together.
#ifndef VARN_UUID_TOOL_RECORDS_H
#define VARN_UUID_TOOL_RECORDS_H

#include <mpi.h>

#include <cstddef>
#include <functional>
#include <queue>
#include <vector>

#include "record.h"

namespace varn_uuid_tool {

// How a rank waits for requests of its own to complete, for a step of its
// work ("receiving identifiers"): MPI_Waitall, unless its caller waits
// otherwise, as the program does within its time limit.
using Wait =
    std::function<void(MPI_Request *requests, int count, const char *step)>;
void wait_all(MPI_Request *requests, int count, const char *step);

// Records in one message: fewer as there are more ranks, so that rank 0's
// buffers, one for each other rank, stay within 32 MiB up to 4096 ranks.
std::size_t chunk_records(MPI_Comm comm);

// On rank 0: buffers for the other ranks' chunks, allocated before any
// record is read, each of which a Stream takes its chunks in, so that
// reading them allocates nothing more.
class SpareChunks {
 public:
  // A buffer of chunk_records for each other rank of comm. Throws
  // std::bad_alloc where it cannot.
  void allocate(MPI_Comm comm);
  // One of them, or an empty one where none is left.
  std::vector<Record> take();

 private:
  std::vector<std::vector<Record>> chunks_;
};

// On a rank other than 0: hands its records to rank 0, in order.
void send_records(const std::vector<Record> &records, MPI_Comm comm,
                  const Wait &wait = wait_all);

// On rank 0: the records of one rank, from the first on. Rank 0's own are
// given whole; another rank's arrive as send_records hands them over, in
// a spare chunk where one is left.
class Stream {
 public:
  explicit Stream(std::vector<Record> own);
  Stream(int rank, std::size_t count, MPI_Comm comm, SpareChunks &spare,
         Wait wait = wait_all);

  int rank() const { return rank_; }
  bool empty() const { return left_ == 0; }
  const Record &head() const { return chunk_[next_]; }
  void advance();

 private:
  void receive();

  int rank_ = 0;
  std::size_t left_ = 0;  // records from the head on, buffered or to come
  std::vector<Record> chunk_;
  std::size_t next_ = 0;
  MPI_Comm comm_ = MPI_COMM_NULL;
  std::size_t chunk_records_ = 0;
  Wait wait_;
};

// On rank 0: its own sorted records and every other rank's, which each of
// them sorted and hands over with send_records, in one order.
class MergedRecords {
 public:
  MergedRecords(std::vector<Record> own, std::size_t per_rank, MPI_Comm comm,
                SpareChunks &spare, const Wait &wait = wait_all);
  MergedRecords(const MergedRecords &) = delete;
  MergedRecords &operator=(const MergedRecords &) = delete;

  // The next record in order, and the rank it came from; false once all are
  // read.
  bool next(Record &record, int &rank);

 private:
  struct Later {
    bool operator()(const Stream *a, const Stream *b) const {
      return before(b->head(), a->head());
    }
  };

  std::vector<Stream> streams_;
  std::priority_queue<Stream *, std::vector<Stream *>, Later> heads_;
};

}  // namespace varn_uuid_tool

#endif
