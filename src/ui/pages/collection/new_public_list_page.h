#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class OverlayPanel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SwitchKnob;

// The dialog that creates a list or edits one's details: the kind, privacy,
// title and description. In edit mode it starts from the list's current
// values, so changing only the name keeps the rest. "ساخت لیست" is disabled
// while its request runs.
class NewPublicListPage : public QWidget {
    Q_OBJECT
public:
    struct Values {
        bool isEdit = false;
        QString listId;
        bool isPrivate = false;
        QString title;
        QString description;
    };

    explicit NewPublicListPage(Values values, QWidget *parent = nullptr);

    // Shows the dialog over the window; it deletes itself when closed.
    static NewPublicListPage *open(QWidget *window, Values values);

    const Values &values() const { return _values; }
    QString heading() const;
    QPushButton *typeButton(int type) const;
    SwitchKnob *privateSwitch() const { return _private; }
    QLineEdit *titleField() const { return _title; }
    QPlainTextEdit *descriptionField() const { return _description; }
    QPushButton *submitButton() const { return _submit; }
    QPushButton *cancelButton() const { return _cancel; }

    void submit();
    void close();

signals:
    void closed();

private:
    void _syncType();

    Values _values;
    QPushButton *_types[2] = {nullptr, nullptr};
    SwitchKnob *_private = nullptr;
    QLineEdit *_title = nullptr;
    QPlainTextEdit *_description = nullptr;
    QPushButton *_submit = nullptr;
    QPushButton *_cancel = nullptr;
};
