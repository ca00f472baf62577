// The participation chart through the real widgets and files: the results panel after the
// example case shows a bar per mode where the painter puts it, a click on a bar chooses that
// mode in the main panel's mode list, ANIMATE paints frames of it in the main graph until STOP;
// velmora-report --plot writes an SVG that an XML parser reads and a PNG of the asked size.
#include "chart/qt/chart_paint.h"
#include "main/app.h"
#include "model/model.h"
#include "qt_fixture.h"
#include "test_support.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

std::string example(const char* name) {
    return source_dir() + "/examples/" + name;
}

class qt_chart : public qt_panels_test {
  protected:
    void click(int panel, int control) {
        QWidget* b = qt_test_widget(panel, control);
        ASSERT_TRUE(b && b->isEnabled() && b->window()->isEnabled())
            << find_ctrl_def(control)->name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The example boom under its example load case, computed, with the results panel open.
    void open_results() {
        qt_test_answer_files({example("lattice_boom.SID_FEM")});
        click(model.main_pnl, MAIN_LOAD);
        qt_test_answer_files({example("lattice_boom_case.json")});
        click(model.main_pnl, MAIN_OPEN_CASE);
        click(model.main_pnl, MAIN_COMPUTE);
        click(model.main_pnl, MAIN_SHOW_RES);
        ASSERT_TRUE(qt_test_window(model.res_pnl)->isVisible());
    }
    const chart_data& chart() {
        return ui_panel_of(model.res_pnl)->find(RES_CHART)->chart;
    }
    // The middle of bar `position` a few pixels above the plot's floor.
    QPoint bar_point(QWidget* w, int position) {
        chart_geometry g = chart_layout(chart(), QRectF(w->rect()));
        return QPointF(g.plot.left() + (position - 0.5) * g.slot, g.plot.bottom() - 2).toPoint();
    }
};

TEST_F(qt_chart, the_results_chart_shows_every_mode_and_a_click_on_a_bar_chooses_it) {
    open_results();
    QWidget* w = qt_test_widget(model.res_pnl, RES_CHART);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(static_cast<int>(chart().bars.size()), model.modes_a);
    EXPECT_TRUE(w->isVisible());
    // Every bar tall enough to hold the point is painted there in the bars' colour.
    const QImage shown = qt_test_grab(model.res_pnl, RES_CHART);
    const double plot_h = chart_layout(chart(), QRectF(w->rect())).plot.height();
    int tall = 0;
    for (int p = 1; p <= model.modes_a; p++) {
        if (chart().bars[p - 1] / 100 * plot_h < 4)
            continue;
        tall++;
        EXPECT_EQ(shown.pixelColor(bar_point(w, p)), QColor(0x4a, 0x7a, 0xb8)) << "bar " << p;
    }
    EXPECT_GE(tall, 2);

    QTest::mouseClick(w, Qt::LeftButton, {}, bar_point(w, 3));
    QApplication::processEvents();
    int current = -1;
    GetCtrlIndex(model.main_pnl, MAIN_MODE_LIST, &current);
    EXPECT_EQ(current, 2) << "bar 3 in mode order is mode 3";

    // In rank order the first bar is the mode of rank 1.
    QTest::mouseClick(qt_test_widget(model.res_pnl, RES_CHART_BY_RANK), Qt::LeftButton, {},
                      QPoint(8, 12));
    QApplication::processEvents();
    const int first = std::stoi(chart().bar_labels[0]);
    QTest::mouseClick(w, Qt::LeftButton, {}, bar_point(w, 1));
    QApplication::processEvents();
    GetCtrlIndex(model.main_pnl, MAIN_MODE_LIST, &current);
    EXPECT_EQ(current, first - 1);
    EXPECT_NE(first, 1) << "the example's largest coefficient is not mode 1's";
}

TEST_F(qt_chart, animate_paints_frames_in_the_main_graph_until_stop) {
    open_results();
    const int main = model.main_pnl, res = model.res_pnl;
    const QImage rest = qt_test_grab(main, MAIN_GRAPH);
    qint64 elapsed = 0;
    const std::vector<QImage> frames = watch_animation(
        rest, res, RES_STOP, [&] { click(res, RES_ANIMATE); }, &elapsed);
    EXPECT_LT(elapsed, 4000) << "STOP did not end the run";
    EXPECT_EQ(model.mode_flag, 0);
    EXPECT_GE(frames.size(), 3u);
    EXPECT_FALSE(qt_test_window(main)->isEnabled()) << "the main panel stays dimmed";
    EXPECT_TRUE(qt_test_grab(main, MAIN_GRAPH) == rest) << "drawn at rest after the stop";
}

int run(const std::string& args) {
    return std::system((std::string(VELMORA_REPORT_EXE) + " " + args + " >/dev/null").c_str());
}

TEST_F(qt_chart, velmora_report_plot_writes_an_svg_and_a_png_of_the_asked_size) {
    const std::string dir = temp_dir();
    const std::string common = "-c '" + example("lattice_boom_case.json") + "' -o '" + dir +
                               "/boom.MPF' '" + example("lattice_boom.SID_FEM") + "'";
    ASSERT_EQ(run("--plot '" + dir + "/boom.svg' " + common), 0);
    QFile svg(QString::fromStdString(dir + "/boom.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int elements = 0;
    QString root;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && elements++ == 0)
            root = xml.name().toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    EXPECT_GT(elements, 20);

    ASSERT_EQ(run("--plot '" + dir + "/boom.PNG' --plot-size 640x360 " + common), 0);
    QImage png(QString::fromStdString(dir + "/boom.PNG"));
    ASSERT_EQ(png.size(), QSize(640, 360));
    QColor first = png.pixelColor(0, 0);
    int other = 0;
    for (int y = 0; y < png.height(); y += 3)
        for (int x = 0; x < png.width(); x += 3)
            other += png.pixelColor(x, y) != first;
    EXPECT_GT(other, 100) << "the picture is more than one colour";

    ASSERT_EQ(run("--plot '" + dir + "/boom.pdf' " + common), 0);
    EXPECT_EQ(read_file(dir + "/boom.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(qt_chart, a_study_writes_a_chart_per_case_at_a_path_that_holds_the_case) {
    const std::string dir = temp_dir();
    const std::string common = "-c '" + example("lattice_boom_study.json") + "' -o '" + dir +
                               "/boom.{case}.MPF' '" + example("lattice_boom.SID_FEM") + "'";
    EXPECT_EQ(run("--plot '" + dir + "/boom.png' " + common + " 2>/dev/null") >> 8, 2)
        << "several charts need {case} in the path";
    ASSERT_EQ(run("--plot '" + dir + "/boom.{case}.png' " + common), 0);
    for (const char* name : {"gravity", "tip_force", "spin"}) {
        QImage png(QString::fromStdString(dir + "/boom." + name + ".png"));
        EXPECT_EQ(png.size(), QSize(1200, 800)) << name;
    }
}

} // namespace

namespace {

// However many bars the thinning of their labels leaves out, the first bar keeps its label: in
// rank order it is the top-ranked mode. Bar labels are drawn as text of their own in the SVG.
TEST(qt_chart_labels, the_first_bar_keeps_its_label_whatever_the_thinning) {
    int thinned = 0;
    for (int n = 8; n <= 160; n++) {
        chart_data d;
        d.x_title = "mode";
        d.y_title = "participation [%]";
        for (int i = 0; i < n; i++) {
            d.bar_labels.push_back(std::to_string(1000 + n - i)); // a rank order: no 1 first
            d.bars.push_back(100.0 * (n - i) / (n * (n + 1) / 2.0));
        }
        QByteArray svg;
        std::string error;
        ASSERT_EQ(render_chart(d, "svg", 420, 320, &svg, &error), 1) << error;
        const QString text = QString::fromUtf8(svg);
        EXPECT_TRUE(text.contains(QStringLiteral(">%1<").arg(1000 + n)))
            << n << " bars: the top-ranked bar has no label";
        if (!text.contains(QStringLiteral(">%1<").arg(1000 + n - 1)))
            thinned++;
    }
    EXPECT_GT(thinned, 50) << "the labels were thinned in most of these charts";
}

} // namespace
