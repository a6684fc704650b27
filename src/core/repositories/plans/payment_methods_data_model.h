#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// One way of charging the wallet.
struct PaymentMethodsDataModel {
    QString method; // the method key; "payeer" for Payeer
    QString name;
    QString help; // an HTML fragment
    std::optional<QString> payeerNum;
    std::optional<bool> needCreateAddress;
    std::optional<QString> address;
    std::optional<QString> comment;
    std::optional<QString> qr;

    bool isPayeer() const { return method == QStringLiteral("payeer"); }
    bool mustCreateAddress() const { return needCreateAddress.value_or(false); }
    // `method`, `name` and `help` are required: a method without them fails to parse.
    static PaymentMethodsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const PaymentMethodsDataModel &) const = default;
};

// The answer of "wallet_charge_methods"; `list` is required.
struct PaymentMethodsList {
    QList<PaymentMethodsDataModel> list;
    static PaymentMethodsList fromJson(const nlohmann::ordered_json &json);
    bool operator==(const PaymentMethodsList &) const = default;
};
