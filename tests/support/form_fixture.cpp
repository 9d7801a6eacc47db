/*
 * Sets up and tears down the window under test, sending error boxes into the errors list for as
 * long as the fixture lives.
 */
#include "support/form_fixture.h"

#include "platform/widgets/error_box.h"

FormTest::FormTest() {
  // Installed before the first window is built, so errors raised during construction are caught
  // too.
  previousPresenter_ = SetErrorPresenter([this](const QString& message) { errors << message; });
  Rebuild();
}

FormTest::~FormTest() {
  // The window is destroyed before the earlier presenter comes back, so errors from its teardown
  // still land in the list.
  form.reset();
  SetErrorPresenter(std::move(previousPresenter_));
}

void FormTest::Rebuild(MediaPlayer& withPlayer, bool pollsByItself) {
  // The old window goes first, so only one window sits on the shared fakes at a time.
  form.reset();
  form = std::make_unique<TForm1>(FormPlatform{.control = {.player = withPlayer,
                                                           .random = random,
                                                           .programDirectory = programDir.path(),
                                                           .pollsByItself = pollsByItself},
                                               .tray = tray,
                                               .dialogs = dialogs});
}

void FormTest::SetList(const std::vector<QByteArray>& entries, int selected) {
  TheList().SetItems(entries);
  TheList().SetItemIndex(selected);
}
