// write_chart_file: a chart drawn by the plug-in into the bytes of an SVG, PNG or PDF file
// (chosen by the path's extension), then written as the report is: a complete new file
// replaces the old one, and a failed write leaves it as it was.
#include "chart/chart.h"
#include "results/results.h"

#include <cctype>

std::string chart_format(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "svg" || ext == "png" || ext == "pdf" ? ext : "";
}

int write_chart_file(
    const std::string& path, const chart_data& data, int w, int h, std::string* error) {
    const std::string format = chart_format(path);
    if (format.empty()) {
        *error = "a chart file must end in .svg, .png or .pdf";
        return 0;
    }
    plot_render_fn render = load_plot_plugin(error);
    if (!render)
        return 0;
    std::string bytes;
    if (!render(&data, format.c_str(), w, h, &bytes, error))
        return 0;
    return write_report_file(path, {bytes}, error);
}
