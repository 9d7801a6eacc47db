#include "platform/log_categories.h"

// Warnings and worse only, so that a user's terminal stays quiet.
Q_LOGGING_CATEGORY(MediaLog, "mellowdeck.media", QtWarningMsg)
Q_LOGGING_CATEGORY(HandOffLog, "mellowdeck.handoff", QtWarningMsg)
Q_LOGGING_CATEGORY(PollLog, "mellowdeck.poll", QtWarningMsg)
