/*
 * Builds the about dialog entirely in its constructor: the picture on the left and, beside it, the
 * bold title, the version, the maker, the website lines and the clickable address, with the close
 * button at the bottom right. The label does not open the link itself; activating it hands the
 * address to the window environment. The fixed size constraint keeps the dialog at its layout's
 * size.
 */
#include "frontends/window/TFInfo.h"

#include "frontends/window/ProgramVersion.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowPicture.h"
#include "frontends/window/WindowTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace brugwerk::window {

namespace {

// Converts the UTF-8 text constants to QString.
QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TFInfo::TFInfo(TWindowEnvironment& environment, QWidget* parent)
    : QDialog(parent),
      LabelVersion(new QLabel(this)),
      LabelWebAddress(new QLabel(this)),
      ButtonSluiten(new QPushButton(Q(texts::ButtonClose), this)) {
    setWindowTitle(Q(texts::AboutDialogTitle));
    setObjectName(QStringLiteral("TFInfo"));

    auto* picture = new QLabel(this);
    picture->setPixmap(BrugwerkPicture(96));
    picture->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(Q(texts::ApplicationTitle), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);

    LabelVersion->setText(Q(texts::StatusVersion) + QString::fromStdString(FileVersion()));
    const QString address = Q(texts::AboutWebAddress);
    // The address is HTML-escaped so characters such as & or < cannot break the rich text; the
    // same string is both the link target and the visible text.
    LabelWebAddress->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    LabelWebAddress->setTextFormat(Qt::RichText);
    LabelWebAddress->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Off so that QLabel does not open the link on its own; the linkActivated handler below passes
    // it to the environment instead.
    LabelWebAddress->setOpenExternalLinks(false);
    LabelWebAddress->setCursor(Qt::PointingHandCursor);
    // The environment is captured by reference, so it has to outlive this dialog for a later click
    // to be valid.
    connect(LabelWebAddress, &QLabel::linkActivated, this,
            [&environment](const QString& link) { environment.OpenUrl(QUrl(link)); });

    auto* lines = new QVBoxLayout;
    lines->addWidget(title);
    lines->addWidget(LabelVersion);
    lines->addWidget(new QLabel(Q(texts::AboutMaker), this));
    lines->addSpacing(8);
    lines->addWidget(new QLabel(Q(texts::AboutWebsiteLine), this));
    lines->addWidget(new QLabel(Q(texts::AboutYearLine), this));
    lines->addWidget(LabelWebAddress);
    lines->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSluiten);
    lines->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(lines, 1);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonSluiten, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace brugwerk::window
