#pragma once

#include "core/shell/deep_link.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class LandingPage;
class RouteNavigator;

// Acts on "tarnix" links: the program's own argument at start and links that
// later starts hand over. A link that arrives before the start-up has reached
// the landing shell waits for it. "title" opens the title page; "play" reads
// the title record and opens the player the way the title page's play
// controls do, over the title page. A link that leads nowhere (bad form, a
// title the service does not know, a failed read) ends on the home page with
// a message.
class DeepLinkDispatcher : public QObject {
    Q_OBJECT
public:
    using NavigatorSource = std::function<RouteNavigator *()>;

    // What the last link came to (for the diagnostic output and for tests).
    enum class Outcome { TitleOpened, PlayerOpened, TitleWithMessage, HomeWithMessage };
    Q_ENUM(Outcome)

    static QString invalidLinkMessage() { return QStringLiteral("این پیوند معتبر نیست"); }
    static QString unknownTitleMessage() { return QStringLiteral("عنوان مورد نظر یافت نشد"); }
    static QString readFailedMessage() {
        return QStringLiteral("دریافت اطلاعات عنوان ممکن نشد، دوباره تلاش کنید");
    }
    static QString signInMessage() {
        return QStringLiteral("برای پخش آنلاین نیاز به ورود به حساب کاربری خود دارید");
    }
    // The same words as everywhere a subscription is missing.
    static QString subscriptionMessage();
    static QString noOnlinePlayMessage() { return QStringLiteral("پخش آنلاین این عنوان ممکن نیست"); }

    // `navigators` gives the root view's route stack (it changes with every
    // app restart); by default the one of the latest root view.
    explicit DeepLinkDispatcher(NavigatorSource navigators = {}, QObject *parent = nullptr);
    ~DeepLinkDispatcher() override;

    // An empty text does nothing (a start without a link).
    void dispatch(const QString &text);
    void dispatch(const DeepLink &link);

    // A link waits for the landing shell.
    bool hasPending() const { return _pending.has_value(); }

signals:
    // A link has been acted on; `message` is the text shown with it, if any.
    void handled(DeepLinkDispatcher::Outcome outcome, const QString &message);

private:
    void _tryNow();
    void _waitFor(RouteNavigator *navigator);
    void _act(RouteNavigator *navigator, DeepLink link);
    QCoro::Task<void> _openFromRecord(QPointer<RouteNavigator> navigator, DeepLink link, quint64 serial);
    void _finish(RouteNavigator *navigator, Outcome outcome, const QString &message);

    NavigatorSource _navigators;
    std::optional<DeepLink> _pending;
    QPointer<RouteNavigator> _watched;
    QPointer<LandingPage> _watchedLanding;
    QMetaObject::Connection _routeConnection;
    QMetaObject::Connection _goneConnection;
    QMetaObject::Connection _readyConnection;
    quint64 _serial = 0;
};
