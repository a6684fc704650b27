#pragma once

class QVBoxLayout;
class QWidget;

// The frame both plans screens share: the title "خرید اشتراک" over a slim
// scroll area. Returns the scrolled column, whose parent widget takes the
// screen's sections.
QVBoxLayout *buildPlansScreenFrame(QWidget *page);
