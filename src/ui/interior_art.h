#pragma once
// The room scenery behind full-page dialogs and screens (a darkened interior picture), the
// banner header of the hub screens and banner backdrops inside panels.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace ardanel {

// A plain colour rectangle: the dim backdrop a full page lays first.
class ColorRect : public QWidget {
  public:
    explicit ColorRect(const QColor& color, QWidget* parent = nullptr);
    QColor color;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class InteriorArt {
  public:
    static constexpr const char* SCENERY_NAME = "DecorInterieur";
    static constexpr int HEADER_HEIGHT = 126;

    // A darkened picture that follows its parent's size: the whole parent, or for a banner in
    // a panel the panel's inner area. It ignores the pointer.
    class Scenery : public QWidget {
      public:
        explicit Scenery(QWidget* parent = nullptr);
        void set_art(const QImage& art);
        const QImage& art() const { return _art; }
        bool banner = false;
        // Fill the parent's contents rectangle (its inner area) instead of the whole parent.
        bool inner = false;

      protected:
        void paintEvent(QPaintEvent* event) override;
        bool eventFilter(QObject* watched, QEvent* event) override;

      private:
        void _follow();
        QImage _art;
        // The tinted room scaled to the scenery's size, and the tinted picture it came from.
        QImage _shown;
        qint64 _shown_key = 0;
    };

    // Mounts the room scenery of key on page at the end of the current frame, unless the page
    // is gone or about to be freed by then.
    static void schedule(QWidget* page, const QString& key);
    // Mounts it at once: just above the page's dim backdrop when its first child is one, else
    // beneath everything.
    static Scenery* mount(QWidget* page, const QString& key);
    // A banner header of the room: scenery, the navigation icon, the title and the subtitle.
    static QWidget* header(const QString& key, const QString& title, const QString& subtitle);
    // A banner scenery beneath the panel's content, filling its inner area.
    static Scenery* backdrop(QWidget* panel, const QString& key);
};

}  // namespace ardanel
