// The elimination in its plain textbook form, as a yardstick for gauss_solve: every step
// updates each row over all n columns, rows exchanged entry by entry. Same pivot rule, same
// skipping of rows with an exact 0 in the pivot column. 1 with x written, 0 at a zero pivot.
#pragma once

#include "model/model.h"

#include <cmath>
#include <utility>

inline int full_row_solve(table_d& a, row_d& b, row_d& x, int n) {
    for (int i = 0; i < n; i++) {
        int p = i;
        double best = std::fabs(a[i][i]);
        for (int j = i + 1; j < n; j++)
            if (std::fabs(a[j][i]) > best) {
                p = j;
                best = std::fabs(a[j][i]);
            }
        if (!(best > 0.0))
            return 0;
        if (p != i) {
            for (int k = 0; k < n; k++)
                std::swap(a[p][k], a[i][k]);
            std::swap(b[p], b[i]);
        }
        for (int j = i + 1; j < n; j++) {
            if (a[j][i] == 0.0)
                continue;
            double f = a[j][i] / a[i][i];
            for (int k = 0; k < n; k++)
                a[j][k] = a[j][k] - a[i][k] * f;
            b[j] = b[j] - b[i] * f;
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        double s = b[i];
        for (int j = n - 1; j >= i + 1; j--)
            s = s - a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return 1;
}
