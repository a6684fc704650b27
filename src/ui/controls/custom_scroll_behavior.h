#pragma once

class QAbstractScrollArea;

// The program's scroll behaviour: besides the wheel and the scroll bars, a
// list can be dragged with the mouse (and with touch, trackpad or a stylus),
// as on a touch screen. Every scrollable list of the program applies it.
class MyCustomScrollBehavior {
public:
    static void apply(QAbstractScrollArea *area);
};
