/*
 * Builds a form field as a column, with a row for the label and badge above a TarnTextField that
 * gets its controller, icon, kind and hidden state through one options object.
 */
#include "ui/pages/profile/edit_profile_text_field.h"

#include "ui/pages/profile/profile_widgets.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EditProfileTextField::EditProfileTextField(TarnTextController *controller, const QString &icon, const QString &hint,
                                           const QString &initialText, bool enabled, const QString &label,
                                           QWidget *parent, TarnTextField::InputKind kind, bool hidden)
    : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    if (!label.isEmpty()) {
        auto *title = plainLabel(label, StyleConstants::textSubTitle(), this);
        title->setObjectName(QStringLiteral("fieldLabel"));
        top->addWidget(title);
    }
    _badge = plainLabel(QString(), StyleConstants::textCaptionBold(), this);
    _badge->setObjectName(QStringLiteral("fieldBadge"));
    _badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: #4CAF50; border-radius: 8px; "
                                         "padding: 1px 8px; }"));
    _badge->hide();
    top->addWidget(_badge);
    top->addStretch(1);
    // Without a label the row is dropped, so it adds no empty height or spacing above the field.
    // Deleting a layout does not delete its widgets: the badge is a child of this widget, so
    // _badge stays valid for setBadge() and badge().
    if (!label.isEmpty())
        column->addLayout(top);
    else
        delete top;

    TarnTextField::Options options;
    options.inputKind = kind;
    options.enabled = enabled;
    options.hiddenText = hidden;
    options.leftIcon = icon;
    options.controller = controller;
    _field = new TarnTextField(hint, QString(), options, this);
    _field->setWidthFraction(0);
    // An empty initialText is not written, which leaves alone whatever text the field already has.
    if (!initialText.isEmpty())
        _field->setText(initialText);
    column->addWidget(_field);
}

// An empty text hides the badge again, so no separate call is needed to clear it.
void EditProfileTextField::setBadge(const QString &text) {
    _badge->setText(text);
    _badge->setVisible(!text.isEmpty());
}

#include "moc_edit_profile_text_field.cpp"
