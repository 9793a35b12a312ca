#pragma once
// The chat's message list as one widget: each message is a block with its first row, its text
// and, under another player's message, the buttons "Profil", "Signaler" and "Masquer". The
// widget lays the blocks out itself (the text of a block once per width), paints only the
// blocks in view, and finds the button under a press. Texts are always plain: nothing a player
// writes is read as markup.

#include <QList>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/style_box.h"

namespace ardanel {

class Button;

// The buttons under a message, left to right.
enum class ChatAction { Profile, Report, Hide };

// One message as the list shows it.
struct ChatLine {
    int64_t id = 0;
    // The player's own message (the accent look).
    bool own = false;
    // The three buttons under it.
    bool actions = false;
    // The first row and its colours, weights and sizes.
    QString head;
    QList<QTextLayout::FormatRange> head_formats;
    QString text;
};

class ChatMessageList : public QWidget {
    Q_OBJECT
  public:
    static constexpr int SPACING = 4;      // between the parts of a block
    static constexpr int GAP = 10;         // between two blocks
    static constexpr int BUTTON_GAP = 8;   // between two buttons
    static constexpr int HEAD_SIZE = 16;   // pixel size of the first row
    static constexpr int SMALL_SIZE = 13;  // the first row's smaller parts
    static constexpr int TEXT_SIZE = 18;   // the message text

    using Press = std::function<void(const ChatLine& line, ChatAction action)>;

    ChatMessageList(std::vector<ChatLine> lines, Press press, QWidget* parent = nullptr);
    ~ChatMessageList() override;

    const std::vector<ChatLine>& lines() const { return _lines; }
    // Where a message's block, or one of its buttons, lies in the widget at its current width;
    // empty when there is none.
    QRect block_rect(int64_t id) const;
    QRect action_rect(int64_t id, ChatAction action) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The blocks' tops and the whole height at one width.
    struct Column {
        std::vector<int> tops;
        std::vector<int> heights;
        int height = 0;
    };
    // What a block keeps between paints: its laid-out text at one inner width, its first row.
    struct Cache {
        std::unique_ptr<QTextLayout> text;
        int text_width = -1;
        int text_height = 0;
        std::unique_ptr<QTextLayout> head;
    };
    struct Hit {
        int index = -1;
        ChatAction action = ChatAction::Profile;
    };

    const Column& _column(int width) const;
    const StyleBox& _style(const ChatLine& line) const;
    int _inner_width(const ChatLine& line, int width) const;
    // The message text laid out at that width (kept for the next call at the same width).
    const QTextLayout& _text(int index, int inner_width) const;
    const QTextLayout& _head(int index) const;
    QRect _action_rect(int index, ChatAction action, const QRect& block) const;
    int _index(int64_t id) const;
    Hit _hit(const QPoint& at) const;
    const QPixmap& _button_face(ChatAction action) const;

    std::vector<ChatLine> _lines;
    Press _press;
    StylePtr _own_style;
    StylePtr _other_style;
    QFont _head_font;
    QFont _text_font;
    int _head_height = 0;
    // Hidden buttons of the kit: their sizes, and their faces painted once.
    std::array<Button*, 3> _buttons{};
    mutable std::array<QPixmap, 3> _faces;
    mutable std::vector<Cache> _cache;
    mutable std::map<int, Column> _columns;
    Hit _pressed;
};

}  // namespace ardanel
