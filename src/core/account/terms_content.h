#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// What the terms screen shows: the service's HTML fragment, or a message.
// Exactly one of the two is set once the answer is in.
struct TermsContent {
    QString html;
    QString message;

    static QString emptyMessage() { return QStringLiteral("محتوایی برای نمایش وجود ندارد."); }
    static QString failureMessage() { return QStringLiteral("خطا در دریافت قوانین"); }

    // GETs "terms". "stat" "ok" keeps "html" (the empty message when it is
    // absent or empty); anything else, a failed call included, gives the
    // failure message. Never throws.
    static QCoro::Task<TermsContent> load();
};
