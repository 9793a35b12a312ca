#pragma once
// A small form described by plain data (title, help, links, fields, send caption): handed to
// the hosting page's ArdanelForms in the web build, drawn with the kit everywhere else.

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "core/record.h"
#include "net/page_host.h"

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace ardanel {

class Button;
class TextLabel;

class NativeForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DEFAULT_MAX = 1000;
    static constexpr const char* PAGE_SCRIPT = "scripts/net/native_forms.js";
    static constexpr const char* PAGE_OBJECT = "ArdanelForms";

    explicit NativeForm(QWidget* parent = nullptr, PageHost& host = page_host());
    ~NativeForm() override;

    // Shows the form of a config; called again while shown, replaces its content.
    void open(const Record& config);
    void status(const QString& message, bool busy = false);
    // Empties every drawn input and hides the form.
    void close();

    // What tests read of the drawn form.
    QWidget* input(const QString& key) const;
    Button* send_button() const { return _send; }
    Button* close_button() const { return _close; }
    TextLabel* status_line() const { return _status; }
    bool drawn() const { return !_page; }

  Q_SIGNALS:
    void submitted(const ardanel::Record& values);
    void canceled();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void _draw(const Record& config);
    void _on_page(const PageArgs& args);
    void _send_values();

    PageHost& _host;
    bool _page = false;
    std::shared_ptr<PageCallback> _callback;
    QVBoxLayout* _rows = nullptr;
    std::map<QString, QWidget*> _inputs;
    TextLabel* _status = nullptr;
    Button* _send = nullptr;
    Button* _close = nullptr;
};

}  // namespace ardanel
