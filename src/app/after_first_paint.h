#pragma once

#include <QWidget>
#include <functional>

// Runs `work` once, after the shown `window` has been exposed and painted for
// the first time: what the window need not wait for comes after its first
// picture. A window that is not exposed within a second (one started
// minimised, say) gets its work then all the same.
void AfterFirstPaint(QWidget& window, std::function<void()> work);
