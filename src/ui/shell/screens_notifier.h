#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The landing shell's stack of screens. The last entry fills the content
// area; the others stay alive beneath it. Each push wraps a freshly built
// view with a fresh random key, so re-opening a screen always creates it
// anew. The stack lives in the state container (it outlives the shell
// across app restarts); the shell resets it to the home page when created.
//
// The notifier owns the views of its entries: a view dropped from the stack
// is deleted (later, so a screen may pop itself from its own handler). The
// shell only reparents them into its content area while it exists.
class ScreensNotifier : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;
    struct Entry {
        QString identifier;
        int key;
        QPointer<QWidget> widget;
    };

    static inline const QString homeIdentifier = QStringLiteral("NewHomePage");
    // Keys are drawn below these bounds.
    static constexpr int keyBound = 9999;
    static constexpr int homeKeyBound = 1000;

    explicit ScreensNotifier(QObject *parent = nullptr);
    ~ScreensNotifier() override;

    // The home page is built by a factory the home page library registers at start.
    static void setHomeFactory(Factory factory);
    static bool hasHomeFactory();
    static Factory homeFactory();

    // Empties the stack first when `clear` is set. A screen of the same kind
    // as the top one replaces it instead of being stacked twice. A push
    // without a factory (a screen that does not exist) changes nothing.
    void addScreen(const QString &identifier, const Factory &factory, bool clear = false);
    // With exactly two screens stacked, returns to a fresh home page;
    // otherwise drops the top screen (nothing when the stack is empty).
    void removeScreen();
    // Empties the stack and pushes a fresh home page.
    void clearAllAndGoToHome();

    QString latestScreenIdentifier() const;
    const QList<Entry> &screens() const;

signals:
    void screensChanged();

private:
    int freshKey(bool home) const;
    void dropEntry(const Entry &entry);
    void clearEntries();

    QList<Entry> _screens;
};

// The app-wide instance (state container).
ScreensNotifier &screensProvider();
