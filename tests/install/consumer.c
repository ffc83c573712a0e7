/* A program built against the installed package, as a user would. */
#include <mpi.h>
#include <stdio.h>

#include "varn_uuid.h"

int main(int argc, char **argv) {
  VARN_Uuid a;
  VARN_Uuid b;
  char text[VARN_UUID_TEXT_BYTES];

  MPI_Init(&argc, &argv);
  VARN_Uuid_init();
  VARN_Uuid_generate(a);
  VARN_Uuid_generate(b);
  VARN_Uuid_sprint(a, text);
  printf("%s\n", text);
  VARN_Uuid_finalize();
  MPI_Finalize();
  return VARN_Uuid_is_equal(a, b) || VARN_Uuid_is_equal(a, VARN_UUID_NULL);
}
