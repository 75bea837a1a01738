#pragma once
// Small fixed-size child windows of the main window (cartons, the customer
// and supplier registers, the cash journal): their frame inside the main window has neither a
// minimise nor a maximise button, and they open centred horizontally in the
// main window's work area at a set distance from its top, no larger than the
// work area (a form larger than that scrolls inside the window).

class QWidget;

namespace cc::ui {

// Call in the window's constructor; takes effect when the window is first
// shown inside the main window. A window shown on its own is left alone.
void placeAsFixedChild(QWidget* window, int topTwips);

}  // namespace cc::ui
