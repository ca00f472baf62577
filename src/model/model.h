// The model state shared by every command: the loaded body, the load case, the view, the
// solution, the flags, the selections and the panel handles. One global instance, `model`.
// Tables are vectors of separately held rows (the per-node load-case tables one block of rows
// each), zero-filled when created, so an entry that no input sets is 0; the index orders are
// those given with each member.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

using row_d = std::vector<double>;
using table_d = std::vector<row_d>;
using table3_d = std::vector<table_d>;

// Row k of a node_rows table: its 6 entries in place, t[k][j] reads and writes entry j.
// Assigning a list of values sets the entries (those past the list's end to 0); a row cannot be
// rebound to another row.
template <typename T> class row6 {
public:
    using value_type = std::remove_const_t<T>;
    using iterator = T*;
    using const_iterator = const T*;
    explicit row6(T* p) : p_(p) {}
    row6(const row6&) = default;
    row6& operator=(const row6&) = delete;
    const row6& operator=(std::initializer_list<value_type> v) const {
        size_t j = 0;
        for (auto it = v.begin(); it != v.end() && j < 6; ++it)
            p_[j++] = *it;
        for (; j < 6; j++)
            p_[j] = value_type();
        return *this;
    }
    T& operator[](size_t j) const { return p_[j]; }
    T* data() const { return p_; }
    static constexpr size_t size() { return 6; }
    T* begin() const { return p_; }
    T* end() const { return p_ + 6; }
    template <typename U> bool operator==(const std::vector<U>& v) const {
        return v.size() == 6 && std::equal(begin(), end(), v.begin());
    }
    template <typename U> bool operator!=(const std::vector<U>& v) const { return !(*this == v); }

private:
    T* p_;
};

// A table of rows of 6 entries, one row per node, held in one block (a million nodes take
// 6 x 10^6 entries and no row headers).
template <typename T> class node_rows {
public:
    row6<T> operator[](size_t k) { return row6<T>(d_.data() + 6 * k); }
    row6<const T> operator[](size_t k) const { return row6<const T>(d_.data() + 6 * k); }
    size_t size() const { return d_.size() / 6; }
    bool empty() const { return d_.empty(); }
    // Bytes held by the entries.
    size_t bytes() const { return d_.capacity() * sizeof(T); }
    // Makes the table `rows` rows of zeros.
    void reset(size_t rows) { d_.assign(6 * rows, T()); }
    void clear() { d_.clear(); }
    void shrink_to_fit() { d_.shrink_to_fit(); }
    void swap(node_rows& o) noexcept { d_.swap(o.d_); }
    bool operator==(const node_rows& o) const { return d_ == o.d_; }
    bool operator!=(const node_rows& o) const { return d_ != o.d_; }

private:
    std::vector<T> d_;
};
using node_rows_c = node_rows<signed char>;
using node_rows_d = node_rows<double>;

// A load case as a load-case file holds it: per node its held degrees of freedom and loads,
// and the reference frame's motion with signed angular velocities. Nodes not named are free
// and unloaded.
struct case_node_entry {
    int node;       // node index 0 .. nodes_a-2
    int hold[6];    // TX..RZ: 1 held
    double load[6]; // FX..LZ
};
struct load_case {
    double motion[9]; // ddX, ddY, ddZ, ddALPHA, ddBETA, ddGAMMA, dALPHA, dBETA, dGAMMA
    std::vector<case_node_entry> nodes;
};

struct model_state {
    // counts
    int nodes_a; // file nodes + 1; index nodes_a-1 is the reference-frame origin
    int modes_a;

    // body (created by the reader, released by free_memory)
    table_d pos_nodes;  // [3][nodes_a]: x, y, z in the body's reference frame
    table_d plot_nodes; // [2][nodes_a]: graph x, y
    table3_d phi_nodes; // [3][modes_a][nodes_a]: translational mode shapes
    table3_d psi_nodes; // [3][modes_a][nodes_a]: rotational mode shapes
    table_d m_ct;       // [modes_a][3]
    table_d m_cr;       // [modes_a][3]
    table_d m_oe;       // [modes_a][6]
    table_d m_ke;       // [modes_a][modes_a]
    // [nodes_a-1]: the file nodes' names as the reader read them
    std::vector<std::string> name_nodes;
    double body_mass;
    double m_dcm[3];
    double m_inertia[3][3];

    // load case
    node_rows_c v_constr; // [nodes_a][6]: 1 held, 0 free (TX..RZ)
    node_rows_d v_force;  // [nodes_a][6]: FX, FY, FZ, LX, LY, LZ
    double v_acc[12];                       // ddX..ddGAMMA, dALPHA^2, dBETA^2, dGAMMA^2, products

