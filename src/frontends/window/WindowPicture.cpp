#include "frontends/window/WindowPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace brugwerk::window {

QPixmap BrugwerkPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(24, 86, 160));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.16, s * 0.16);

    // Water.
    painter.setBrush(QColor(92, 160, 224));
    painter.drawRect(QRectF(s * 0.08, s * 0.72, s * 0.84, s * 0.14));

    // The arch and the deck.
    QPen pen(Qt::white, s * 0.07, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath arch;
    arch.moveTo(s * 0.14, s * 0.70);
    arch.quadTo(s * 0.50, s * 0.12, s * 0.86, s * 0.70);
    painter.drawPath(arch);
    painter.drawLine(QPointF(s * 0.10, s * 0.50), QPointF(s * 0.90, s * 0.50));

    // Hangers between arch and deck.
    pen.setWidthF(s * 0.03);
    painter.setPen(pen);
    for (qreal x : {0.32, 0.41, 0.50, 0.59, 0.68}) {
        const qreal t = (x - 0.14) / 0.72;
        const qreal archY = (1 - t) * (1 - t) * 0.70 + 2 * (1 - t) * t * 0.12 + t * t * 0.70;
        painter.drawLine(QPointF(s * x, s * archY), QPointF(s * x, s * 0.50));
    }
    return picture;
}

}  // namespace brugwerk::window
