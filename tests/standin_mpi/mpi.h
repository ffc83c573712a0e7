/* SPDX-FileCopyrightText: 2026 The Varn developers
 * SPDX-License-Identifier: BSD-3-Clause */
/* What the module and the test double of its two MPI calls need of an MPI
 * header, for builds on a host with no MPI implementation, such as the unit
 * tests cross-built for a big-endian host. The values are Open MPI's. */
#ifndef VARN_TESTS_STANDIN_MPI_H
#define VARN_TESTS_STANDIN_MPI_H

#define MPI_SUCCESS 0
#define MPI_ERR_OTHER 16
#define MPI_MAX_PROCESSOR_NAME 256

#ifdef __cplusplus
extern "C" {
#endif

double PMPI_Wtime(void);
int PMPI_Get_processor_name(char *name, int *resultlen);

#ifdef __cplusplus
}
#endif

#endif
