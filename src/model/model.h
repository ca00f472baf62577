// The model state shared by every command: the loaded body, the load case, the view, the
// solution, the flags, the selections and the panel handles. One global instance, `model`.
// Tables are vectors of separately held rows (the per-node load-case tables in pages made as
// they are set), zero-filled when created, so an entry that no input sets is 0; the index
// orders are those given with each member.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using row_d = std::vector<double>;
using table_d = std::vector<row_d>;
using table3_d = std::vector<table_d>;

// Tables of rows of 6 entries, one row per node (the load-case tables), held in pages of
// node_rows_page consecutive rows: a page is made when one of its entries is first set to
// anything but 0, so a case of a few nodes of a million-node body takes a few pages. An entry
// never set reads 0, as in a zero-filled table; t[k][j] reads and writes entry j of row k.
template <typename T> class node_rows;

constexpr size_t node_rows_page = 4096;

// Whether v reads the same as an entry never set (0, for a floating-point value not -0).
template <typename T> bool node_rows_zero(T v) {
    if constexpr (std::is_floating_point_v<T>)
        return v == T() && !std::signbit(v);
    else
        return v == T();
}

// Row k of a const table, read in place.
template <typename T> class row6_view {
public:
    using value_type = T;
    using iterator = const T*;
    using const_iterator = const T*;
    explicit row6_view(const T* p) : p_(p) {}
    const T& operator[](size_t j) const { return p_[j]; }
    const T* data() const { return p_; }
    static constexpr size_t size() { return 6; }
    const T* begin() const { return p_; }
    const T* end() const { return p_ + 6; }
    template <typename U> bool operator==(const std::vector<U>& v) const {
        return v.size() == 6 && std::equal(begin(), end(), v.begin());
    }
    template <typename U> bool operator!=(const std::vector<U>& v) const { return !(*this == v); }

private:
    const T* p_;
};

// Entry j of row k of a table: reads as its value, and an assignment sets it.
template <typename T> class entry_ref {
public:
    entry_ref(node_rows<T>* t, size_t k, size_t j) : t_(t), k_(k), j_(j) {}
    entry_ref(const entry_ref&) = default;
    operator T() const { return t_->get(k_, j_); }
    entry_ref& operator=(T v) {
        t_->put(k_, j_, v);
        return *this;
    }
    entry_ref& operator=(const entry_ref& o) { return *this = static_cast<T>(o); }

private:
    node_rows<T>* t_;
    size_t k_, j_;
};

// Row k of a table: t[k][j] is entry j; assigning a list of values sets the entries (those
// past the list's end to 0); data() and the iterators read it in place (until an entry of its
// page is first set). A row cannot be rebound to another row.
template <typename T> class row_ref {
public:
    using value_type = T;
    using iterator = const T*;
    using const_iterator = const T*;
    row_ref(node_rows<T>* t, size_t k) : t_(t), k_(k) {}
    row_ref(const row_ref&) = default;
    row_ref& operator=(const row_ref&) = delete;
    const row_ref& operator=(std::initializer_list<T> v) const {
        size_t j = 0;
        for (auto it = v.begin(); it != v.end() && j < 6; ++it)
            t_->put(k_, j++, *it);
        for (; j < 6; j++)
            t_->put(k_, j, T());
        return *this;
    }
    entry_ref<T> operator[](size_t j) const { return entry_ref<T>(t_, k_, j); }
    const T* data() const { return t_->row_data(k_); }
    static constexpr size_t size() { return 6; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + 6; }
    template <typename U> bool operator==(const std::vector<U>& v) const {
        return row6_view<T>(data()) == v;
    }
    template <typename U> bool operator!=(const std::vector<U>& v) const { return !(*this == v); }

private:
    node_rows<T>* t_;
    size_t k_;
};

template <typename T> class node_rows {
public:
    row_ref<T> operator[](size_t k) { return row_ref<T>(this, k); }
    row6_view<T> operator[](size_t k) const { return row6_view<T>(row_data(k)); }
    size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    // Row k's entries (a row of zeros while its page is not made).
    const T* row_data(size_t k) const {
        const std::vector<T>& p = pages_[k / node_rows_page];
        return p.empty() ? zeros() : p.data() + 6 * (k % node_rows_page);
    }
    T get(size_t k, size_t j) const { return row_data(k)[j]; }
    // Whether the page of row k is made (while it is not, each of its rows reads 0).
    bool page_made(size_t k) const { return !pages_[k / node_rows_page].empty(); }
    // Sets entry j of row k to v, making its page unless v reads as an entry never set.
    void put(size_t k, size_t j, T v) {
        std::vector<T>& p = pages_[k / node_rows_page];
        if (p.empty()) {
            if (node_rows_zero(v))
                return;
            const size_t first = k / node_rows_page * node_rows_page;
            p.assign(6 * std::min(node_rows_page, rows_ - first), T());
        }
        p[6 * (k % node_rows_page) + j] = v;
    }
    // Bytes held: the pages made and their headers.
    size_t bytes() const {
        size_t b = pages_.capacity() * sizeof(std::vector<T>);
        for (const std::vector<T>& p : pages_)
            b += p.capacity() * sizeof(T);
        return b;
    }
    // Makes the table `rows` rows of zeros (no page made).
    void reset(size_t rows) {
        pages_.clear();
        pages_.resize((rows + node_rows_page - 1) / node_rows_page);
        rows_ = rows;
    }
    void clear() {
        pages_.clear();
        rows_ = 0;
    }
    void shrink_to_fit() { pages_.shrink_to_fit(); }
    void swap(node_rows& o) noexcept {
        pages_.swap(o.pages_);
        std::swap(rows_, o.rows_);
    }
    // Equal when every entry is (a page not made holds zeros).
    bool operator==(const node_rows& o) const {
        if (rows_ != o.rows_)
            return false;
        for (size_t i = 0; i < pages_.size(); i++) {
            const std::vector<T>&a = pages_[i], &b = o.pages_[i];
            if (a.empty() && b.empty())
                continue;
            const std::vector<T>& made = a.empty() ? b : a;
            for (size_t e = 0; e < made.size(); e++)
                if ((a.empty() ? T() : a[e]) != (b.empty() ? T() : b[e]))
                    return false;
        }
        return true;
    }
    bool operator!=(const node_rows& o) const { return !(*this == o); }

private:
    static const T* zeros() {
        static const T z[6] = {};
        return z;
    }
    std::vector<std::vector<T>> pages_;
    size_t rows_ = 0;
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
