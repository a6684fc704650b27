#pragma once

// Registers the headless tour's stops: the start-up, the landing shell signed
// out and (when TARNIX_TOUR_ACCOUNT names a stand-in account as
// "user:password:captcha") signed in, the categories panel, the home page row
// by row, the watch-online page and the connection-failure screen.
void registerTourStops();
