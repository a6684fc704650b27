#pragma once

#include "core/models/dashboard_data_model.h"
#include "core/models/splash_data_model.h"
#include "core/shell/shell_rules.h"
#include "ui/controls/custom_style_arrow.h"
#include "ui/pages/landing/shell_menu_item.h"
#include "ui/shell/shell_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The side menu below the logo: the main menu or the account menu, with the
// footer. Rebuilt from the shell's state whenever something it shows changes.
class SideMenu : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool expanded = true;
        QString topIdentifier;
        std::optional<bool> signedIn; // empty while the token query loads or failed
        std::optional<SplashDataModel> record;
        std::optional<DashboardDataModel> account; // empty while it loads or failed
        int downloadQueueCount = 0;
    };

    static inline const QString visitSiteLabel = QStringLiteral("بازدید از سایت");
    static inline const QString goHomeLabel = QStringLiteral("رفتن به صفحه اصلی");

    explicit SideMenu(QWidget *parent = nullptr);

    void setInputs(const Inputs &inputs);
    const Inputs &inputs() const { return _inputs; }
    ShellRules::Menu shownMenu() const { return _menu; }

    // The entries as built (for the shell's tests and tour).
    QList<ShellMenuItem *> items() const;
    ShellMenuItem *item(const QString &label) const;
    ShellMenuItem *userPanel() const { return _userPanel; }
    CustomStyleArrow *activeTag() const { return _activeTag; }
    QWidget *visitSiteButton() const { return _visitSite; }
    QWidget *socialLinks() const { return _social; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void buildMain();
    void buildAccount();
    ShellMenuItem *add(QVBoxLayout *column, const QString &icon, const QString &label, std::function<void()> action);
    QWidget *wideButton(const QString &icon, const QString &label, std::function<void()> action);
    void placeActiveTag();
    // Opens a screen after the current frame.
    void openLater(const QString &identifier, bool clear = false);
    void openSite(const QString &address);

    Inputs _inputs;
    ShellRules::Menu _menu = ShellRules::Menu::Main;
    QVBoxLayout *_column;
    QWidget *_body = nullptr;
    QPointer<ShellMenuItem> _userPanel;
    QPointer<CustomStyleArrow> _activeTag;
    QPointer<QWidget> _visitSite;
    QPointer<QWidget> _social;
};
