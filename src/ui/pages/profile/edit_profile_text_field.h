#pragma once

#include "ui/controls/tarn_text_field.h"

#include <QWidget>

class QLabel;

// A labelled one-line field of the account forms: the label (when not
// empty) above, at the line start; the field with its icon and thin divider
// at its start, the hint, and disabled when `enabled` is false.
class EditProfileTextField : public QWidget {
    Q_OBJECT
public:
    EditProfileTextField(TarnTextController *controller, const QString &icon, const QString &hint,
                         const QString &initialText, bool enabled, const QString &label, QWidget *parent = nullptr,
                         TarnTextField::InputKind kind = TarnTextField::InputKind::Text, bool hidden = false);

    TarnTextField *field() const { return _field; }
    QString text() const { return _field->text(); }
    void setText(const QString &text) { _field->setText(text); }
    // A small green badge beside the label (e.g. "تایید شده").
    void setBadge(const QString &text);
    QLabel *badge() const { return _badge; }

private:
    TarnTextField *_field = nullptr;
    QLabel *_badge = nullptr;
};
