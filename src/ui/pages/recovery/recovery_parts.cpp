#include "ui/pages/recovery/recovery_parts.h"

#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QVBoxLayout>

void addRecoveryHeader(QVBoxLayout *column, QWidget *parent, const QString &title) {
    auto *art = new QLabel(parent);
    art->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/forgot_big.svg"), QSize(140, 140), 2.0));
    art->setAlignment(Qt::AlignCenter);
    column->addWidget(art);
    auto *heading = new QLabel(title, parent);
    StyleConstants::textSemiHeader().applyTo(heading);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
}
