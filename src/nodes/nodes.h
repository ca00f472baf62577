// The file nodes as data, and nodes found by their place: the node table that velmora-report
// --list-nodes writes (CSV or JSON), the node nearest to a point and the nodes inside a box,
// for load-case files that select nodes by geometry.
#pragma once

#include "files/files.h"
#include "model/model.h"

#include <string>
#include <vector>

// The CSV table of the file nodes of m: the header "index,name,x,y,z", then one row per file
// node in file order (0-based index, the name made valid UTF-8 and quoted as csv_field does,
// the position written as the results' CSV writes numbers, a value that is not finite empty).
std::string node_table_csv(const model_state& m);
// The same table handed to `put` in pieces of about NODE_TABLE_PIECE bytes, in order.
void node_table_csv(const model_state& m, const report_sink& put);
const size_t NODE_TABLE_PIECE = 64 * 1024;
// The same as a JSON document: {"format": "velmora-nodes", "version": 1, "nodes": [{"index",
// "name", "x", "y", "z"}, ...]}, each top-level key on a line of its own, one node a line.
std::string node_table_json(const model_state& m);
// The same document handed to `put` in pieces of about NODE_TABLE_PIECE bytes, in order.
void node_table_json(const model_state& m, const report_sink& put);
// velmora-report --list-nodes, after the model has been loaded: the CSV table on stdout and,
// when `json_path` is not empty, the JSON document there ("-": on stdout in place of the
// table). Returns the exit status: 0, or 5 when the JSON file could not be written.
int list_nodes_command(const std::string& json_path);

// The file node of m nearest to p (squared distance; equal distances: the lower index), or -1
// when m has no file node or no distance can be compared (every position not finite).
int nearest_file_node(const model_state& m, const double p[3]);
// The file nodes of m inside the box lo..hi, bounds included, in index order.
std::vector<int> file_nodes_in_box(const model_state& m, const double lo[3], const double hi[3]);
