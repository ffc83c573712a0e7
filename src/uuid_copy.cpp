#include <cstring>

#include "varn_uuid.h"

extern "C" void VARN_Uuid_copy(const VARN_Uuid src, VARN_Uuid dest) {
  std::memcpy(dest, src, VARN_UUID_BYTES);
}
