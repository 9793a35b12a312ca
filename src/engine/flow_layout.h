#pragma once
// A flow container's layout: items placed left to right, onto a new line when the next one no
// longer fits; its height follows its width.

#include <QLayout>
#include <QList>

namespace ardanel {

class FlowLayout : public QLayout {
    Q_OBJECT
  public:
    explicit FlowLayout(QWidget* parent = nullptr, int h_spacing = 4, int v_spacing = 4);
    ~FlowLayout() override;

    void set_h_spacing(int spacing);
    int h_spacing() const { return _h_spacing; }
    void set_v_spacing(int spacing);
    int v_spacing() const { return _v_spacing; }
    // The number of lines at the last layout.
    int line_count() const { return _lines; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Places the items in rect (or only measures); answers the height used and the lines.
    int _place(const QRect& rect, bool apply, int* lines = nullptr) const;

    QList<QLayoutItem*> _items;
    int _h_spacing;
    int _v_spacing;
    int _lines = 0;
};

}  // namespace ardanel
