#pragma once
// The overlay with the two volume sliders.

#include <QWidget>

class QSlider;

namespace ardanel {

class Audio;
class Button;
class StylePanel;
class TextLabel;

// A dimmed layer over the overlay area with a centred panel: the title "Son", the rows
// "Musique" and "Effets sonores" (a title, the value, a slider from 0 to 100 in steps of 5) and
// "Fermer". Built once and hidden between uses; a press on the dim outside the panel hides it.
class SoundDialog : public QWidget {
    Q_OBJECT
  public:
    explicit SoundDialog(Audio& audio, QWidget* parent = nullptr);

    // Shows the dialog with the volumes as they are, writing nothing.
    void open();

    QSlider* music_slider() const { return _music; }
    QSlider* sfx_slider() const { return _sfx; }
    TextLabel* music_value() const { return _music_value; }
    TextLabel* sfx_value() const { return _sfx_value; }
    Button* close_button() const { return _close; }
    StylePanel* panel() const { return _panel; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QSlider* _row(const QString& title, TextLabel*& value);
    void _moved();
    void _show_values();

    Audio& _audio;
    StylePanel* _panel = nullptr;
    QSlider* _music = nullptr;
    QSlider* _sfx = nullptr;
    TextLabel* _music_value = nullptr;
    TextLabel* _sfx_value = nullptr;
    Button* _close = nullptr;
};

}  // namespace ardanel
