#pragma once
// The mouse wheel over a drop-down list or a number/date box: the box takes
// the wheel only while it has the focus. A box the pointer merely passes
// over while the user scrolls a page leaves its value alone and the page
// scrolls on (the nearest scrolling window around the box gets the wheel);
// with no such window the wheel does nothing there.
//
// One rule for the whole program: an event filter of the application,
// installed once (the main window at start-up, and every working window as
// it is made, so that a window made on its own follows it too). Installing
// it again does nothing.

class QWidget;

void InstallaRegolaRotella();

// The box (drop-down list, spin, date or time box) a widget belongs to: the
// widget itself or the box that holds it (its edit line), within its window;
// nullptr for anything else.
QWidget* CasellaRotella(QWidget* w);
