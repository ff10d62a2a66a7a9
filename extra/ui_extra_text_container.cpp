/*
 * Shows the current item's entry from one chosen document, and reads it again whenever the
 * document or the index switch changes. A show clears the view, stops if the text cannot be seen,
 * then asks extra_document_view for the pieces, passing a context that carries an index when one
 * is usable. When none is, the same show goes on without it and a build may be queued, whose
 * success triggers a second show. The protected constructor also serves a subclass, which its
 * connections reach through the virtual new_func_show.
 */
#include "extra/ui_extra_text_container.h"

#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "core/translation_ui.h"
#include "extra/ui_extra_text_area.h"
#include "extra/ui_extra_type_chooser.h"
#include "extradata/extra_docs_make_index.h"
#include "extradata/extra_document_index.h"
#include "widgets/ui_message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QTimer>

namespace vexa {

namespace {

// Gives one name per type in the order of `types`, because a position in the chooser is later used
// as the position in types_.
QStringList display_names(const QStringList &types, bool move_lists)
{
    QStringList names;
    for (const QString &type : types)
        names << (move_lists ? text_type_2_display_name(type) : text_type_display_name(type));
    return names;
}

} // namespace

Text_container::Text_container(QWidget *parent)
    : Text_container({"extra_text_chooser_index", "extra_text_use_index_1"},
                     extra_text_types(global_variable().gamelist_type), parent)
{
    // The shared constructor makes the second chooser, but this viewer has no sections to offer.
    chooser_2_->hide();
    // The button asks for a scan and the link for the index, whatever the index switch says at
    // that moment.
    connect(text_, &Text_area::source_button_clicked, this, [this](const QString &name) {
        show_source_file(name, false);
    });
    connect(text_, &Text_area::source_link_pressed, this, [this](const QString &name) {
        show_source_file(name, true);
    });
    global_variable().extra_text_widget = text_;
}

// keys_ keeps bare pointers that the collectors read long after construction, so the strings must
// outlive the widget; the literals passed by both callers do.
Text_container::Text_container(const Keys &keys, const QStringList &types, QWidget *parent)
    : QWidget(parent), keys_(keys), types_(types)
{
    const ConfigRecord &config = global_variable().user_configure_data;
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // A type list equal to extra_text_types_2() is what selects the move-list names.
    chooser_ = new_type_chooser(this, display_names(types_, types_ == extra_text_types_2()),
                                config.number(QString::fromLatin1(keys_.chooser_index)));

    use_index_ = new QCheckBox(translation(QStringLiteral("用目录")), this);
    use_index_->setFocusPolicy(Qt::NoFocus);
    // The switch is kept as text; it is read by the configuration's own rule
    // for such switches, so that a hand-edited "False" or "0.0" is off.
    use_index_->setChecked(config.flag(QString::fromLatin1(keys_.use_index)));

    chooser_2_ = new QComboBox(this);
    chooser_2_->setFocusPolicy(Qt::NoFocus);
    chooser_2_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser_2_->setMinimumContentsLength(4);
    text_ = new Text_area(this);

    layout->addWidget(chooser_, 0, 0);
    layout->addWidget(use_index_, 0, 1);
    layout->addWidget(chooser_2_, 1, 0, 1, 2);
    layout->addWidget(text_, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);

    // Another document, or the index switched on or off: the entry on show
    // is read again at once.
    const auto show_current_again = [this] {
        if (const std::optional<QString> &current = global_variable().current_item)
            new_func_show(*current);
    };
    // Connected only after the stored position and switch are set, so restoring them starts no
    // show during construction, when a virtual call would not yet reach a subclass.
    connect(chooser_, &QComboBox::currentIndexChanged, this, show_current_again);
    connect(use_index_, &QCheckBox::toggled, this, show_current_again);

    ConfigCollectors &collectors = misc_funcs().collectors();
    // Saved under the key the constructor reads, so the state comes back with the next widget.
    collectors.add(CollectStep::TextIndexSwitches, this, [this](ConfigRecord &record) {
        record.set(QString::fromLatin1(keys_.use_index), ConfigValue::integer(use_index_->isChecked() ? 1 : 0));
    });
    collectors.add(CollectStep::Choosers, this, [this](ConfigRecord &record) {
        record.set(QString::fromLatin1(keys_.chooser_index), ConfigValue::integer(chooser_->currentIndex()));
    });
}

QString Text_container::new_var_type() const
{
    // With nothing chosen the position is -1, for which value() gives an empty string instead of
    // failing.
    return types_.value(chooser_->currentIndex());
}

QString Text_container::new_var_path() const
{
    return global_variable().user_configure_data.path(new_var_type() + QStringLiteral("_path"));
}

extra_document_view::Context Text_container::new_func_context(bool with_index)
{
    GlobalVariable &gv = global_variable();
    extra_document_view::Context context;
    context.kind = gv.gamelist_type;
    context.data = gv.all_data.get();
    // Leaving here also means that no index build is requested while the index is not wanted.
    if (!with_index)
        return context;
    // The timer's lambda takes a copy of the type, since another document may be chosen before it
    // runs. The zero delay lets the current show finish first, and `this` as its context drops the
    // call if the widget is destroyed.
    const QString type = new_var_type();
    const QString path = new_var_path();
    context.index = extra_document_index::usable_index(gv, type, path);
    // Without an index in step with the file the entry is found by scanning
    // it, this time, and the index is built for the next entries.
    if (!context.index && extra_document_index::claim_build(gv, type, path))
        QTimer::singleShot(0, this, [this, type] { build_index(type); });
    return context;
}

void Text_container::build_index(const QString &type)
{
    const Document_index_build build = extra_docs_make_one_index(type);
    // A failure returns without touching the view, so the text found by scanning stays on show.
    if (!build.failed_type.isEmpty()) {
        message_box::warning(this, translation(QStringLiteral("周边文档")),
                             translation(QStringLiteral("没能为这个文档建目录，仍然逐行查找：")) + QStringLiteral("\n")
                                 + global_variable().user_configure_data.path(type + QStringLiteral("_path"))
                                 + QStringLiteral("\n\n") + build.error);
        return;
    }
    // The entry on show again, now read through the index (a clone without
    // an entry of its own shows its parent's).
    const std::optional<QString> &current = global_variable().current_item;
    // If another document was chosen meanwhile, the view is left as it is.
    if (current && new_var_type() == type)
        new_func_show(*current);
}

void Text_container::new_func_show(const QString &id)
{
    const GlobalVariable &gv = global_variable();
    // An optional without a value is unequal to every id, so this also returns when there is no
    // current item. A late request must stop before the clearing below, or it would wipe the text
    // of the item now on show.
    if (id.isEmpty() || gv.current_item != id)
        return;
    chooser_2_->clear();
    text_->new_func_clear();
    // The clearing comes before this test, so a hidden viewer keeps no text of a former item and
    // costs no file reading.
    if (!text_->isVisible())
        return;
    const QString type = new_var_type();
    const QString path = new_var_path();
    text_->new_func_insert(
        extra_document_view::document(type, path, id, new_func_context(use_index_->isChecked())));
}

void Text_container::show_source_file(const QString &name, bool with_index)
{
    // The source entry replaces the machine's text rather than following it; it comes from the
    // same chosen file, and the next new_func_show brings the machine's entry back.
    text_->new_func_clear();
    text_->new_func_insert(extra_document_view::source_file_entry(new_var_path(), name, new_func_context(with_index)));
}

} // namespace vexa
