// Benchmark (not a test): the Qt graph painting one frame of a 100,000-node model (three plots
// as the structure view draws them; plain, shaded by depth, coloured, named), and filling the
// node list with 100,000 rows. Prints the
// milliseconds per frame and per fill; runs on the offscreen platform unless told otherwise.
#include "main/app.h"
#include "model/model.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

static double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!qt_backend_install(argc, argv) || !init_panels())
        return 1;
    qt_test_never_block(true);
    const int n = 100000;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(-20, 550), uy(-20, 465);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; i++) {
        x[i] = ux(rng);
        y[i] = uy(rng);
    }
    int p = model.main_pnl;
    QWidget* graph = qt_test_widget(p, MAIN_GRAPH);
    QImage frame(graph->size(), QImage::Format_RGB32);
    const int frames = 50;
    // The node plot as the view shades it: plain, with each node's depth, with depth and a
    // colour a node (an animation's deflection), and with names; rounds of each in turn, the
    // median of the rounds printed (the machine may be busy with other work).
    std::vector<double> depth(n);
    std::vector<int> colors(n);
    std::vector<std::string> names(n);
    for (int i = 0; i < n; i++) {
        depth[i] = (x[i] + 20) / 570.0;
        colors[i] = scale_color(y[i] / 445.0);
        names[i] = std::to_string(i + 1);
    }
    const char* const kinds[4] = {"plain", "depth", "depth and colours", "names"};
    std::vector<double> ms[4];
    for (int round = 0; round < 5; round++)
        for (int kind = 0; kind < 4; kind++) {
            auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < frames / 5; f++) {
                DeleteGraphPlot(p, MAIN_GRAPH, -1, 1);
                const int nodes = PlotXY(p, MAIN_GRAPH, x.data(), y.data(), n, VAL_DOUBLE,
                                         VAL_DOUBLE, VAL_SCATTER, VAL_SOLID_SQUARE, VAL_SOLID, 1,
                                         0x000000);
                if (kind == 1 || kind == 2)
                    SetPlotPointDepth(p, MAIN_GRAPH, nodes, depth.data(), n);
                if (kind == 2)
                    SetPlotPointColors(p, MAIN_GRAPH, nodes, colors.data(), n);
                if (kind == 3)
                    SetPlotPointNames(p, MAIN_GRAPH, nodes, names.data(), n);
                PlotXY(p, MAIN_GRAPH, &x[5], &y[5], 1, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER,
                       VAL_SOLID_SQUARE, VAL_SOLID, 1, 0xFF0000);
                PlotXY(p, MAIN_GRAPH, &x[n - 1], &y[n - 1], 1, VAL_DOUBLE, VAL_DOUBLE, VAL_SCATTER,
                       VAL_EMPTY_SQUARE, VAL_SOLID, 1, 0xFFFFFF);
                QPainter painter(&frame);
                graph->render(&painter);
            }
            ms[kind].push_back(ms_since(t0) / (frames / 5));
        }
    for (int kind = 0; kind < 4; kind++) {
        std::sort(ms[kind].begin(), ms[kind].end());
        std::printf("graph: %d nodes, %.2f ms per frame, %s (plots stored and painted; median of "
                    "5 rounds, %.2f times plain)\n",
                    n, ms[kind][2], kinds[kind], ms[kind][2] / ms[0][2]);
    }

    SetCtrlAttribute(p, MAIN_NODE_LIST, ATTR_DIMMED, 0);
    char row[200];
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; i++) {
        std::snprintf(row, sizeof row,
                      "Node %d:\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", i + 1, x[i],
                      y[i], 0.0);
        InsertListItem(p, MAIN_NODE_LIST, -1, row, i);
    }
    double insert_ms = ms_since(t0);
    t0 = std::chrono::steady_clock::now();
    qt_test_sync_lists();
    QApplication::processEvents();
    QWidget* list = qt_test_widget(p, MAIN_NODE_LIST);
    QImage shot(list->size(), QImage::Format_RGB32);
    QPainter painter(&shot);
    list->render(&painter);
    std::printf("node list: %d rows inserted in %.1f ms, shown and painted in %.1f ms\n", n,
                insert_ms, ms_since(t0));
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; i++) {
        SetCtrlIndex(p, MAIN_NODE_LIST, (i * 997) % n);
        list->render(&painter);
    }
    std::printf("node list: %.2f ms per current-row change and repaint\n", ms_since(t0) / 100);
    return 0;
}
