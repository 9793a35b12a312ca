#pragma once
// The overlay where the player sets the three visual switches.

#include <QCheckBox>
#include <QWidget>
#include <array>

namespace ardanel {

class Button;
class StylePanel;
class Visuals;

// A dimmed layer over the overlay area with a centred panel: title, note, one switch per key,
// "Tout réduire" and "Fermer". It frees itself once hidden.
class VisualDialog : public QWidget {
    Q_OBJECT
  public:
    static constexpr std::array<const char*, 3> KEYS = {"particles", "flashes", "motion"};

    explicit VisualDialog(Visuals& visuals, QWidget* parent = nullptr);

    // Shows the dialog with the switches as they are, writing nothing.
    void open();

    QCheckBox* switch_for(const char* key) const;
    Button* reduce_button() const { return _reduce; }
    Button* close_button() const { return _close; }
    StylePanel* panel() const { return _panel; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void _show_switches();

    Visuals& _visuals;
    StylePanel* _panel = nullptr;
    std::array<QCheckBox*, 3> _switches{};
    Button* _reduce = nullptr;
    Button* _close = nullptr;
    bool _opened = false;
};

}  // namespace ardanel
