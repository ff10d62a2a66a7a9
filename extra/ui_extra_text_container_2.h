#pragma once

#include "extra/ui_extra_text_container.h"
#include "extradata/extra_command.h"

#include <optional>

namespace vexa {

// The move-list viewer of the extra panel (tab "文档2"): command.dat or
// command_english.dat, with a second chooser that shows the whole list
// ("全部") or one of its sections.
class Text_container_2 : public Text_container
{
    Q_OBJECT
public:
    explicit Text_container_2(QWidget *parent = nullptr);

    void new_func_show(const QString &id) override;

    // Shows every section (position 0, "全部") or the section at that
    // position of the section chooser.
    void new_func_choose_section(int position);

    const std::optional<extra_command::Move_list> &new_var_move_list() const { return move_list_; }

private:
    void insert_sections(int position);

    std::optional<extra_command::Move_list> move_list_;
};

} // namespace vexa
