#pragma once

#include "extradata/extra_document_view.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace vexa {

class Text_area;

// The document viewer of the extra panel (tab "文档"): a chooser of the
// documents, the "用目录" switch (read through the prepared index), and
// the text. For mameinfo.dat and messinfo.dat it also offers the entry of
// the machine's source file, as a button (scan) or a link (index).
class Text_container : public QWidget
{
    Q_OBJECT
public:
    explicit Text_container(QWidget *parent = nullptr);

    // Refreshes for `id` when it is still the current entry and the text
    // can be seen.
    virtual void new_func_show(const QString &id);

    QComboBox *new_ui_chooser() const { return chooser_; }
    QComboBox *new_ui_chooser_2() const { return chooser_2_; }
    QCheckBox *new_ui_use_index() const { return use_index_; }
    Text_area *new_ui_text() const { return text_; }

    // The chosen document type and its file.
    QString new_var_type() const;
    QString new_var_path() const;

protected:
    struct Keys
    {
        const char *chooser_index;
        const char *use_index;
    };
    Text_container(const Keys &keys, const QStringList &types, QWidget *parent);

    // The view context of the chosen type: the data set and, with "用目录"
    // on, its index when one is in step with the file; without one, the
    // file is scanned and the index is built in the background.
    extra_document_view::Context new_func_context(bool with_index);

private:
    void show_source_file(const QString &name, bool with_index);
    // Builds the index of `type` on the job runner, then shows the entry
    // again through it; tells the user when it cannot be built.
    void build_index(const QString &type);

    Keys keys_;
    QStringList types_;
    QComboBox *chooser_ = nullptr;
    QComboBox *chooser_2_ = nullptr;
    QCheckBox *use_index_ = nullptr;
    Text_area *text_ = nullptr;
};

} // namespace vexa
