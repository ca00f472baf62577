// load_plot_plugin: finds the chart plug-in beside the running program (a build folder) or in
// the folder it is installed to relative to the program, and loads it. The plug-in brings Qt's
// Gui module with it; when that is missing, dlopen says so and the caller reports it.
#include "chart/chart.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

#ifndef VELMORA_PLUGIN_RELDIR
#define VELMORA_PLUGIN_RELDIR "../lib/velmora/plugins"
#endif

static std::string program_dir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

plot_render_fn load_plot_plugin(std::string* error) {
    static plot_render_fn loaded = nullptr;
    if (loaded)
        return loaded;
    const std::string dir = program_dir();
    const std::string places[] = {dir + "/libvelmora_plot.so",
                                  dir + "/" VELMORA_PLUGIN_RELDIR "/libvelmora_plot.so"};
    std::string why;
    for (const std::string& place : places) {
        if (access(place.c_str(), F_OK) != 0)
            continue;
        void* lib = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            why = e ? e : "cannot be loaded";
            continue;
        }
        loaded = reinterpret_cast<plot_render_fn>(dlsym(lib, "velmora_plot_render"));
        if (loaded)
            return loaded;
        why = place + " has no chart writer";
    }
    *error = "charts need Qt's Gui module, which cannot be loaded here" +
             (why.empty() ? std::string(" (no chart plug-in found beside ") + dir + ")"
                          : " (" + why + ")");
    return nullptr;
}
