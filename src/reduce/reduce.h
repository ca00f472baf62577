// A new body from a set of the file's modes: the modes to keep as the columns of the identity
// (a subset), optionally followed by static corrections (the part of each load case's static
// deflection that the kept modes miss, made mass-orthonormal to them and to each other, their
// stiffness block diagonalised). Every block of the body transforms with the matrix T of the new
// coordinates, q = T q': modal rows and columns are contracted with T, first-order terms in
// their middle (modal) index, the 3 nq columns of Gr and Ge in the layout the file uses.
//
// The pure pieces (parsing the mode list, the corrections' numerics on plain matrices, the
// transformation of one block on its dense form, the numbers' text) take their inputs as
// parameters; the writers work on the body document.
#pragma once

#include <string>
#include <vector>

// A dense matrix, rows x cols, row-major.
struct reduce_matrix {
    int rows = 0, cols = 0;
    std::vector<double> v;
    reduce_matrix() = default;
    reduce_matrix(int r, int c) : rows(r), cols(c), v(static_cast<size_t>(r) * c, 0.0) {
    }
    double& operator()(int r, int c) {
        return v[static_cast<size_t>(r) * cols + c];
    }
    double operator()(int r, int c) const {
        return v[static_cast<size_t>(r) * cols + c];
    }
};

// ---- The modes to keep ------------------------------------------------------------------------

// Reads MODES of --keep: mode numbers and ranges separated by commas ("1,2,5", "1-4,7"; blanks
// around the pieces are allowed), or the word "selection". Numbers go to `modes` (1-based,
// ascending, each once) and *selection is false; for "selection" `modes` is left empty and
// *selection is true. Returns 1, or 0 with `error` saying why (an empty list, a piece that is no
// number or range, a descending range, a mode that the body of `modes_a` modes does not have).
int parse_keep(const std::string& text,
               int modes_a,
               std::vector<int>* modes,
               bool* selection,
               std::string* error);
// "1 2 5" of mode numbers.
std::string keep_list_text(const std::vector<int>& modes);

// ---- Static corrections -----------------------------------------------------------------------

struct static_corrections {
    reduce_matrix t;          // nq x (kept + corrections): the kept columns of I, then corrections
    std::vector<double> ritz; // the corrections' Ritz values, ascending
    std::vector<int> dropped; // cases whose correction was already represented (0-based)
};

// Builds T = [kept columns of I, corrections] from the modal mass me and stiffness ke (nq x nq;
// their symmetric parts are used), the kept modes (0-based, ascending) and each case's full modal
// solution q[c] (nq entries). r_c = q_c with the kept entries set to 0; each r_c in turn is made
// Me-orthogonal to the kept modes and to the corrections before it (twice, for rounding) and
// Me-normalised; one whose remaining Me-norm is 0 or at most 1e-9 of its first Me-norm is
// dropped (it is represented already). The corrections' block of T^T Ke T is then diagonalised:
// the corrections are replaced by their Ritz vectors, Ritz values ascending, each vector's entry
// of largest magnitude (the first of equal ones) made positive. The kept modes stay the file's
// modes exactly. Returns 1, or 0 with `error` when the kept modes' mass matrix is not positive
// definite (Me is then no mass matrix).
int make_static_corrections(const reduce_matrix& me,
                            const reduce_matrix& ke,
                            const std::vector<int>& kept,
                            const std::vector<std::vector<double>>& q,
                            static_corrections* out,
                            std::string* error);
// T of a subset: the columns `kept` (0-based, ascending) of the nq x nq identity.
reduce_matrix subset_t(int nq, const std::vector<int>& kept);
// The label of correction n (1-based) with Ritz value lambda: "Static correction <n>: <f> Hz",
// f = sqrt(lambda) / 2 pi with four decimals (a negative lambda, a rounding of 0, as 0).
std::string correction_label(int n, double lambda);

// ---- One block on its dense form ---------------------------------------------------------------

// What an index of a block runs over: a plain dimension, the modes, or (the columns of Gr and Ge)
// the three axes times the modes.
enum { AXIS_PLAIN, AXIS_MODAL, AXIS_GYRO };
// The row and column kinds of a block by its name ("origin", "phi", ..., "De"); the middle index
// of first-order terms is always modal. False for a name that no rule covers.
bool block_axes(const std::string& name, int* row_axis, int* col_axis);

// A Taylor object's numbers: m0 nrow x ncol row-major, (i, j) at i ncol + j; m1 nrow x nq x ncol,
// (i, k, j) at (i nq + k) ncol + j (0-based); m1 empty when the block has no first-order terms.
struct taylor_dense {
    int nrow = 0, ncol = 0, nq = 0;
    std::vector<double> m0, m1;
};
// The 0-based column of mode k and axis j (0..2) among 3 nq gyroscopic columns: three columns per
// mode (3 k + j) when `triples`, else the axes as blocks of nq columns (j nq + k).
int gyro_column(bool triples, int nq, int k, int j);
// The block transformed by T (nq x nq'): modal rows by T^T, modal columns by T, the mode inside
// gyroscopic columns by T (in the same layout), the middle index of m1 by T. Each new entry is
// one sum over the old modes in ascending order, a product added at a time from 0.
taylor_dense transform_taylor(
    const taylor_dense& in, int row_axis, int col_axis, bool triples, const reduce_matrix& t);
// The structure code the values of a block call for: 0 every entry 0; for a square m0 without
// first-order terms 4 the identity, 1 diagonal, 2 symmetric; else 3.
int structure_of(const taylor_dense& b);

// A subset's new indices of an entry (1-based i, k, j; k = 0 for m0) of a block with these kinds,
// `map[a]` the new 1-based number of old mode a+1 or 0 when it is not kept, nq and nq_new the old
// and new mode counts. False when an index of the entry names a mode that is not kept (the entry
// goes).
bool subset_entry(int row_axis,
                  int col_axis,
                  bool triples,
                  int nq,
                  int nq_new,
                  const std::vector<int>& map,
                  int* i,
                  int* k,
                  int* j);

// ---- Numbers -----------------------------------------------------------------------------------

// The shortest text that reads back to the same double, in scientific form with the exponent
// letter D and at least two exponent digits: "1D+00", "-2.5D-03", "1.2345678901234567D+02",
// "0D+00", "-0D+00".
std::string sid_shortest(double v);
