#pragma once

#include "ui/controls/overlay_panel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QPushButton;
class TarnActionButton;
class TarnTextField;

// A new support ticket: department, subject and description. A tap outside,
// its close button or "انصراف" closes it; "ثبت تیکت" sends it as typed.
class NewTicketDialog : public OverlayPanel {
    Q_OBJECT
public:
    explicit NewTicketDialog(QWidget *window);
    static NewTicketDialog *open(QWidget *context);

    QPushButton *departmentButton(int department) const;
    TarnTextField *subjectField() const { return _subject; }
    TarnTextField *descriptionField() const { return _description; }
    TarnActionButton *submitButton() const { return _submit; }
    QPushButton *cancelButton() const { return _cancel; }

private:
    QCoro::Task<void> _addTicket();
    void _showDepartment();

    QList<QPushButton *> _departments;
    TarnTextField *_subject;
    TarnTextField *_description;
    QPushButton *_cancel;
    TarnActionButton *_submit;
    bool _busy = false;
};
