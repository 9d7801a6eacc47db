#include "support/control/controller_fixture.h"

ControllerTest::ControllerTest() {
  Rebuild();
}

ControllerTest::~ControllerTest() {
  control.reset();
}

void ControllerTest::Rebuild(MediaPlayer& withPlayer, bool pollsByItself) {
  control.reset();
  control =
      std::make_unique<PlayerController>(ControllerPlatform{.player = withPlayer,
                                                            .random = random,
                                                            .programDirectory = programDir.path(),
                                                            .pollsByItself = pollsByItself},
                                         effects);
}

void ControllerTest::SetList(const std::vector<QByteArray>& entries, int selected) {
  TheList().SetItems(entries);
  TheList().SetItemIndex(selected);
}

QTimer* ControllerTest::Poll() const {
  return control->findChild<QTimer*>(QStringLiteral("Timer1"));
}

int ControllerTest::PlayedCount() const {
  int played = 0;
  for (int position = 0; position < PlayerState::kPlayedFlagCount; ++position)
    played += control->State().Played(position) ? 1 : 0;
  return played;
}

std::vector<std::string> ControllerTest::TakeCalls() {
  std::vector<std::string> calls;
  calls.swap(log.calls);
  return calls;
}
