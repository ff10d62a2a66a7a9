#include "shell/folder_files_link.h"

namespace vexa::folder_files_link {

// The folder-file reader and writer are not part of this build yet: the
// program runs with no folder files, and saving has nothing to write.

void load_folder_files(GlobalVariable &gv)
{
    gv.external_index.clear();
    gv.external_index_by_source.clear();
    gv.external_index_sl_by_xml.clear();
    gv.external_index_files_editable.clear();
    gv.external_index_files_be_edited.clear();
}

void save_edited_folder_files()
{
    global_variable().external_index_files_be_edited.clear();
}

QStringList illegal_items(const QString &, const std::optional<QString> &)
{
    return {};
}

} // namespace vexa::folder_files_link
