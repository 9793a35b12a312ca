#pragma once
// A label widget over OutlinedText: plain text in the widget's font, an optional outline,
// wrapping between words with a height that follows the width.

#include <QWidget>
#include <optional>

#include "outlined_text.h"

namespace ardanel {

class TextLabel : public QWidget {
    Q_OBJECT
  public:
    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

    void set_text(const QString& text);
    QString text() const { return _text.text(); }
    // A colour of its own; without one the label takes its palette's text colour.
    void set_color(const QColor& color);
    void clear_color();
    QColor color() const;
    void set_outline(const QColor& color, int size);
    int outline_size() const { return _text.outline_size(); }
    QColor outline_color() const { return _text.outline_color(); }
    void set_wrap(bool wrap);
    bool wrap() const { return _text.wrap(); }
    void set_alignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return _text.alignment(); }

    const OutlinedText& outlined() const { return _text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return _text.wrap(); }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void _sync_style();
    void _changed();

    OutlinedText _text;
    std::optional<QColor> _own_color;
};

}  // namespace ardanel
