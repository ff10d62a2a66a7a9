// Holds every interface text of the program against the English language
// file and fails, naming each place, when a text lacks its entry or an entry
// lost its text. Run by ctest: check_translations <source folder>.

#include "tools/interface_text_check.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_translations <source folder>\n");
        return 2;
    }
    const QString language_file = QStringLiteral("vexa_source/ui_translation/English.txt");
    const auto report = vexa::translation_check::check_source_tree(QString::fromLocal8Bit(argv[1]), language_file);
    std::fputs(report.text(language_file).toUtf8().constData(), report.ok() ? stdout : stderr);
    return report.ok() ? 0 : 1;
}
