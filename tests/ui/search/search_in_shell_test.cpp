/*
 * Checks that a shell window creates the search panel when the shared opened flag turns true,
 * sizes it from the window, and removes it once the panel's close button resets that flag.
 */
#include "search_ui_fixture.h"
#include "ui/pages/landing/landing_page.h"
#include "ui/pages/search/search_page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using testsupport::waitUntil;

namespace {

class SearchInShellTest : public SearchUiTest {};

TEST_F(SearchInShellTest, TheShellDropsThePanelDownAndItsCloseTakesItAway) {
    searchOpenedProvider().set(false);
    // The shell gets its panel from this factory, so searchPanel() has to be cast back to
    // SearchPage below.
    LandingPage::setSearchPanelFactory([](QWidget *parent) { return new SearchPage(parent); });
    LandingPage shell;
    testsupport::paintDark(&shell);
    shell.resize(1366, 768);
    shell.show();
    EXPECT_EQ(shell.searchPanel(), nullptr);

    searchOpenedProvider().set(true);
    ASSERT_TRUE(waitUntil([&] { return shell.searchPanel() != nullptr; }));
    auto *panel = qobject_cast<SearchPage *>(shell.searchPanel());
    ASSERT_NE(panel, nullptr);
    panel->state()->setDebounceInterval(std::chrono::milliseconds(100));
    // The width is cut to whole pixels: 1366 / 2.3 is 593.9, so 593 is expected.
    EXPECT_EQ(panel->width(), int(1366 / 2.3));
    panel->field()->setText(QStringLiteral("night"));
    ASSERT_TRUE(waitUntil([&] { return panel->view() == SearchPage::View::Results; }));
    EXPECT_EQ(panel->height(), int(shell.height() * 0.7));
    testsupport::saveShot(&shell, QStringLiteral("search-panel-in-shell"));

    press(panel->closeButton());
    EXPECT_FALSE(searchOpenedProvider().value());
    ASSERT_TRUE(waitUntil([&] { return shell.searchPanel() == nullptr; }));
}

} // namespace
