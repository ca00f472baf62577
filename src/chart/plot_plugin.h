// The interface between the batch command and the chart plug-in (a shared library with Qt,
// loaded at run time): the plug-in's one entry point, and the loader that finds it.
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
