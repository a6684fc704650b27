#pragma once

class QWidget;
class Tour;

// The screen on top of the landing shell's stack (null when none).
QWidget *tourTopScreen();

// The signed-in tour's stops for the account screens: a public profile, the
// profile editor, the title requests, the plans, a checkout with a discount
// applied, the wallet with each kind of charge method and the purchase
// history.
void addAccountTourStops(Tour &tour);

// The signed-in tour's stops for collections and lists: the collections,
// users' public lists, the user's own lists with the list dialog, the list
// editor with its search panel, and the watchlist.
void addListTourStops(Tour &tour);
