#include <QCoreApplication>
#include <gtest/gtest.h>

// The controller's rules run without a GUI: no display, no widgets, the
// plain application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
