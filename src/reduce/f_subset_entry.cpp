// subset_entry: where an entry of a block goes when only some modes are kept. Every index that
// runs over modes (modal rows and columns, the middle index of first-order terms, the mode inside
// gyroscopic columns, read in the block's layout) is renumbered by `map`; an entry at a mode that
// is not kept goes. subset_t gives T of a subset, the kept columns of the identity.
#include "reduce/reduce.h"

namespace {

bool renumber(const std::vector<int>& map, int* a) {
    if (*a < 1 || *a > static_cast<int>(map.size()) || map[*a - 1] == 0)
        return false;
    *a = map[*a - 1];
    return true;
}

} // namespace

bool subset_entry(int row_axis,
                  int col_axis,
                  bool triples,
                  int nq,
                  int nq_new,
                  const std::vector<int>& map,
                  int* i,
                  int* k,
                  int* j) {
    if (row_axis == AXIS_MODAL && !renumber(map, i))
        return false;
    if (*k != 0 && !renumber(map, k))
        return false;
    if (col_axis == AXIS_MODAL)
        return renumber(map, j);
    if (col_axis == AXIS_GYRO) {
        const int c = *j - 1;
        if (c < 0 || c >= 3 * nq)
            return false;
        const int mode = triples ? c / 3 : c % nq, axis = triples ? c % 3 : c / nq;
        int m = mode + 1;
        if (!renumber(map, &m))
            return false;
        *j = gyro_column(triples, nq_new, m - 1, axis) + 1;
    }
    return true;
}

reduce_matrix subset_t(int nq, const std::vector<int>& kept) {
    reduce_matrix t(nq, static_cast<int>(kept.size()));
    for (size_t c = 0; c < kept.size(); c++)
        t(kept[c], static_cast<int>(c)) = 1.0;
    return t;
}
