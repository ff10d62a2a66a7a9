/*
 * Forwards each call to the code that does the work: loading to folders_read, saving through
 * misc_funcs() and the illegal items to the index queries.
 */
#include "data/folder_files_link.h"

#include "core/misc_functions.h"
#include "data/folders_read.h"
#include "data/index_queries.h"

namespace vexa::folder_files_link {

void load_folder_files(GlobalVariable &gv)
{
    folders_read::load_folder_files(gv);
}

void save_edited_folder_files()
{
    misc_funcs().new_func_index_popup_menu_function_save();
}

QStringList illegal_items(const QString &path, const std::optional<QString> &section)
{
    return get_id_list_of_illegal_items(path, section);
}

} // namespace vexa::folder_files_link
