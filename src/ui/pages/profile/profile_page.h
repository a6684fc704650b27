/*
 * Declares the widget for one user's profile and the state it exposes. view() covers the page as a
 * whole, while tabBody() covers only the area under the tab bar, so the two are kept in separate
 * enums and fields. The inline accessors only read members, and the pointers they return are the
 * live child widgets and tab data, not copies.
 */
#pragma once

#include "core/repositories/profile/profile_tabs.h"
#include "core/repositories/profile/user_profile_provider.h"
#include "ui/controls/items_list_widget.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// Forward declarations are enough because the class only holds pointers to these types; code that
// calls into one of them has to include its full header.
class NetworkImage;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class StateNotifier;

// A user's public profile: name, picture and details, and three tabs (marked
// titles, public lists, comments) that load a page at a time as the user
// scrolls; a private profile shows its notice instead of the tabs.
class ProfilePage : public QWidget {
    Q_OBJECT
public:
    enum class View { Loading, Failed, Profile };
    enum class TabBody { Spinner, Empty, Items };
    static constexpr int endDistance = 100;

    explicit ProfilePage(QString userId, QWidget *parent = nullptr);
    // Declared here without a body, so the members are torn down where the destructor is defined
    // and not in each file that includes this header.
    ~ProfilePage() override;

    static QString tabLabel(int index);

    ProfileTabs *tabs() const { return _tabs; }
    View view() const { return _view; }
    TabBody tabBody() const { return _tabBody; }
    // QList::value() returns a null pointer for an index outside the list, so a caller must check
    // the result before using it.
    QPushButton *tabButton(int index) const { return _tabButtons.value(index); }
    QLabel *nameLabel() const { return _name; }
    QWidget *privateNotice() const { return _privateBox; }
    QLabel *privateNoticeText() const { return _noticeText; }
    QWidget *tabBar() const { return _tabBar; }
    ItemsListWidget *marksGrid() const { return _marks; }
    ItemsListWidget *listsGrid() const { return _lists; }
    QWidget *commentsColumn() const { return _comments; }
    QScrollArea *scrollArea() const { return _scroll; }
    // The header's detail rows as shown: label-value text and tag text.
    QList<QPair<QString, QString>> detailRows() const;

    void checkEnd();

private:
    void _syncQuery();
    void _showHeader(const UserProfileDataModel &profile);
    void _showTab();
    void _showItems(bool reset, int from);
    void _syncBody();
    ItemsListWidget::CellBuilder _markCell() const;
    ItemsListWidget::CellBuilder _listCell() const;

    QString _userId;
    ParamsKey _key;
    Query<UserProfileDataModel> *_query = nullptr;
    Query<UserProfileDataModel>::Watch _watch;
    // A QPointer becomes null by itself when the notifier is destroyed, so it can be tested before
    // use even if the notifier goes first.
    QPointer<StateNotifier> _followed;
    ProfileTabs *_tabs = nullptr;
    // Both state fields start at their waiting values, Loading and Spinner, so the accessors give
    // a defined answer before any data arrives.
    View _view = View::Loading;
    TabBody _tabBody = TabBody::Spinner;
    bool _pausedAfterFailure = false;

    QStackedWidget *_stack = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_failed = nullptr;
    QScrollArea *_scroll = nullptr;
    QLabel *_name = nullptr;
    NetworkImage *_avatar = nullptr;
    QLabel *_defaultAvatar = nullptr;
    QGridLayout *_details = nullptr;
    QList<QPair<QString, QString>> _detailTexts;
    QWidget *_tabBar = nullptr;
    QList<QPushButton *> _tabButtons;
    QStackedWidget *_body = nullptr;
    QWidget *_spinner = nullptr;
    QWidget *_empty = nullptr;
    QPushButton *_retry = nullptr;
    QStackedWidget *_kinds = nullptr;
    ItemsListWidget *_marks = nullptr;
    ItemsListWidget *_lists = nullptr;
    QWidget *_comments = nullptr;
    QVBoxLayout *_commentRows = nullptr;
    QWidget *_privateBox = nullptr;
    QLabel *_noticeText = nullptr;
};
