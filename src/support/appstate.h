#pragma once
#include <QString>

namespace ladora {

// Process-wide state of a run of the program. One owner, reached through appState(); the fatal-error
// flag is never cleared once set.
struct AppState
{
    QString installDir;  // folder of the program file, no trailing separator
    QString title;       // application title (the product's web address)
    QString currentShop; // name as in the register; "DemoShop" for the demo shop; empty: none
    int requestedNr = 0; // from "-nr="; -1 with options but no usable number
    bool shopRequested = false;
    bool autoStart = false;
    bool startRequested = false; // "-start" with "-nr=": unattended, even when the shop is not there
    bool minimizedStart = false;
    bool fatalError = false;
};

AppState& appState();

// The version text shown after the title in captions.
inline constexpr const char* kVersionText = "V2.11";
// Default application title; the program settings may override it.
inline constexpr const char* kDefaultTitle = "www.ladora-shop.de";

} // namespace ladora
