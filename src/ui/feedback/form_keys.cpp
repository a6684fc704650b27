/*
 * Makes Enter in a form's text and code fields click its main button.
 */
#include "ui/feedback/form_keys.h"

#include "ui/controls/code_boxes_field.h"
#include "ui/controls/tarn_text_field.h"

#include <QAbstractButton>
#include <QPointer>

namespace FormKeys {

void submitOnEnter(QWidget *form, QAbstractButton *mainAction) {
    if (!form || !mainAction)
        return;
    QPointer<QAbstractButton> button(mainAction);
    // Tested at each Enter, so a disabled or hidden button ignores the key.
    const auto press = [button] {
        if (button && button->isEnabled() && button->isVisible())
            button->click();
    };
    // Finds only the fields present now; calling again for later ones would connect these twice.
    for (TarnTextField *field : form->findChildren<TarnTextField *>())
        QObject::connect(field, &TarnTextField::submitted, mainAction, press);
    for (CodeBoxesField *field : form->findChildren<CodeBoxesField *>())
        QObject::connect(field, &CodeBoxesField::submitted, mainAction, press);
}

} // namespace FormKeys
