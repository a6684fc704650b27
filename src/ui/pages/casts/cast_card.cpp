/*
 * Builds a clickable tile with a picture over a centred name, filled from the person handed to the
 * constructor. Each resize cuts the visible name afresh from the stored one. A left click inside
 * the tile passes the person's id on to CastLinks.
 */
#include "ui/pages/casts/cast_card.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/network_image.h"
#include "ui/pages/casts/cast_links.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

CastCard::CastCard(CastArchiveDataModel::ListElement person, QWidget *parent)
    : QWidget(parent), _person(std::move(person)) {
    setObjectName(QStringLiteral("CastCard"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _image = new NetworkImage(this);
    _image->setFixedHeight(imageHeight);
    _image->setCornerRadius(12);
    _image->setSource(_person.image.value_or(QString()));
    column->addWidget(_image);
    _name = new QLabel(this);
    _name->setTextFormat(Qt::PlainText);
    StyleConstants::textSubTitleBold().applyTo(_name);
    _name->setAlignment(Qt::AlignCenter);
    _name->setText(_person.name.value_or(QString()));
    column->addWidget(_name);
}

void CastCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // One line: a long name is cut with an ellipsis, never wrapped.
    const QString name = _person.name.value_or(QString());
    // Cutting the stored name, not the label's text, lets letters return when the card widens. A
    // 160 px card leaves 156 px; below 4 px the width stays at 0.
    _name->setText(_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, width() - 4)));
}

void CastCard::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !IntentGuard::accept())
        return;
    const QString id = _person.id ? QString::number(*_person.id) : QString();
    // The lambda holds its own copy of the id and no pointer to the card, so it still works if the
    // card is deleted first.
    QTimer::singleShot(0, [id] { CastLinks::openPerson(id); });
}

#include "moc_cast_card.cpp"
