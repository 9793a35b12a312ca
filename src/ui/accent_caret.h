#pragma once
// The line edit's text caret drawn in the theme's caret colour: Qt draws its own caret by
// inverting the pixels beneath, so the theme makes that one zero-wide and lays this bar over it,
// blinking with the platform's period.

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;

namespace ardanel {

class AccentCaret : public QWidget {
    Q_OBJECT
  public:
    static constexpr int WIDTH = 2;

    // Lays a caret over the edit (once: a second call finds the first).
    static AccentCaret* attach(QLineEdit* edit);
    static AccentCaret* of(const QLineEdit* edit);

    // Whether the bar shows now (focus, not read-only, in the visible half of the blink).
    bool shown() const;
    // Where the bar is drawn, in the edit's coordinates.
    QRect bar() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    explicit AccentCaret(QLineEdit* edit);
    // Shows the bar at once and starts the blink again, as Qt does when the caret moves.
    void _restart();
    void _blink();

    QPointer<QLineEdit> _edit;
    QTimer _timer;
    bool _on = true;
};

}  // namespace ardanel
