#pragma once

#include "core/repositories/plans/payment_methods_provider.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QrCodeView;
class ServiceHtmlView;
class TarnActionButton;
class TarnTextField;

// Charging the wallet ("کیف پول"): the balance, then the service's payment
// methods; the chosen method's help and what it needs (a Payeer tracking
// code, a payment address to be created, or an address with its comment and
// QR code to pay to). Buttons that send a request are disabled until its
// answer is in.
class WalletPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { Loading, Nothing, Methods };

    explicit WalletPage(QString wallet, QWidget *parent = nullptr);
    ~WalletPage() override;

    // The balance line: the balance as toman ("0" when absent; an unreadable
    // one as it came) and "  تومان".
    static QString balanceText(const QString &wallet);

    Content content() const { return _content; }
    QLabel *balanceChip() const { return _balance; }
    QComboBox *methodBox() const { return _methods; }
    QString selectedMethod() const { return _selected; }
    void selectMethod(const QString &key);

    // The parts of the chosen method (null when it has none of them).
    ServiceHtmlView *helpView() const { return _help; }
    QLabel *payeerNumber() const { return _payeerNumber; }
    QWidget *payeerCopy() const { return _payeerCopy; }
    TarnTextField *payeerField() const { return _payeerField; }
    TarnActionButton *payeerSubmit() const { return _payeerSubmit; }
    TarnActionButton *createAddressButton() const { return _createAddress; }
    QLabel *addressLabel() const { return _address; }
    QWidget *addressCopy() const { return _addressCopy; }
    QLabel *commentLabel() const { return _comment; }
    QWidget *commentCopy() const { return _commentCopy; }
    QrCodeView *qrCode() const { return _qr; }

    QCoro::Task<void> submitPayeerRequest();
    QCoro::Task<void> submitWalletRequest();

signals:
    void actionFinished();
    // The chosen method's parts were drawn again.
    void methodShown();

private:
    void _sync();
    void _showMethod();
    const PaymentMethodsDataModel *_chosen() const;
    QWidget *_copyRow(QWidget *parent, const QString &caption, const QString &value, QLabel *&valueLabel,
                      QWidget *&copy);

    QString _wallet;
    Content _content = Content::Loading;
    Query<PaymentMethodsList>::Watch _watch;
    QPointer<StateNotifier> _followed;
    QLabel *_balance;
    QStackedWidget *_stack;
    QWidget *_loading;
    QWidget *_nothing;
    QWidget *_methodsArea;
    QComboBox *_methods;
    QWidget *_detail = nullptr;
    QVBoxLayout *_detailHolder;
    QString _selected;
    QList<PaymentMethodsDataModel> _shownMethods;
    ServiceHtmlView *_help = nullptr;
    QLabel *_payeerNumber = nullptr;
    QWidget *_payeerCopy = nullptr;
    TarnTextField *_payeerField = nullptr;
    TarnActionButton *_payeerSubmit = nullptr;
    TarnActionButton *_createAddress = nullptr;
    QLabel *_address = nullptr;
    QWidget *_addressCopy = nullptr;
    QLabel *_comment = nullptr;
    QWidget *_commentCopy = nullptr;
    QrCodeView *_qr = nullptr;
    bool _payeerBusy = false;
    bool _addressBusy = false;
};
