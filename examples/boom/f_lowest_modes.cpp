// lowest_modes: the n_modes lowest eigenpairs of K x = w^2 M x of the boom by subspace
// iteration (inverse iteration on a block of p vectors, a Rayleigh-Ritz step after each, the
// small problem solved by Cholesky of its mass and Jacobi). Needs assemble_boom and
// factor_stiffness. Output b.lambda (w^2, ascending) and b.shape (mass-normalised, 6 entries
// per node, 0 at clamped nodes). Returns the iterations used, or 0 without convergence.
#include "boom/boom.h"

#include <algorithm>
#include <cmath>

static void mat_vec(const std::vector<double>& a, int n, const double* x, double* y) {
    for (int i = 0; i < n; i++) {
        const double* ai = &a[(size_t)i * n];
        double s = 0.0;
        for (int j = 0; j < n; j++)
            s += ai[j] * x[j];
        y[i] = s;
    }
}

static double dot(const double* x, const double* y, int n) {
    double s = 0.0;
    for (int i = 0; i < n; i++)
        s += x[i] * y[i];
    return s;
}

// Solves kr q = mr q d for p x p symmetric kr and positive definite mr: q (column j belongs
// to d[j], ascending) is mr-orthonormal. 0 when mr is not positive definite.
static int small_problem(std::vector<double> kr,
                         std::vector<double> mr,
                         int p,
                         std::vector<double>& d,
                         std::vector<double>& q) {
    std::vector<double>& l = mr; // Cholesky of mr in place, lower
    for (int j = 0; j < p; j++) {
        double s = l[j * p + j];
        for (int k = 0; k < j; k++)
            s -= l[j * p + k] * l[j * p + k];
        if (!(s > 0.0))
            return 0;
        l[j * p + j] = std::sqrt(s);
        for (int i = j + 1; i < p; i++) {
            double t = l[i * p + j];
            for (int k = 0; k < j; k++)
                t -= l[i * p + k] * l[j * p + k];
            l[i * p + j] = t / l[j * p + j];
        }
    }
    // c = L^-1 kr L^-T, first the columns of kr, then the rows of the result
    for (int col = 0; col < p; col++)
        for (int i = 0; i < p; i++) {
            double t = kr[i * p + col];
            for (int k = 0; k < i; k++)
                t -= l[i * p + k] * kr[k * p + col];
            kr[i * p + col] = t / l[i * p + i];
        }
    for (int row = 0; row < p; row++)
        for (int i = 0; i < p; i++) {
            double t = kr[row * p + i];
            for (int k = 0; k < i; k++)
                t -= l[i * p + k] * kr[row * p + k];
            kr[row * p + i] = t / l[i * p + i];
        }
    for (int i = 0; i < p; i++)
        for (int j = i + 1; j < p; j++)
            kr[i * p + j] = kr[j * p + i] = 0.5 * (kr[i * p + j] + kr[j * p + i]);
    std::vector<double> e, v;
    sym_jacobi(kr, p, e, v);
    std::vector<int> order(p);
    for (int i = 0; i < p; i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return e[a] < e[b]; });
    d.resize(p);
    q.assign((size_t)p * p, 0.0);
    for (int j = 0; j < p; j++) {
        d[j] = e[order[j]];
        for (int i = p - 1; i >= 0; i--) { // q = L^-T v
            double t = v[i * p + order[j]];
            for (int k = i + 1; k < p; k++)
                t -= l[k * p + i] * q[k * p + j];
            q[i * p + j] = t / l[i * p + i];
        }
    }
    return 1;
}

int lowest_modes(boom_model& b, int n_modes) {
    int n = b.n_free;
    int p = std::min(n, std::max(2 * n_modes, n_modes + 8));
    std::vector<double> x((size_t)p * n), y((size_t)p * n), xb((size_t)p * n), t(n);
    unsigned long seed = 12345;
    for (int j = 0; j < p; j++)
        for (int i = 0; i < n; i++) {
            seed = (seed * 1103515245UL + 12345UL) % 2147483648UL;
            x[(size_t)j * n + i] = j == 0 ? b.mass[(size_t)i * n + i] : seed / 1073741824.0 - 1.0;
        }
    std::vector<double> kr((size_t)p * p), mr((size_t)p * p), d, q;
    for (int it = 1; it <= 500; it++) {
        for (int j = 0; j < p; j++) {
            mat_vec(b.mass, n, &x[(size_t)j * n], &y[(size_t)j * n]);
            solve_stiffness(b, &y[(size_t)j * n], &xb[(size_t)j * n]);
        }
        for (int j = 0; j < p; j++) {
            mat_vec(b.mass, n, &xb[(size_t)j * n], t.data());
            for (int i = 0; i <= j; i++) {
                kr[i * p + j] = kr[j * p + i] = dot(&xb[(size_t)i * n], &y[(size_t)j * n], n);
                mr[i * p + j] = mr[j * p + i] = dot(&xb[(size_t)i * n], t.data(), n);
            }
        }
        if (!small_problem(kr, mr, p, d, q))
            return 0;
        std::fill(x.begin(), x.end(), 0.0);
        for (int j = 0; j < p; j++)
            for (int i = 0; i < p; i++) {
                double c = q[i * p + j];
                for (int k = 0; k < n; k++)
                    x[(size_t)j * n + k] += c * xb[(size_t)i * n + k];
            }
        // converged when every wanted pair satisfies K x = w^2 M x to 1e-10 of |K x|
        double worst = 0.0;
        std::vector<double> kx(n), mx(n);
        for (int j = 0; j < n_modes; j++) {
            mat_vec(b.stiff, n, &x[(size_t)j * n], kx.data());
            mat_vec(b.mass, n, &x[(size_t)j * n], mx.data());
            double r = 0.0;
            for (int k = 0; k < n; k++)
                r += (kx[k] - d[j] * mx[k]) * (kx[k] - d[j] * mx[k]);
            worst = std::max(worst, std::sqrt(r / dot(kx.data(), kx.data(), n)));
        }
        if (worst < 1e-10) {
            b.n_modes = n_modes;
            b.lambda.assign(d.begin(), d.begin() + n_modes);
            b.shape.assign(n_modes, std::vector<double>(6 * b.nodes.size(), 0.0));
            for (int m = 0; m < n_modes; m++)
                for (size_t k = 0; k < b.nodes.size(); k++)
                    if (b.first_dof[k] >= 0)
                        for (int c = 0; c < 6; c++)
                            b.shape[m][6 * k + c] = x[(size_t)m * n + b.first_dof[k] + c];
            return it;
        }
    }
    return 0;
}