    // solution (created by the compute command)
    // The degree-of-freedom transformation is held nowhere: its frame rows (unit entries and
    // lever arms) follow from pos_nodes and its mode rows are the mode shapes (tmarker_entry).
    table_d m_amat;  // [n][n], during one computation only
    table_d m_coupl; // [modes_a+6][12], during one computation only
    row_d v_hmat;    // [n], during one computation only
    row_d v_sol;     // [n], kept until free_sol
    // The load case that v_sol was computed with, taken when the compute command obtains the
    // solution arrays and released with them: the panels may change the load case later.
    load_case sol_case;

    // flags and selections
    int memory_flag; // 1 while the body and load-case tables exist
    int sol_flag;    // 1 while v_sol exists (and describes the transformation's use)
    int mode_flag;   // 1 while the mode-shape animation runs
    int selected_node;
    int res_node;

    // view
    double m_rot[3][3];
    double alpha, beta, gamma; // radians
    double zoom_bas;
    double f_zoom;
    int trans_x, trans_y;

    // panel handles
    int main_pnl, node_pnl, acc_pnl, res_pnl;
    int check_pnl; // the model check panel

    // the loaded model's file as an absolute path ("" while none is loaded)
    std::string sid_path;
    // the load case as it was last kept (loaded, opened or saved), as load-case file text
    std::string case_kept;
    // the load-case file the case was last opened from or saved to ("" since a load)
    std::string case_file;
};

extern model_state model;

// Mode i's value in column c = 6k + j of the degree-of-freedom transformation of m: the shape of
// node k in degree of freedom j (TX..TZ from phi_nodes, RX..RZ from psi_nodes), exactly the value
// that a mode row of the transformation would hold.
inline double tmarker_mode(const model_state& m, int i, size_t c) {
    const size_t k = c / 6;
    const size_t j = c % 6;
    return j < 3 ? m.phi_nodes[j][i][k] : m.psi_nodes[j - 3][i][k];
}
// Frame row r < 6 of the degree-of-freedom transformation in column c = 6k + j: 1 where j = r (a
// translation row takes the node's force in its own direction, a rotation row the moment about
// its own axis), and in rows 3..5 the lever arms of the forces, a node at (x, y, z) moving by
// t + theta x r: row 3 -z (FY), y (FZ); row 4 z (FX), -x (FZ); row 5 -y (FX), x (FY); else 0.
inline double tmarker_frame(const model_state& m, int r, size_t c) {
    const size_t k = c / 6;
    const int j = static_cast<int>(c % 6);
    if (j == r)
        return 1.0;
    if (r < 3 || j >= 3)
        return 0.0;
    const double x = m.pos_nodes[0][k], y = m.pos_nodes[1][k], z = m.pos_nodes[2][k];
    switch (3 * (r - 3) + j) {
    case 1: return -z;
    case 2: return y;
    case 3: return z;
    case 5: return -x;
    case 6: return -y;
    case 7: return x;
    default: return 0.0;
    }
}
// Entry (r, c) of the degree-of-freedom transformation: the frame rows r < 6 from the node
// positions, the mode rows r = 6 + i from the mode shapes.
inline double tmarker_entry(const model_state& m, int r, size_t c) {
    return r < 6 ? tmarker_frame(m, r, c) : tmarker_mode(m, r - 6, c);
}

// Start values: every number 0, m_rot the identity, zoom_bas = f_zoom = 1, no tables.
void model_reset();

// Releases the body and load-case tables if memory_flag is 1, and clears it.
void free_memory();
// Releases v_sol and sol_case if sol_flag is 1 and clears it; always dims
// MAIN_SHOW_RES.
void free_sol();

// Creates the body and load-case tables, zero-filled, for the current nodes_a and modes_a and
// sets memory_flag. Returns 1, or 0 when they cannot be held (nothing is left allocated then).
// With fill_shapes false the mode-shape rows are left empty with room for nodes_a entries each:
// the caller then sizes them (zero-filled) before it uses them, as a reader that fills them
// node by node does while it goes, and to nodes_a before anyone else sees them.
// With ke_rows false the rows of m_ke are left empty, for alloc_ke_rows to make once a reader
// reaches them (modes_a x modes_a entries, most of the tables of a model of many modes).
int alloc_model_tables(bool fill_shapes = true, bool ke_rows = true);
// Makes the rows of m_ke that alloc_model_tables left empty, zero-filled. Returns 1, or 0 when
// they cannot be held (they are left empty then).
int alloc_ke_rows();
// Whether the tables for the current nodes_a and modes_a can be held at all (counts of at least
// 2 and 1, and a size this machine can back): alloc_model_tables fails at once when not.
bool model_tables_fit();
// The estimated bytes of those tables (0 for counts below 2 and 1).
double model_tables_bytes();

// Returns memory that was freed but is still held by the allocator to the system (after the
// large transient arrays of COMPUTE and of opening the results).
void return_free_memory();

// True when `bytes` more bytes can be obtained without pressing this machine out of memory:
// checked before large allocations, since the system may grant memory that it cannot back.
bool memory_fits(double bytes);
