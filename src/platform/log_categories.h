#pragma once

#include <QLoggingCategory>

// Debug lines for an engineer chasing a fault, off unless a logging rule such
// as QT_LOGGING_RULES="mellowdeck.*.debug=true" turns them on; while off, a
// line costs one flag test and its arguments are never worked out.
Q_DECLARE_LOGGING_CATEGORY(MediaLog)
Q_DECLARE_LOGGING_CATEGORY(HandOffLog)
Q_DECLARE_LOGGING_CATEGORY(PollLog)
