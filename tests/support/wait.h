#pragma once

#include <functional>

// Processes Qt events until the condition holds or the bound runs out;
// returns the condition's last value.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// The same without touching the event loop, for code that must get by
// without it: a wait that ran the loop would do its work for it.
bool WaitWithoutEvents(const std::function<bool()>& condition, int timeoutMs);
