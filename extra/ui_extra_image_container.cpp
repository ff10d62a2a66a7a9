/*
 * Finds and shows the picture of one kind for the current entry, with its settings stored under
 * keys given by the constructor's caller. The chooser and the zip box take their start values from
 * the configuration, and a change of either repeats the lookup. new_func_show fills a request from
 * these controls and the global state, asks source_ for the picture and gives the result to the
 * drawing area. Two collectors write the control values back to a record.
 */
#include "extra/ui_extra_image_container.h"

#include "core/global_static.h"
#include "core/global_static_key_word_translation.h"
#include "core/global_variable.h"
#include "core/misc_functions.h"
#include "extra/ui_extra_image_area.h"
#include "extra/ui_extra_type_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

namespace vexa {

namespace {

ConfigRecord &config()
{
    return global_variable().user_configure_data;
}

} // namespace

Image_container::Image_container(QWidget *parent)
    : Image_container({"extra_image_chooser_index", "extra_image_usezip", "extra_image_keep_aspect_ratio"}, parent)
{
}

// keys_ copies three pointers, not the text behind them, so a derived class must pass strings that
// outlive the viewer, as literals do.
Image_container::Image_container(const Keys &keys, QWidget *parent) : QWidget(parent), keys_(keys)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The names are added in the order of image_types(), because new_func_show uses the chooser's
    // row as an index into that same list.
    QStringList names;
    for (const QString &type : image_types())
        names << image_type_display_name(type);
    chooser_ = new_type_chooser(this, names, config().number(QString::fromLatin1(keys_.chooser_index)));

    zip_ = new QCheckBox(QStringLiteral("zip"), this);
    zip_->setFocusPolicy(Qt::NoFocus);
    zip_->setChecked(config().number(QString::fromLatin1(keys_.usezip)) != 0);

    area_ = new Image_area(this);

    layout->addWidget(chooser_, 0, 0);
    layout->addWidget(zip_, 0, 1);
    layout->addWidget(area_, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    // Another picture type, or the archive switched on or off: the entry on
    // show is looked up again at once.
    const auto show_current_again = [this] {
        if (const std::optional<QString> &current = global_variable().current_item)
            new_func_show(*current);
    };
    // Connected after the start values are set, so building the viewer starts no lookup.
    connect(chooser_, &QComboBox::currentIndexChanged, this, show_current_again);
    connect(zip_, &QCheckBox::toggled, this, show_current_again);

    ConfigCollectors &collectors = misc_funcs().collectors();
    collectors.add(CollectStep::ImageZipSwitches, this, [this](ConfigRecord &record) {
        record.set(QString::fromLatin1(keys_.usezip), ConfigValue::integer(zip_->isChecked() ? 1 : 0));
    });
    // The row number is saved, not the type's name, so a changed order in image_types() would make
    // a stored value point to another type.
    collectors.add(CollectStep::Choosers, this, [this](ConfigRecord &record) {
        record.set(QString::fromLatin1(keys_.chooser_index), ConfigValue::integer(chooser_->currentIndex()));
    });
}

void Image_container::new_func_show(const QString &id)
{
    const GlobalVariable &gv = global_variable();
    // After a delayed refresh the current entry may no longer be the one asked for, so an outdated
    // id is dropped. In each of these cases the area keeps what it showed before.
    if (id.isEmpty() || gv.current_item != id || !area_->isVisible() || !gv.all_data)
        return;
    // value() returns an empty string for an index out of range, such as the -1 of a combo box
    // with no row chosen.
    const QString type = image_types().value(chooser_->currentIndex());
    if (type.isEmpty())
        return;
    const ConfigRecord &record = gv.user_configure_data;
    Image_source::Request request;
    request.id = id;
    request.kind = gv.gamelist_type;
    request.use_zip = zip_->isChecked();
    request.search_file_first = record.number(QStringLiteral("extra_image_search_file_first")) == 1;
    // The setting can name several folders: "a;b" gives two entries. An empty setting still gives
    // one empty entry, since split keeps empty parts.
    request.folders = record.path(type + QStringLiteral("_path")).split(QLatin1Char(';'));
    request.zip_path = record.path(type + QStringLiteral(".zip_path"));
    // This points into the shared data and copies nothing, so the table must stay in place while
    // find runs.
    request.clone_to_parent = &gv.dict_data().clone_to_parent;
    const QImage picture = source_.find(request);
    if (picture.isNull()) {
        area_->new_func_show_no_image();
        return;
    }
    // The 4:3 shape needs both this viewer's setting at 1 and the id in the set; otherwise no
    // shape is forced.
    std::optional<Forced_shape> shape;
    if (record.number(QString::fromLatin1(keys_.keep_aspect_ratio)) == 1
        && gv.set_extra_image_keep_aspect_ratio.contains(id))
        shape = Forced_shape{4, 3};
    area_->new_func_show_image(picture, shape);
}

} // namespace vexa
