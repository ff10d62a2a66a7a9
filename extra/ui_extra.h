#pragma once

#include <QTabWidget>
#include <QTimer>

namespace vexa {

class Image_container;
class Image_container_2;
class Paned_Window;
class Text_container;
class Text_container_2;

// The extra panel, right of the game list: tab "图片" with two picture
// viewers one above the other, tab "文档" with the document viewer and tab
// "文档2" with the move lists. It follows <<CurrentGame>> and its own tab
// changes: after a short delay (so that holding an arrow key in the list
// decodes no picture per row) it refreshes only what can be seen. Building
// it opens no file and decodes no picture.
class Extra : public QTabWidget
{
    Q_OBJECT
public:
    explicit Extra(QWidget *parent = nullptr);

    // Refreshes the visible viewers for `id` at once.
    void new_func_refresh(const QString &id);

    Image_container *new_ui_image_1() const { return image_1_; }
    Image_container_2 *new_ui_image_2() const { return image_2_; }
    Text_container *new_ui_text_1() const { return text_1_; }
    Text_container_2 *new_ui_text_2() const { return text_2_; }
    Paned_Window *new_ui_image_panes() const { return panes_; }

private:
    // The current entry changed or another tab was chosen.
    void follow_current_entry();

    Paned_Window *panes_ = nullptr;
    Image_container *image_1_ = nullptr;
    Image_container_2 *image_2_ = nullptr;
    Text_container *text_1_ = nullptr;
    Text_container_2 *text_2_ = nullptr;
    QTimer delay_;
    QString pending_id_;
};

} // namespace vexa
