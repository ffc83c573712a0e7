#include "uuid_layout.h"

extern "C" {
const VARN_Uuid VARN_UUID_NULL = {};
}

const unsigned char VARN_UUID_NULL_NAME[VARN_UUID_NAME_BYTES] = {};
