#pragma once
// ChapterMap: the picture of one story chapter with a button per stage, set along a path that
// climbs from the bottom left to the top right. The story tab builds a fresh one at each redraw.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <vector>

namespace ardanel {

class Button;
class PlayerData;
class StageData;

class ChapterMap : public QWidget {
    Q_OBJECT
  public:
    // The ten places of a chapter's stages, as fractions of the drawn picture (x from the left,
    // y from the top).
    static constexpr int PLACES = 10;
    static const QPointF PLACE[PLACES];
    static constexpr int WIDE_FROM = 900;
    static constexpr int INSET = 4;

    explicit ChapterMap(PlayerData& player, QWidget* parent = nullptr);

    // The global index of a chapter's first stage and one past its last, both inside the stage
    // list: empty for a chapter the catalogue lacks, or whose next chapter starts before it.
    struct Span {
        int first = 0;
        int end = 0;
        bool empty() const { return end <= first; }
    };
    static Span span(const StageData& stages, int chapter_index);

    // Builds the map of that chapter, marking the stage of global index selected_index.
    void setup(int chapter_index, int selected_index);

    int chapter = 0;
    int first = 0;   // global index of the chapter's first stage
    int chosen = -1;

    // Where the k-th of n stages sits (k from 1): place k for ten stages or fewer; beyond, at
    // the fraction (k - 1) / (n - 1) of the path through the ten places, each leg counting the
    // same.
    static QPointF place(int k, int n);
    // The map picture's path for a decor id, empty for one outside [a-z0-9_]{1,64}.
    static QString picture_path(const QString& decor);

    const QImage& picture() const { return _picture; }
    const std::vector<Button*>& buttons() const { return _buttons; }
    // Where the picture is drawn: fitted and centred, or the whole map without a picture.
    QRectF drawn_rect() const;
    bool wide() const { return width() >= WIDE_FROM; }

  Q_SIGNALS:
    void selected(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _layout();

    PlayerData& _player;
    QImage _picture;
    std::vector<Button*> _buttons;
    std::vector<bool> _boss;
};

}  // namespace ardanel
