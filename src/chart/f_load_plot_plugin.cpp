// load_plot_plugin: finds the chart plug-in beside the running program (a build folder) or in
// the folder it is installed to relative to the program, and loads it. The plug-in brings Qt's
// Gui module with it; when that is missing, dlopen says so and the caller reports it. Folders
// added with add_plot_plugin_folder are tried after those.
#include "chart/chart.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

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

static std::vector<std::string>& added_folders() {
    static std::vector<std::string> folders;
    return folders;
}

void add_plot_plugin_folder(const std::string& dir) {
    added_folders().push_back(dir);
}

plot_render_fn load_plot_plugin(std::string* error) {
    static plot_render_fn loaded = nullptr;
    if (loaded)
        return loaded;
    const std::string dir = program_dir();
    std::vector<std::string> places = {dir + "/libvelmora_plot.so",
                                       dir + "/" VELMORA_PLUGIN_RELDIR "/libvelmora_plot.so"};
    std::string also;
    for (const std::string& folder : added_folders()) {
        places.push_back(folder + "/libvelmora_plot.so");
        also += (also.empty() ? " or in " : ", ") + folder;
    }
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
             (why.empty() ? std::string(" (no chart plug-in found beside ") + dir + also + ")"
                          : " (" + why + ")");
    return nullptr;
}
