// make_example_boom: the example body as shipped, fully computed: 50 bays of 0.24 m (a 12 m
// boom, 205 nodes), assembled, factored, its 10 lowest modes found, named and turned, and its
// body values and their first-order terms integrated. Returns 1, or 0 when the stiffness is singular or the modes do not
// converge.
#include "boom/boom.h"

int make_example_boom(boom_model& b) {
    build_boom(b, 50);
    assemble_boom(b);
    if (!factor_stiffness(b))
        return 0;
    if (!lowest_modes(b, 10))
        return 0;
    label_modes(b);
    body_integrals(b);
    first_order_terms(b);
    return 1;
}
