#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Keeps what the program's own categories say while it lives, from any
// thread; anything else goes on to the handler that was there before.
class CapturedLog {
public:
  CapturedLog() : previous_(qInstallMessageHandler(&Capture)) { current_ = this; }
  ~CapturedLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
    QLoggingCategory::setFilterRules({});
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // "category: message", in the order they came.
  QStringList Lines() const {
    const QMutexLocker lock(&mutex_);
    return lines_;
  }

private:
  static void Capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!QByteArray(context.category).startsWith("mellowdeck.")) {
      current_->previous_(type, context, message);
      return;
    }
    const QMutexLocker lock(&current_->mutex_);
    current_->lines_ << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
  }

  static inline CapturedLog* current_ = nullptr;
  QtMessageHandler previous_;
  mutable QMutex mutex_;
  QStringList lines_;
};
