/*
 * Builds a screen from two HistorySection widgets that differ only in their kind, and gives both
 * the same stretch factor so that the column divides its spare height evenly between them.
 */
#include "ui/pages/plans/purchase_history.h"

#include "ui/pages/plans/history_section.h"

#include <QVBoxLayout>

PurchaseHistory::PurchaseHistory(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PurchaseHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 16);
    column->setSpacing(24);
    _subscriptions = new HistorySection(HistorySection::Kind::Subscriptions, -1, true, this);
    column->addWidget(_subscriptions, 1);
    _walletCharges = new HistorySection(HistorySection::Kind::WalletCharges, -1, true, this);
    column->addWidget(_walletCharges, 1);
}

#include "moc_purchase_history.cpp"
