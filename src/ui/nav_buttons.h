#pragma once
// The navigation bar's buttons: one tab per hub screen, and the "Menu" button at its end.

#include <QImage>
#include "ui/button.h"

namespace ardanel {

// The count a badge shows: the count itself up to 9; above that 9, and "+" behind it when
// `plus`. Empty for counts of 0 or below.
QString badge_text(qint64 badge, bool plus);

// One tab of the bar: icon, caption and badge drawn in code; the main screen sets its
// background looks.
class NavItem : public Button {
    Q_OBJECT
  public:
    NavItem(const QString& caption, const QString& icon_id, QWidget* parent = nullptr);

    QString caption;
    QString icon_id;
    bool active = false;
    qint64 badge = 0;

    // The caption's pixel size for the item's width: 15, one smaller while too wide, never
    // below 11.
    int caption_size() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage _icon;
};

// The "Menu" button: the medallion picture when there is one, its icon, "Menu" and the badge.
class NavMenuButton : public Button {
    Q_OBJECT
  public:
    explicit NavMenuButton(QWidget* parent = nullptr);

    qint64 badge = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage _icon, _medallion, _badge;
};

}  // namespace ardanel
