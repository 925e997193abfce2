// bench_preview ROWS: the window's preview over a source grid of ROWS rows
// by 10 columns, on Qt's offscreen platform. Prints how long the preview
// takes to take the grid and paint its first screen after the rows were
// read, and how long a repaint takes while scrolling through them; the
// baseline is one pass over every cell of the grid, the least any preview
// that copies the grid would cost.
#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "frontends/window/SourceGridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    constexpr int columns = 10;

    brugwerk::TSourceGrid grid;
    grid.SetSize(columns + 1, rows + 1);
    for (int c = 1; c <= columns; ++c) grid.SetCell(c, 0, brugwerk::ColumnLetters()[static_cast<std::size_t>(c - 1)]);
    for (int r = 1; r <= rows; ++r) {
        grid.SetCell(0, r, std::to_string(r));
        for (int c = 1; c <= columns; ++c) grid.SetCell(c, r, "R" + std::to_string(r) + "K" + std::to_string(c));
    }

    QElapsedTimer timer;
    timer.start();
    std::size_t characters = 0;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) characters += grid.Cell(c, r).size();
    }
    const double pass = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    QTableView view;
    brugwerk::window::TSourceGridModel model(grid);
    model.Detach();
    view.setModel(&model);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(800, 300);
    view.show();
    QApplication::processEvents();

    timer.restart();
    model.Reload();
    model.SetEditable(true);
    view.repaint();
    QApplication::processEvents();
    const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    constexpr int steps = 200;
    QScrollBar* bar = view.verticalScrollBar();
    timer.restart();
    for (int i = 0; i < steps; ++i) {
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * i / steps));
        view.viewport()->repaint();
    }
    const double scroll = static_cast<double>(timer.nsecsElapsed()) / 1e6 / steps;

    std::printf("preview of %d rows x %d columns (%zu characters):\n", rows, columns, characters);
    std::printf("  one pass over every cell (baseline): %.1f ms\n", pass);
    std::printf("  preview takes the grid and paints:   %.1f ms (%.2fx the baseline)\n", first, first / pass);
    std::printf("  one repaint while scrolling:         %.2f ms\n", scroll);
    return model.rowCount() == rows ? 0 : 1;
}
