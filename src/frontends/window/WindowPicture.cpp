/*
 * Draws the application's picture at any square size: a rounded blue square with a band of water,
 * a bridge deck on two piers, an arch from pier to pier, and three hangers. Every coordinate is a
 * fraction of the size, so the picture scales as a whole.
 */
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
    // The corner radius is 16 percent of the size.
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.16, s * 0.16);

    // Water.
    painter.setBrush(QColor(92, 160, 224));
    painter.drawRect(QRectF(s * 0.08, s * 0.74, s * 0.84, s * 0.12));

    QPen pen(Qt::white, s * 0.06, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The deck on two piers.
    const qreal deck = 0.62;
    painter.drawLine(QPointF(s * 0.10, s * deck), QPointF(s * 0.90, s * deck));
    painter.drawLine(QPointF(s * 0.22, s * deck), QPointF(s * 0.22, s * 0.76));
    painter.drawLine(QPointF(s * 0.78, s * deck), QPointF(s * 0.78, s * 0.76));
    // The arch above it, from pier to pier.
    QPainterPath arch;
    arch.moveTo(s * 0.22, s * deck);
    arch.quadTo(s * 0.50, s * 0.02, s * 0.78, s * deck);
    painter.drawPath(arch);

    // Hangers between arch and deck.
    pen.setWidthF(s * 0.025);
    painter.setPen(pen);
    for (qreal x : {0.36, 0.50, 0.64}) {
        // Maps x from pier 0.22 to pier 0.78 onto t from 0 to 1. The arch's control point lies
        // midway at x 0.50, so x grows linearly with t. For x = 0.50: t = 0.5 and archY = 0.155 +
        // 0.01 + 0.155 = 0.32, the arch's height there.
        const qreal t = (x - 0.22) / 0.56;
        const qreal archY = (1 - t) * (1 - t) * deck + 2 * (1 - t) * t * 0.02 + t * t * deck;
        painter.drawLine(QPointF(s * x, s * archY), QPointF(s * x, s * deck));
    }
    return picture;
}

}  // namespace brugwerk::window
