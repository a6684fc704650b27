/*
 * Puts each search test on the same footing and notes which titles and searches a screen opens.
 * The suite sets right-to-left layout and loads the fonts once; before a test the history, filter
 * type, sort and opened flag go back to known values, and two HomeLinks openers append to the
 * fixture's lists. TearDown undoes the flag and the openers, since these outlive the fixture
 * object the openers point into.
 */
#pragma once

#include "core/repositories/search/complex_search_notifier.h"
#include "core/repositories/search/search_cells.h"
#include "core/repositories/search/search_history.h"
#include "devserver/stand_in_test.h"
#include "screen_test_helpers.h"
#include "ui/pages/home/home_links.h"
#include "ui/resources/assets.h"
#include "ui/shell/shell_state.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>

// The search screens against the stand-in, with the links they open
// recorded instead of followed.
class SearchUiTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        StandInTest::SetUp();
        testsupport::await(SearchHistory::clear());
        selectedSearchFilterTypeProvider().set(QString());
        selectedCastDetailsSortProvider().set(0);
        searchOpenedProvider().set(true);
        HomeLinks::setTitleOpener([this](const QString &id) { titles.append(id); });
        HomeLinks::setSearchOpener([this](const SearchOpening &opening) { openings.append(opening); });
    }
    void TearDown() override {
        HomeLinks::reset();
        searchOpenedProvider().set(false);
    }
    // The shorter prefix also matches the search_fields path, so those hits are subtracted: 5
    // under it, 2 of them for fields, gives 3.
    static int searchHits() {
        return server->control(QStringLiteral("hits"), {{"path_prefix", "/win/3/search"}})
                   .value(QStringLiteral("count"))
                   .toInt(-1) -
               fieldHits();
    }
    static int fieldHits() {
        return server->control(QStringLiteral("hits"), {{"path_prefix", "/win/3/search_fields"}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    static void press(QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }

    QStringList titles;
    QList<SearchOpening> openings;
};
