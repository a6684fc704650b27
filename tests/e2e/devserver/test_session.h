#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Signs the test process in at the stand-in (whose address must already be
// stored as "appURL"): logs in, stores the tokens and the user id the way
// sign-in does, and makes the token query read them again.
QCoro::Task<void> signInForTest(QString username = QStringLiteral("demo"),
                                QString password = QStringLiteral("demo1234"));
// Drops the stored session and makes the token query read it again.
QCoro::Task<void> signOutForTest();
