/*
 * Builds tinted icons and the widgets that carry them. iconTextButton() composes its content from
 * child labels: iconLabel() supplies the picture, drawn by tintedIcon(), and a second label holds
 * the text. The widgets are created under the given parent, which deletes them.
 */
#include "ui/pages/profile/profile_widgets.h"

#include "ui/controls/svg_icon.h"
#include "ui/style/text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include "ui/style/style_constants.h"
#include <QPainter>

namespace ProfileWidgets {

QPixmap tintedIcon(const QString &assetName, const QSize &size, const QColor &color, qreal ratio) {
    QPixmap pixmap = SvgIcon::pixmap(assetName, size, ratio);
    // A null pixmap cannot be painted on, so it is handed back as it is and the caller ends up
    // with no picture.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn takes the new colour but keeps the alpha already there, so only the icon's shape is
    // coloured.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units while size() is in device pixels: 36 pixels at ratio 2
    // give a rectangle 18 wide.
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio()), color);
    return pixmap;
}

QLabel *iconLabel(const QString &assetName, int size, const QColor &color, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(tintedIcon(assetName, QSize(size, size), color));
    return label;
}

QPushButton *iconTextButton(const QString &assetName, const QString &text, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    // The visible text sits in a child label and the button's own text stays empty, so screen
    // readers need the name set here.
    button->setAccessibleName(text);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    row->addStretch(1);
    if (!assetName.isEmpty()) {
        QLabel *icon = iconLabel(assetName, 18, Qt::white, button);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
    }
    QLabel *label = plainLabel(text, StyleConstants::textSubTitleBold(), button);
    label->setObjectName(QStringLiteral("buttonText"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    row->addWidget(label);
    row->addStretch(1);
    return button;
}

} // namespace ProfileWidgets
