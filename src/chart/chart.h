// Chart files without a screen: the chart plug-in (a shared library with Qt, loaded at run time
// so that the batch command itself needs no Qt), its one entry point, the loader that finds it,
// and the writer of a chart file.
#pragma once

#include "ui/chart_data.h"

#include <string>

// Draws `data` as a "svg", "png" or "pdf" file's bytes of w x h pixels. 1, or 0 with *error.
extern "C" int velmora_plot_render(const chart_data* data,
                                   const char* format,
                                   int w,
                                   int h,
                                   std::string* bytes,
                                   std::string* error);
using plot_render_fn = decltype(&velmora_plot_render);

// The plug-in's entry point: the library beside the running program, else in its installed
// folder; nullptr with *error saying why when it (or the Qt it needs) cannot be loaded.
plot_render_fn load_plot_plugin(std::string* error);
// Further folders the loader looks in after the program's own (for a library loaded into a
// program that is not ours, such as the Python module in the interpreter), in that order.
void add_plot_plugin_folder(const std::string& dir);

// The file format that `path` asks for by its extension (any case): "svg", "png", "pdf", or ""
// for none of them.
std::string chart_format(const std::string& path);
// Writes `data` as the chart file `path` (its format by extension), w x h pixels, through the
// report's file replacement. Returns 1, or 0 with *error saying why (no plug-in or no Qt, an
// unknown extension, a failed write).
int write_chart_file(
    const std::string& path, const chart_data& data, int w, int h, std::string* error);
