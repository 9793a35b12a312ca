#pragma once
// The summoning screen's preview of a banner's featured hero: its rig figure when the rig
// catalogue knows it, else its painted figure with painted motion, else its plain picture.

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "ui/painted_motion.h"

namespace ardanel {

class PreviewFigure : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { None, Picture, Rig, Painted };

    explicit PreviewFigure(int side, QWidget* parent = nullptr);
    // Shows the hero (an empty id shows nothing); the previous figure is dropped.
    void set_hero(const QString& id);
    const QString& hero() const { return _hero; }
    Kind kind() const { return _kind; }
    double clock() const { return _clock; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _frame(double dt);

    int _side;
    QString _hero;
    Kind _kind = Kind::None;
    QImage _picture;
    std::unique_ptr<PaintedMaterial> _motion;
    QWidget* _rig = nullptr;
    double _clock = 0.0;
};

}  // namespace ardanel
