#pragma once

#include "core/models/ticket_data_model.h"
#include "core/state/list_controller.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The dashboard's ticket panel: a header with "وضعیت تیکت ها" and a "more"
// button that opens the tickets screen, over the user's tickets (nothing
// while they load, the empty view when they cannot be loaded, a short text
// when there are none). A row opens its ticket's conversation.
class TicketsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBodyHeight = 400;
    static QString noTicketsText() { return QStringLiteral("اولین نفری باشید که دیدگاه ارسال میکنید"); }

    explicit TicketsPanel(QWidget *parent = nullptr);

    QList<QWidget *> rows() const;

private:
    void _rebuild();

    QPointer<StateNotifier> _watched; // the notifier of the list now shown
    QVBoxLayout *_body;
    QWidget *_content = nullptr;
};
