/* Byte-order utility of the enclosing library. */
#ifndef VARN_UTIL_H
#define VARN_UTIL_H

#include <stdint.h>

/* Marks the interface in the module's objects, whether they go into a shared
 * library or a static archive that an enclosing shared library takes in. */
#ifdef VARN_UTIL_BUILDING
#define VARN_UTIL_API __attribute__((visibility("default")))
#else
#define VARN_UTIL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reverses, in place, the bytes of each of the count consecutive elements of
 * width bytes that start at data. Does nothing when width or count is below 1.
 * data needs no alignment. */
VARN_UTIL_API void VARN_Util_swap_bytes(void *data, int32_t width,
                                        int32_t count);

#ifdef __cplusplus
}
#endif

#endif
