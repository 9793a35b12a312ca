#pragma once
// A box showing a picture fitted inside it (or covering it), centred, smoothly filtered; it lets
// presses through.

#include <QImage>
#include <QWidget>

namespace ardanel {

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    void set_picture(const QImage& picture);
    const QImage& picture() const { return _picture; }
    // Covering pictures keep their proportions, fill the whole box and are clipped to it.
    void set_cover(bool cover);
    bool cover() const { return _cover; }

    QSize sizeHint() const override { return minimumSize(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage _picture;
    bool _cover = false;
};

}  // namespace ardanel
