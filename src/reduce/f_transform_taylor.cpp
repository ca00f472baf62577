// transform_taylor: one block in the new modal coordinates q = T q'. Modal rows are contracted
// with T^T, modal columns with T, the mode inside the 3 nq gyroscopic columns with T (the layout
// kept), and the middle index of first-order terms with T: one index at a time (rows, columns,
// then the middle index), each new entry one sum over the old modes in ascending order, a
// product added at a time from 0. gyro_column gives the place of (mode, axis) in either layout.
#include "reduce/reduce.h"

int gyro_column(bool triples, int nq, int k, int j) {
    return triples ? 3 * k + j : j * nq + k;
}

namespace {

// An nrow x ncol matrix (row-major, at x) with its rows and columns transformed into y.
void transform_slice(const double* x,
                     int ncol,
                     int row_axis,
                     int col_axis,
                     bool triples,
                     const reduce_matrix& t,
                     int nrow2,
                     int ncol2,
                     double* y) {
    const int nq = t.rows, nq2 = t.cols;
    // rows
    std::vector<double> r(static_cast<size_t>(nrow2) * ncol, 0.0);
    for (int a2 = 0; a2 < nrow2; a2++)
        for (int j = 0; j < ncol; j++) {
            double s;
            if (row_axis == AXIS_MODAL) {
                s = 0.0;
                for (int a = 0; a < nq; a++)
                    s = s + t(a, a2) * x[static_cast<size_t>(a) * ncol + j];
            } else {
                s = x[static_cast<size_t>(a2) * ncol + j];
            }
            r[static_cast<size_t>(a2) * ncol + j] = s;
        }
    // columns
    for (int i = 0; i < nrow2; i++) {
        const double* ri = r.data() + static_cast<size_t>(i) * ncol;
        double* yi = y + static_cast<size_t>(i) * ncol2;
        if (col_axis == AXIS_PLAIN) {
            for (int j = 0; j < ncol; j++)
                yi[j] = ri[j];
        } else if (col_axis == AXIS_MODAL) {
            for (int b2 = 0; b2 < nq2; b2++) {
                double s = 0.0;
                for (int b = 0; b < nq; b++)
                    s = s + ri[b] * t(b, b2);
                yi[b2] = s;
            }
        } else {
            for (int ax = 0; ax < 3; ax++)
                for (int b2 = 0; b2 < nq2; b2++) {
                    double s = 0.0;
                    for (int b = 0; b < nq; b++)
                        s = s + ri[gyro_column(triples, nq, b, ax)] * t(b, b2);
                    yi[gyro_column(triples, nq2, b2, ax)] = s;
                }
        }
    }
}

} // namespace

taylor_dense transform_taylor(
    const taylor_dense& in, int row_axis, int col_axis, bool triples, const reduce_matrix& t) {
    const int nq = t.rows, nq2 = t.cols;
    taylor_dense out;
    out.nq = nq2;
    out.nrow = row_axis == AXIS_MODAL ? nq2 : in.nrow;
    out.ncol = col_axis == AXIS_MODAL ? nq2 : col_axis == AXIS_GYRO ? 3 * nq2 : in.ncol;
    const size_t s0 = static_cast<size_t>(out.nrow) * out.ncol;
    out.m0.assign(s0, 0.0);
    transform_slice(in.m0.data(), in.ncol, row_axis, col_axis, triples, t, out.nrow, out.ncol,
                    out.m0.data());
    if (in.m1.empty())
        return out;
    // Each old middle index's slice nrow x ncol, transformed, then the middle index contracted.
    std::vector<double> slices(static_cast<size_t>(nq) * s0),
        x(static_cast<size_t>(in.nrow) * in.ncol);
    for (int k = 0; k < nq; k++) {
        for (int i = 0; i < in.nrow; i++)
            for (int j = 0; j < in.ncol; j++)
                x[static_cast<size_t>(i) * in.ncol + j] =
                    in.m1[(static_cast<size_t>(i) * nq + k) * in.ncol + j];
        transform_slice(x.data(), in.ncol, row_axis, col_axis, triples, t, out.nrow, out.ncol,
                        slices.data() + k * s0);
    }
    out.m1.assign(static_cast<size_t>(out.nrow) * nq2 * out.ncol, 0.0);
    for (int i = 0; i < out.nrow; i++)
        for (int k2 = 0; k2 < nq2; k2++)
            for (int j = 0; j < out.ncol; j++) {
                double s = 0.0;
                for (int k = 0; k < nq; k++)
                    s = s + t(k, k2) * slices[k * s0 + static_cast<size_t>(i) * out.ncol + j];
                out.m1[(static_cast<size_t>(i) * nq2 + k2) * out.ncol + j] = s;
            }
    return out;
}
