/*
 * Nests two columns: an outer one that places a form 460 pixels wide in the page, and the form's
 * own, returned with picture and heading already in it so that callers append below them.
 */
#include "ui/pages/recovery/recovery_parts.h"

#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout *buildRecoveryForm(QWidget *page, const QString &title) {
    auto *outer = new QVBoxLayout(page);
    outer->addStretch(1);
    auto *form = new QWidget(page);
    form->setFixedWidth(460);
    auto *column = new QVBoxLayout(form);
    column->setSpacing(16);
    auto *art = new QLabel(form);
    art->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/forgot_big.svg"), QSize(140, 140), 2.0));
    art->setAlignment(Qt::AlignCenter);
    column->addWidget(art);
    auto *heading = new QLabel(title, form);
    StyleConstants::textSemiHeader().applyTo(heading);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    outer->addWidget(form, 0, Qt::AlignHCenter);
    // Stretches of 1 above and 2 below put a third of the spare height over the form.
    outer->addStretch(2);
    return column;
}
