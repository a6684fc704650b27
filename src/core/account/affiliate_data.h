#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

// The referral scheme as the sales-collaboration screen shows it.
struct AffiliateData {
    struct Commission {
        QString title;
        QString amount;
        bool operator==(const Commission &) const = default;
    };

    QString code;
    QString signUpAddress;
    QString link;
    QString message = QStringLiteral("کد معرف شما به شرح زیر است. با معرفی کاربران جدید به تارنیکس از طریق این کد، "
                                     "در طرح همکاری در فروش شرکت کنید و با هر خرید اشتراک توسط آن کاربر، کیف پول "
                                     "شما به\u200Cصورت خودکار شارژ خواهد شد.");
    QList<Commission> commissions{{QStringLiteral("اشتراک یک ماهه"), QStringLiteral("0")},
                                  {QStringLiteral("اشتراک سه ماهه"), QStringLiteral("0")},
                                  {QStringLiteral("اشتراک شش ماهه"), QStringLiteral("0")},
                                  {QStringLiteral("اشتراک یک ساله"), QStringLiteral("0")}};

    // Takes over what the "user_affiliate" answer carries; a field of the
    // wrong type throws JsonParseError and changes nothing.
    void apply(const nlohmann::ordered_json &data);
    // The link shown: the personal link, else the sign-up address (or the
    // default page) with "?code=" and the code when there is one.
    QString shownLink(const QString &defaultSignUpPage) const;

    static QString _cleanLink(const QString &text);
    static QString _cleanAmount(const QString &text);
    static QString _titleFromKey(const QString &key);

    // POST "user_affiliate" with an empty body. The API client's failures
    // propagate; data that is no object gives nothing.
    static QCoro::Task<std::optional<nlohmann::ordered_json>> fetch();
};
