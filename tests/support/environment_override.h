#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for the life of the scope.
class EnvironmentOverride {
public:
  EnvironmentOverride(const char* variable, const QByteArray& value)
      : variable_(variable), saved_(qgetenv(variable)) {
    qputenv(variable, value);
  }
  ~EnvironmentOverride() { qputenv(variable_, saved_); }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
  const char* variable_;
  QByteArray saved_;
};
