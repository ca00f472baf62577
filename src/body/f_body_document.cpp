// body_document: an empty document, every block named and absent; the names of the blocks.
#include "body/body.h"

const char* const body_node_block_names[NODE_BLOCKS] = {"origin", "phi", "psi", "AP"};
const char* const body_block_names[BODY_BLOCKS] = {"mdCM", "J",  "Ct",     "Cr", "Me", "Gr",
                                                   "Ge",   "Oe", "ksigma", "Ke", "De"};

body_document::body_document() {
    for (int b = 0; b < BODY_BLOCKS; b++)
        blocks[b].name = body_block_names[b];
}
