#include "shell/ui_themes.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/text_decode.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>

namespace vexa::ui_themes {

namespace {

struct ThemeFile
{
    QStringList names;
    QString file;  // relative to the themes folder
};

const QList<ThemeFile> &theme_files()
{
    static const QList<ThemeFile> files = [] {
        QList<ThemeFile> list = {
            {{QStringLiteral("breeze")}, QStringLiteral("tkBreeze/breeze/breeze.qss")},
            {{QStringLiteral("breeze-dark")}, QStringLiteral("tkBreeze/breeze-dark/breeze-dark.qss")},
            {{QStringLiteral("Breeze")}, QStringLiteral("ttk-Breeze/breeze.qss")},
            {{QStringLiteral("azure")}, QStringLiteral("Azure-ttk-theme/azure.qss")},
            {{QStringLiteral("azure-dark")}, QStringLiteral("Azure-ttk-theme/azure-dark.qss")},
        };
        for (const char *n : {"aquativo", "black", "blue", "clearlooks", "elegance", "itft1", "kroc", "plastik",
                              "radiance", "smog", "winxpblue"})
            list.append({{QLatin1String(n)}, QStringLiteral("ttkthemes/%1/%1.qss").arg(QLatin1String(n))});
        list.append({{QStringLiteral("keramik"), QStringLiteral("keramik_alt")},
                     QStringLiteral("ttkthemes/keramik/keramik.qss")});
        QStringList scid;
        for (const char *n : {"scidsand", "scidblue", "scidmint", "scidgreen", "scidpink", "scidgrey", "scidpurple"})
            scid.append(QLatin1String(n));
        list.append({scid, QStringLiteral("scidthemes/scidthemes.qss")});
        // The "aw" themes live in one folder, a style sheet per theme.
        for (const char *n : {"awdark", "awlight", "awarc", "awblack", "awbreeze", "awbreezedark", "awclearlooks",
                              "awwinxpblue"})
            list.append({{QLatin1String(n)}, QStringLiteral("awthemes/%1.qss").arg(QLatin1String(n))});
        return list;
    }();
    return files;
}

} // namespace

const QStringList &other_theme_names()
{
    static const QStringList names = [] {
        QStringList all;
        for (const ThemeFile &file : theme_files())
            all += file.names;
        return all;
    }();
    return names;
}

QString other_theme_file(const QString &name)
{
    for (const ThemeFile &file : theme_files())
        if (file.names.contains(name))
            return file.file;
    return {};
}

void main(QApplication &app)
{
    GlobalVariable &gv = global_variable();
    gv.internal_themes = QStyleFactory::keys();
    gv.other_themes = other_theme_names();
    ConfigRecord &config = gv.user_configure_data;
    const QString theme = config.text(QStringLiteral("theme"));

    for (const QString &key : gv.internal_themes) {
        if (!theme.isEmpty() && key.compare(theme, Qt::CaseInsensitive) == 0) {
            app.setStyle(QStyleFactory::create(key));
            return;
        }
    }
    if (const QString file = other_theme_file(theme); !file.isEmpty()) {
        const QString path = filepath::themes_folder() + QLatin1Char('/') + file;
        QByteArray sheet;
        if (read_whole_file(path, sheet))
            app.setStyleSheet(QString::fromUtf8(strip_utf8_bom(sheet)));
        // A missing theme file leaves the default look and keeps the name.
        return;
    }
    // The neutral built-in look, the same on every system.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    config.set(QStringLiteral("theme"), ConfigValue::text(QString()));
}

} // namespace vexa::ui_themes
