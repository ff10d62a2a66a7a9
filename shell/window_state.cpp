/*
 * Converts between a window's geometry and its configuration text, and registers the collectors
 * that write the window state when the configuration is gathered. parse_geometry() reads both
 * forms that size_text() and geometry_text() produce, so either can be stored under "size".
 */
#include "shell/window_state.h"

#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "widgets/ui_paned_window.h"

#include <QRegularExpression>
#include <QWidget>

namespace vexa::window_state {

// The whole text must match: "800x600+-8+0" gives the position (-8, 0), while "800x600+10" is
// refused for its single offset.
std::optional<Geometry> parse_geometry(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,5})x(\d{1,5})(?:\+(-?\d{1,5})\+(-?\d{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    Geometry geometry;
    geometry.width = match.captured(1).toInt();
    geometry.height = match.captured(2).toInt();
    if (geometry.width <= 0 || geometry.height <= 0)
        return std::nullopt;
    // Without offsets the position stays unset, and apply_size() then resizes the window but does
    // not move it.
    if (match.hasCaptured(3))
        geometry.position = QPoint(match.captured(3).toInt(), match.captured(4).toInt());
    return geometry;
}

void apply_size(QWidget *window, const QString &text)
{
    const std::optional<Geometry> geometry = parse_geometry(text);
    if (!geometry)
        return;
    window->resize(geometry->width, geometry->height);
    if (geometry->position)
        window->move(*geometry->position);
}

QString size_text(const QWidget *window)
{
    return QStringLiteral("%1x%2").arg(window->width()).arg(window->height());
}

QString geometry_text(const QWidget *window)
{
    const QPoint at = window->pos();
    return size_text(window) + QStringLiteral("+%1+%2").arg(at.x()).arg(at.y());
}

void register_collectors(QWidget *window, Paned_Window *panes)
{
    ConfigCollectors &collectors = misc_funcs().collectors();
    // A maximised window is stored as maximised, on every system, and keeps
    // the size it had before: stored as its size, the screen's size would
    // come back as a window that only looks maximised.
    const auto store_maximised = [window](ConfigRecord &record) {
        // Written in both cases, so an earlier true does not outlive the window's return to normal
        // size.
        const bool zoomed = window->isMaximized();
        record.set(QStringLiteral("zoomed"), ConfigValue::boolean(zoomed));
        return zoomed;
    };
    // Captures the window and panes as bare pointers; each is also passed to add() beside its
    // collector.
    collectors.add(CollectStep::WindowSize, window, [window, store_maximised](ConfigRecord &record) {
        if (!store_maximised(record))
            record.set(QStringLiteral("size"), ConfigValue::text(size_text(window)));
    });
    collectors.add(CollectStep::WindowGeometry, window, [window, store_maximised](ConfigRecord &record) {
        if (!store_maximised(record))
            record.set(QStringLiteral("size"), ConfigValue::text(geometry_text(window)));
    });
    collectors.add(CollectStep::Dividers, panes, [panes](ConfigRecord &record) {
        const char *keys[] = {"pos1", "pos2"};
        for (int i = 0; i < 2; ++i)
            if (const std::optional<int> at = panes->sash_position(i))
                record.set(QString::fromLatin1(keys[i]), ConfigValue::integer(qMax(0, *at)));
    });
}

} // namespace vexa::window_state
