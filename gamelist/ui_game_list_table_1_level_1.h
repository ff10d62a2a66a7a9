#pragma once

#include "gamelist/ui_game_list_table_1_level_0.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>

#include <array>

namespace vexa {

// Adds the colours, the five status images and their size, and the
// appearance setters.
class GameList_1 : public GameList_0
{
public:
    enum Status_Image { Black, Green, Yellow, Red, Not_Have, Status_Image_Count };

    explicit GameList_1(QWidget *parent = nullptr);

    QColor new_var_foreground;
    QColor new_var_background;
    QColor new_var_selectforeground;
    QColor new_var_selectbackground;
    int new_var_icon_width = 16;
    int new_var_space_before_cell = 5;
    int new_var_space_before_icon = 5;

    void new_func_set_colour_and_font(const std::optional<QColor> &foreground, const std::optional<QColor> &background,
                                      const std::optional<QColor> &selectforeground,
                                      const std::optional<QColor> &selectbackground, const std::optional<QFont> &font,
                                      const std::optional<QFont> &font_for_header) override;
    void new_func_set_row_height(int height) override;
    void new_func_set_row_height_for_header(int height) override;
    void new_func_set_icon_width(int width) override;

    // The five status images as read from the program's images folder
    // (stand-ins for missing files), read once for each folder: the three
    // tables share one reading, and start-up reads them while the data
    // cache loads. GUI thread only.
    static const std::array<QImage, Status_Image_Count> &status_originals();

    // The status image at the current icon width.
    const QPixmap &status_image(Status_Image which) const { return scaled_images_[which]; }

    // Redraws the rows in view (the full refresh comes with the list layer).
    virtual void new_func_refresh_table();

protected:
    void new_func_initial_colour();
    void new_func_initial_image_for_icon();
    void new_func_icon_resize();

    // Text placement cached per font: the baseline offset from a row's
    // vertical middle.
    int text_baseline_offset(bool header) const { return header ? header_baseline_ : row_baseline_; }
    void update_font_metrics();

private:
    std::array<QImage, Status_Image_Count> original_images_;
    std::array<QPixmap, Status_Image_Count> scaled_images_;
    // Scaled images by side, so switching sizes back and forth is free.
    QHash<int, std::array<QPixmap, Status_Image_Count>> scaled_cache_;
    int row_baseline_ = 0;
    int header_baseline_ = 0;
};

} // namespace vexa
