// The chart writer as a plug-in that velmora-report loads only when it is asked for a chart, so
// that the batch command itself needs no Qt: it starts a Gui application on the offscreen
// platform (no display needed) when none exists, and draws the chart into the file's bytes.
#include "chart/plot_plugin.h"
#include "chart/qt/chart_paint.h"

#include <cstdlib>
#include <exception>

#include <QGuiApplication>

extern "C" int velmora_plot_render(const chart_data* data,
                                   const char* format,
                                   int w,
                                   int h,
                                   std::string* bytes,
                                   std::string* error) {
    try {
        if (!QGuiApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "velmora-report";
            static char* argv[] = {name, nullptr};
            // Kept for the rest of the process: charts may be drawn more than once.
            new QGuiApplication(argc, argv);
        }
        QByteArray out;
        if (!render_chart(*data, format, w, h, &out, error))
            return 0;
        bytes->assign(out.constData(), static_cast<size_t>(out.size()));
        return 1;
    } catch (const std::exception& e) {
        *error = e.what();
    } catch (...) {
        *error = "the chart could not be drawn";
    }
    return 0;
}
