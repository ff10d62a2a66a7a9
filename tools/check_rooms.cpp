// Fails when a source file includes a header of a room above its own (or of
// a sibling), or when a base room includes a Qt Widgets header:
//   check_rooms SOURCE_ROOT QT_WIDGETS_INCLUDE_DIR

#include "tools/room_rules.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: check_rooms SOURCE_ROOT QT_WIDGETS_INCLUDE_DIR\n");
        return 2;
    }
    using namespace vexa::room_rules;
    const QSet<QString> widgets = widget_headers_in(QString::fromLocal8Bit(argv[2]));
    if (widgets.isEmpty()) {
        std::fprintf(stderr, "no Qt Widgets headers in %s\n", argv[2]);
        return 2;
    }
    const QList<Breach> breaches = check_tree(QString::fromLocal8Bit(argv[1]), widgets);
    for (const Breach &breach : breaches)
        std::printf("%s:%d: %s\n", qPrintable(breach.file), breach.line, qPrintable(breach.message));
    std::printf("%lld breaches\n", static_cast<long long>(breaches.size()));
    return breaches.isEmpty() ? 0 : 1;
}
