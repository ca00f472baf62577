// The example body: a cantilevered lattice boom of steel tubes, modelled with 3-D
// Euler-Bernoulli frame elements and lumped masses, clamped at its base around the origin of
// the body's reference frame. Routines build it, find its lowest modes, integrate the body
// values of an SID file over its mass and write that file. SI units throughout (m, kg, s, N).
#pragma once

#include <string>
#include <vector>

// One tube section: area, second moment about either transverse axis, torsion constant.
struct boom_section {
    double area, inertia, torsion;
};

struct boom_node {
    std::string name;
    double r[3]; // position in the body's reference frame
    int station; // bay station 0..n_bays along x; -1 for the root node at the origin
    int corner;  // 0..3 around the section, -1 for the root
    int clamped; // 1: all six degrees of freedom fixed (base flange)
};

struct boom_element {
    int a, b;    // node indices
    int section; // index into boom_model::sections
};

struct boom_model {
    // geometry and material
    int n_bays;
    double bay, width, height; // bay length along x, section width (y) and height (z)
    double young, shear, density;
    std::vector<boom_section> sections;
    std::vector<boom_node> nodes;
    std::vector<boom_element> elements;

    // lumped mass: node mass and 3x3 rotary inertia (row-major) per node
    std::vector<double> node_mass;
    std::vector<double> node_rotary; // 9 per node

    // free degrees of freedom: first index of node k in the free vector, -1 when clamped
    std::vector<int> first_dof;
    int n_free;
    std::vector<double> stiff;  // n_free x n_free, row-major
    std::vector<double> mass;   // n_free x n_free, row-major
    std::vector<double> factor; // Cholesky factor of stiff (lower triangle, row-major)
    std::vector<int> profile;   // first non-zero column of each row of stiff and factor

    // modes: eigenvalue (w^2) and mass-normalised shape, 6 entries per node (TX..RZ), all nodes
    int n_modes;
    std::vector<double> lambda;
    std::vector<std::vector<double>> shape;
    std::vector<std::string> label;

    // body values of the SID file
    double body_mass;
    double dcm[3];
    double inertia[3][3];
    std::vector<double> ct, cr; // 3 per mode
    std::vector<double> oe;     // 6 per mode: w_x^2, w_y^2, w_z^2, w_x w_y, w_y w_z, w_z w_x

    // first-order terms (the change of a body value with the modal coordinate q_k), the
    // gyroscopic terms and the damping, for the whole SID file
    std::vector<double> j1;  // 6 per mode k: dJ/dq_k as xx, yy, zz, xy, xz, yz
    std::vector<double> gr;  // 9 per mode k: Gr_k (3 x 3, row-major), sym(Gr_k) = dJ/dq_k
    std::vector<double> cr1; // (a, k, j) at (a n_modes + k) 3 + j: dCr_a/dq_k
    std::vector<double> oe1; // (a, k, c) at (a n_modes + k) 6 + c: dOe_a/dq_k
    std::vector<double> de;  // modal damping, diagonal: 2 zeta w per mode
};

// Geometry, sections, elements and lumped masses of the boom with n_bays bays.
void build_boom(boom_model& b, int n_bays);
// Dense stiffness and mass matrices over the free degrees of freedom.
void assemble_boom(boom_model& b);
// Cholesky factor of the stiffness into b.factor. 1, or 0 if K is not positive definite.
int factor_stiffness(boom_model& b);
// u = K^-1 f over the free degrees of freedom, with the factor of factor_stiffness.
void solve_stiffness(const boom_model& b, const double* f, double* u);
// The n_modes lowest modes of K x = w^2 M x by subspace iteration, mass-normalised, ascending.
// Returns the iterations used, or 0 without convergence.
int lowest_modes(boom_model& b, int n_modes);
// Symmetric eigenproblem of a small dense matrix a (n x n, row-major, destroyed) by cyclic
// Jacobi rotations: eigenvalues into d, eigenvectors into the columns of v.
void sym_jacobi(std::vector<double>& a, int n, std::vector<double>& d, std::vector<double>& v);
// Names every mode by the motion of its sections ("1st lateral bending (y)", ...) into b.label
// and turns its sign so that this motion is positive at the tip.
void label_modes(boom_model& b);
// mass, mdCM, J, Ct, Cr and Oe of the lumped-mass body and its modes.
void body_integrals(boom_model& b);
// Generalised d'Alembert loads of the modes (n_modes values) under a frame motion with
// translational acceleration acc, angular acceleration alpha and angular velocity omega,
// summed node by node from the nodal masses: what Ct, Cr and Oe must reproduce.
std::vector<double> modal_inertia_loads(const boom_model& b,
                                        const double acc[3],
                                        const double alpha[3],
                                        const double omega[3]);
// The first-order terms of J, Cr and Oe, the gyroscopic Gr and the damping De of the
// lumped-mass body and its modes (after body_integrals).
void first_order_terms(boom_model& b);
// The whole SID file as text; `zeroth_order_only` writes the file as it was before it held
// every block (the blocks and entries the one-pass reader takes, nothing else), for the test
// that the reader takes the same from both.
std::string sid_text(const boom_model& b, bool zeroth_order_only = false);
// The model of the shipped example, fully computed. Returns 1, or 0 if a step failed.
int make_example_boom(boom_model& b);
