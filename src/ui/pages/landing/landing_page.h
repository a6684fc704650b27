#pragma once

#include "core/models/dashboard_data_model.h"
#include "core/models/splash_data_model.h"
#include "core/state/query.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class CategoriesPanel;
class DownloadShellLink;
class LandingTopBar;
class QStackedLayout;
class QToolButton;
class SideMenu;
class WindowTitleBar;

// The program's main view after start-up: the title bar, the collapsible
// side menu, the top bar, the content area with the screen stack, and the
// categories and search panels over it.
class LandingPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int expandedMenuWidth = 250;
    static constexpr int collapsedMenuWidth = 91;

    // The search panel comes from the search screens' library.
    using PanelFactory = std::function<QWidget *(QWidget *parent)>;
    static void setSearchPanelFactory(PanelFactory factory);

    explicit LandingPage(QWidget *parent = nullptr);
    ~LandingPage() override;

    WindowTitleBar *titleBar() const { return _titleBar; }
    SideMenu *sideMenu() const { return _menu; }
    LandingTopBar *topBar() const { return _topBar; }
    QWidget *contentArea() const { return _content; }
    QToolButton *logoButton() const { return _logo; }
    CategoriesPanel *categoriesPanel() const { return _categories; }
    QWidget *searchPanel() const { return _search; }
    // The screen shown in the content area.
    QWidget *currentScreen() const;
    // True once the stack has started over at the home page (after the first
    // frame); what is pushed before that is swept away.
    bool isReady() const { return _ready; }

signals:
    void ready();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void start();
    void relayout();
    void syncScreens();
    void watchAccount();
    void refreshMenu();
    void refreshPanels();
    void updateLogo();

    WindowTitleBar *_titleBar;
    QToolButton *_logo;
    SideMenu *_menu;
    LandingTopBar *_topBar;
    QWidget *_content;
    QStackedLayout *_stack;
    CategoriesPanel *_categories;
    QPointer<QWidget> _searchBackdrop;
    QPointer<QWidget> _search;
    Query<bool>::Watch _tokenWatch;
    Query<SplashDataModel>::Watch _recordWatch;
    Query<DashboardDataModel>::Watch _accountWatch;
    bool _started = false;
    bool _ready = false;
    DownloadShellLink *_downloads = nullptr;
};
