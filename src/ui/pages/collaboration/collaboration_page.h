#pragma once

#include "core/account/affiliate_data.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The referral scheme: the user's code and personal sign-up link with copy
// buttons, the explanation and the commission per subscription length.
class CollaborationInSalesPage : public QWidget {
    Q_OBJECT
public:
    explicit CollaborationInSalesPage(QWidget *parent = nullptr);

    const AffiliateData &data() const { return _data; }
    QString shownLink() const;
    QLineEdit *linkField() const { return _linkField; }
    QLineEdit *codeField() const { return _codeField; }
    QPushButton *copyLinkButton() const { return _copyLink; }
    QPushButton *copyCodeButton() const { return _copyCode; }
    QStringList commissionRows() const; // "title|amount"
    bool loaded() const { return _loaded; }

private:
    QCoro::Task<void> _fetchCollaborationData();
    void _show();
    void _copy(const QString &text);

    AffiliateData _data;
    bool _loaded = false;
    QLabel *_message;
    QVBoxLayout *_table;
    QWidget *_rows = nullptr;
    QLineEdit *_linkField;
    QLineEdit *_codeField;
    QPushButton *_copyLink;
    QPushButton *_copyCode;
};
