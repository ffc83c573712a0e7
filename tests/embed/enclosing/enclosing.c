/* The enclosing library's own code beside the module's. */
#include "varn_uuid.h"

void Enclosing_new_id(VARN_Uuid id);

void Enclosing_new_id(VARN_Uuid id) { VARN_Uuid_generate(id); }
