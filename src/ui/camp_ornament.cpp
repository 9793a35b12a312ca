/*
 * Draws the icon of the player's camp in a small widget that lets mouse events through to whatever
 * lies beneath it.
 */
#include "camp_ornament.h"

#include <QPainter>

#include "state/player_data.h"
#include "ui/illustrated_art.h"

namespace ardanel {

CampOrnament::CampOrnament(QWidget* parent) : QWidget(parent) {
    setMinimumSize(46, 58);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The connection is made only here, so the player data must exist before the badge for changes
    // to repaint it.
    if (PlayerData* data = PlayerData::instance())
        connect(data, &PlayerData::changed, this, qOverload<>(&QWidget::update));
}

QString CampOrnament::art_id() {
    const PlayerData* data = PlayerData::instance();
    // Without player data, or for a camp other than "Ombre", the sun is the answer.
    return data && data->camp == "Ombre" ? QStringLiteral("icon_moon") : QStringLiteral("icon_sun");
}

void CampOrnament::paintEvent(QPaintEvent*) {
    const QImage art = IllustratedArt::texture(art_id());
    if (art.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(2, 1, 42, 42), art);
}

}  // namespace ardanel
