// The chart writer as a plug-in that velmora-report loads only when it is asked for a chart, so
// that the batch command itself needs no Qt: it starts a Gui application on the offscreen
// platform (no display needed) when none exists, and draws the chart into the file's bytes.
#include "chart/chart.h"
#include "chart/qt/chart_paint.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <QGuiApplication>

// Qt's notes about the platform (a runtime folder it makes up, fonts it looks for) are not the
// batch command's to report; its critical messages still reach stderr.
static void quiet_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "velmora-report: Qt: %s\n", text.toLocal8Bit().constData());
}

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
            qInstallMessageHandler(quiet_messages);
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
