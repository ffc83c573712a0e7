/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* Identifiers that any process of an MPI job makes on its own.
 *
 * A record is 32 bytes, with nothing between its fields:
 *
 *   bytes  0..3   random number   int32_t, from lrand48 (0 to 2^31 - 1)
 *   bytes  4..11  time            IEEE 754 binary64, seconds of PMPI_Wtime
 *   bytes 12..31  processor name  first 20 bytes of the host's name, zero
 *                                 filled; a name of 20 bytes or more has
 *                                 no terminating zero
 *
 * The numeric fields are in the byte order of the host that made the record
 * until VARN_Uuid_swap_bytes converts them. The time field starts at byte 4,
 * so it is never aligned for a double: move fields with memcpy.
 *
 * Every operation takes a pointer to the first byte of a caller-owned record;
 * none allocates, checks its pointers or reports failure.
 */
#ifndef VARN_UUID_H
#define VARN_UUID_H

#define VARN_UUID_VERSION_MAJOR 0
#define VARN_UUID_VERSION_MINOR 2
#define VARN_UUID_VERSION_PATCH 0

/* The interface keeps default visibility however the build that compiles
 * the module hides its names, so that a shared library made of the module's
 * objects, or of a static archive of them, exports it. */
#if defined(__GNUC__)
#define VARN_UUID_API __attribute__((visibility("default")))
#else
#define VARN_UUID_API
#endif

/* The table above: the record's size and where its fields start, for
 * callers that describe it to others, as an MPI datatype or an HDF5
 * compound type. */
#define VARN_UUID_BYTES 32
#define VARN_UUID_RANDOM_OFFSET 0
#define VARN_UUID_TIME_OFFSET 4
#define VARN_UUID_NAME_OFFSET 12
#define VARN_UUID_NAME_BYTES 20

/* Room for the text of any 32 bytes in every locale the C library ships:
 * 11 bytes for the random number, 318 for a double of the largest magnitude
 * (its decimal separator takes up to 2 bytes: U+066B in ps_AF.UTF-8, the
 * widest there is), 20 for the name, 2 hyphens and the terminating zero. */
#define VARN_UUID_TEXT_BYTES 352

typedef unsigned char VARN_Uuid[VARN_UUID_BYTES];

#ifdef __cplusplus
extern "C" {
#endif

/* The null identifier */

/* 32 zero bytes. */
VARN_UUID_API extern const VARN_Uuid VARN_UUID_NULL;

/* Initialisation and finalisation */

/* Seeds the process-wide drand48 generator with getpid(). Makes no MPI call.
 * Calling it again restarts the same random sequence. */
VARN_UUID_API void VARN_Uuid_init(void);

/* Does nothing; the counterpart of VARN_Uuid_init. */
VARN_UUID_API void VARN_Uuid_finalize(void);

/* Making an identifier */

/* Overwrites all 32 bytes of uuid with a new identifier: one lrand48 draw,
 * PMPI_Wtime and PMPI_Get_processor_name. MPI must be initialised. If the
 * name call fails the name field is all zero.
 * Not thread-safe: it advances the process-wide drand48 generator, so calls
 * to it and to VARN_Uuid_init must come from one thread at a time. */
VARN_UUID_API void VARN_Uuid_generate(VARN_Uuid uuid);

/* The operations below keep no state and may run on many threads at once,
 * provided no thread writes a record or buffer that another one uses. */

/* An identifier as text */

/* Writes "%d-%f-%s" of the random number, the time and the name (at most 20
 * characters), as in 7-2.500000-node3, with the decimal separator of the
 * numeric locale. Writes without bound: str must hold VARN_UUID_TEXT_BYTES
 * for arbitrary records; 51 suffice for a record made by VARN_Uuid_generate
 * whose time has at most 10 digits before the separator. */
VARN_UUID_API void VARN_Uuid_sprint(const VARN_Uuid uuid, char *str);

/* Comparison */

/* 1 if all 32 bytes are equal, else 0. */
VARN_UUID_API int VARN_Uuid_is_equal(const VARN_Uuid uuid1,
                                     const VARN_Uuid uuid2);

/* memcmp of the 32 bytes: read the sign only. The order is that of the raw
 * bytes, so it depends on the byte order of the records' numeric fields. */
VARN_UUID_API int VARN_Uuid_compare(const VARN_Uuid uuid1,
                                    const VARN_Uuid uuid2);

/* Copying */

/* Copies src to dest (source first). The records must not overlap. */
VARN_UUID_API void VARN_Uuid_copy(const VARN_Uuid src, VARN_Uuid dest);

/* Byte order */

/* Reverses the bytes of the random number and of the time, leaving the name
 * alone; turns either byte order into the other, so twice is a no-op. */
VARN_UUID_API void VARN_Uuid_swap_bytes(VARN_Uuid uuid);

#ifdef __cplusplus
}
#endif

#endif
