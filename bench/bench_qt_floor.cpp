/*
 * Measures the least a Qt window with text costs at start-up, as a base for the program's own
 * figure. The window draws its lines in the first paint, queues the report behind that event, and
 * the report ends the process from inside the event loop.
 */
#include "bench/bench_qt_floor.h"

#include "bench/bench_util.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace vexa::bench;

namespace {

class TextWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        // Lines take the general font and the header font in turn, so both get loaded.
        const QFont fonts[] = {QApplication::font(), QApplication::font("QHeaderView")};
        int y = 0;
        for (int line = 0; line < 30; ++line) {
            painter.setFont(fonts[line % 2]);
            y += painter.fontMetrics().height();
            painter.drawText(4, y, QStringLiteral("%1  街机游戏列表 Street Fighter II (World 910522) 1991 Capcom 街头霸王")
                                       .arg(line + 1));
        }
        // Later paints must not queue a second report.
        if (!painted_) {
            painted_ = true;
            // The paint has reached the window's buffer once the event is done.
            QTimer::singleShot(0, [] {
                print_value("startup_ms", ms_since_process_start());
                print_value("peak_rss_mb", peak_rss_mb());
                // _Exit does not flush stdio, so the figures would be lost in a pipe without this.
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
    }

private:
    bool painted_ = false;
};

} // namespace

int bench_qt_floor_main(int argc, char **argv)
{
    use_offscreen_unless_set();
    QApplication app(argc, argv);
    // The programs' own look when no theme is chosen.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TextWindow window;
    window.resize(1400, 900);
    window.show();
    return app.exec();
}
