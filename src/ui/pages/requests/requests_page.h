#pragma once

#include "core/repositories/requests/request_actions.h"
#include "core/repositories/requests/requests_notifier.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class EditProfileTextField;
class QGridLayout;
class QLabel;
class QStackedWidget;
class SideChoice;
class StateNotifier;
class TarnActionButton;

// Title requests: the form for a new request when the service allows one
// (asked when the screen opens, when the category changes and after a
// request), and the table of the user's earlier requests.
class RequestsPage : public QWidget {
    Q_OBJECT
public:
    enum class Form { Waiting, NoAnswer, Refused, Open };
    enum class Table { Loading, Failed, Rows };

    explicit RequestsPage(QWidget *parent = nullptr);
    ~RequestsPage() override;

    Form form() const { return _form; }
    Table table() const { return _table; }
    QLabel *formMessage() const { return _formMessage; }
    EditProfileTextField *titleField() const { return _title; }
    EditProfileTextField *yearField() const { return _year; }
    SideChoice *categoryChoice() const { return _category; }
    TarnActionButton *submitButton() const { return _submit; }
    // The table's rows as shown: title, status text, details text.
    QList<QStringList> rows() const;
    QWidget *rowWidget(int index) const { return _rowWidgets.value(index); }
    // Number of permission answers asked for so far (diagnostics and tests).
    int permissionRequests() const { return _permissionAsks; }

    QCoro::Task<void> submitRequest();

private:
    QCoro::Task<void> _checkFormAvailability();
    void _followList();
    void _syncTable();
    void _showCategory();

    ParamsKey _key;
    ListController<RequestEntry> *_list = nullptr;
    ListController<RequestEntry>::Watch _listWatch;
    QPointer<StateNotifier> _listFollowed;
    QPointer<StateNotifier> _categoryFollowed;
    Form _form = Form::Waiting;
    Table _table = Table::Loading;
    quint64 _permissionSerial = 0;
    int _permissionAsks = 0;
    bool _submitting = false;

    QStackedWidget *_formStack = nullptr;
    QWidget *_waiting = nullptr;
    QLabel *_formMessage = nullptr;
    QWidget *_formRow = nullptr;
    EditProfileTextField *_title = nullptr;
    EditProfileTextField *_year = nullptr;
    SideChoice *_category = nullptr;
    TarnActionButton *_submit = nullptr;
    QStackedWidget *_tableStack = nullptr;
    QWidget *_tableLoading = nullptr;
    QWidget *_tableFailed = nullptr;
    QWidget *_tableBox = nullptr;
    QGridLayout *_grid = nullptr;
    QList<QWidget *> _rowWidgets;
    QList<QStringList> _rowTexts;
    QList<QWidget *> _cellWidgets;
};
