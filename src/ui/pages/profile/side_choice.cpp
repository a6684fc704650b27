/*
 * Lays out one checkable button per label and keeps the checked one in step with _chosen. A click
 * does not change the choice: it is reported through pressed(), and the owner answers with
 * setChosen().
 */
#include "ui/pages/profile/side_choice.h"

#include "ui/pages/profile/profile_widgets.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QPushButton>

SideChoice::SideChoice(const QStringList &labels, const QStringList &icons, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < labels.size(); ++i) {
        // value(i) gives an empty name when icons is shorter than labels, and the button is then
        // built without an icon.
        auto *side = ProfileWidgets::iconTextButton(icons.value(i), labels[i], this);
        side->setMinimumHeight(44);
        side->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: #1B2129; border: 1px solid #303032; border-radius: 12px; "
            "padding: 0 8px; }"
            "QPushButton:checked { background: #FF437E; border: 1px solid #FF437E; }"));
        connect(side, &QPushButton::clicked, this, [this, i] {
            // The owner decides; until it does, the shown side stays.
            setChosen(_chosen);
            // Emitted after the old state is restored, so a setChosen() call made in a directly
            // connected slot is not overwritten.
            emit pressed(i);
        });
        row->addWidget(side, 1);
        _sides.append(side);
    }
}

// An index that matches no button, such as -1, leaves them all unchecked.
void SideChoice::setChosen(int index) {
    _chosen = index;
    for (int i = 0; i < _sides.size(); ++i)
        _sides[i]->setChecked(i == index);
}

#include "moc_side_choice.cpp"
