#pragma once

#include <functional>

class QWidget;

// Calls onFrame once, with the window, when the first paint of a shown
// top-level window has finished: the paint runs inside the backing store's
// sync, and the queued call comes after the whole frame has been drawn and
// flushed. Call it from a startup function, once the application exists.
void afterFirstFrame(std::function<void(QWidget *window)> onFrame);
