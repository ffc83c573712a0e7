#include <mpi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "uuid_layout.h"

namespace {

// The name's length as the copy may use it: 0 unless the call succeeded and
// set a length, and never past the buffer.
int usable_length(int result, int length) {
  if (result != MPI_SUCCESS || length < 0) {
    return 0;
  }
  return length < MPI_MAX_PROCESSOR_NAME ? length : MPI_MAX_PROCESSOR_NAME;
}

}  // namespace

extern "C" void VARN_Uuid_generate(VARN_Uuid uuid) {
  using namespace varn_uuid;

  char name[MPI_MAX_PROCESSOR_NAME];
  std::memset(name, 0, sizeof name);
  const auto random = static_cast<std::int32_t>(lrand48());
  const double time = PMPI_Wtime();
  int length = 0;
  const int result = PMPI_Get_processor_name(name, &length);
  length = usable_length(result, length);

  std::memcpy(uuid + random_offset, &random, sizeof random);
  std::memcpy(uuid + time_offset, &time, sizeof time);
  if (length < VARN_UUID_NAME_BYTES) {
    const auto copied = static_cast<std::size_t>(length);
    std::memcpy(uuid + name_offset, name, copied);
    std::memcpy(uuid + name_offset + copied, VARN_UUID_NULL_NAME,
                VARN_UUID_NAME_BYTES - copied);
  } else {
    std::memcpy(uuid + name_offset, name, VARN_UUID_NAME_BYTES);
  }
}
