#include "varn_uuid.h"

extern "C" {
const VARN_Uuid VARN_UUID_NULL = {};
}
