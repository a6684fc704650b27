#pragma once

#include "core/repositories/search/complex_search_notifier.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class TitleTilesView;

// The item editor of an own list: the list's titles (each with a remove
// action) and a search whose results, in a panel over the list, each have an
// add action. An added title shows first in the list at once.
class EditMyArchiveListPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 758;
    static constexpr int panelHeight = 500;

    explicit EditMyArchiveListPage(QueryParams params, QWidget *parent = nullptr);

    QString listId() const { return _listId; }
    QLineEdit *searchField() const { return _field; }
    QPushButton *searchButton() const { return _searchButton; }
    TitleTilesView *listView() const { return _listView; }
    TitleTilesView *resultsView() const { return _resultsView; }
    QWidget *searchPanel() const { return _panel; }
    // The parameters of the search, empty before a search or after clearing.
    QueryParams searchParams() const;

    // "جستجو": with text, searches and opens the panel; empty, clears the search.
    void search();
    void closePanel();
    void addTitle(const Result &title, QPushButton *button);
    void removeTitle(const QString &titleId, QPushButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _placePanel();

    QString _listId;
    QLineEdit *_field = nullptr;
    QPushButton *_searchButton = nullptr;
    TitleTilesView *_listView = nullptr;
    TitleTilesView *_resultsView = nullptr;
    QWidget *_panel = nullptr;
};
