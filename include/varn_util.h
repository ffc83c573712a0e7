/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* Byte-order utility of the enclosing library. */
#ifndef VARN_UTIL_H
#define VARN_UTIL_H

#include <stdint.h>

/* The interface keeps default visibility however the build that compiles
 * the module hides its names, so that a shared library made of the module's
 * objects, or of a static archive of them, exports it. */
#if defined(__GNUC__)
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
