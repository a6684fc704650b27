/*
 * Stores a text and signals real changes only; setting an equal value is silent, which stops
 * echoes between fields.
 */
#include "tarn_text_controller.h"

TarnTextController::TarnTextController(QObject *parent) : QObject(parent) {}

TarnTextController::TarnTextController(const QString &text, QObject *parent) : QObject(parent), _text(text) {}

void TarnTextController::setText(const QString &text) {
    if (text == _text)
        return;
    _text = text;
    emit textChanged(_text);
}

#include "moc_tarn_text_controller.cpp"
