#pragma once

class QAbstractButton;
class QWidget;

// Keyboard manners of a form: Enter in any of its single-line fields runs the
// form's main action, as a click on that button would (nothing while the
// button is disabled or hidden). Esc is the dialog's own: it cancels.
namespace FormKeys {

// Applies to the fields `form` holds now; call it once the form is built.
void submitOnEnter(QWidget *form, QAbstractButton *mainAction);

} // namespace FormKeys
