/*
 * Builds and tears down the controller under test over the fixture's fakes, and counts the shuffle
 * positions marked as played.
 */
#include "support/control/controller_fixture.h"

ControllerTest::ControllerTest() {
  Rebuild();
}

ControllerTest::~ControllerTest() {
  // Released in the destructor body, before any member is destroyed, while the player, random
  // source and effects it was built over still exist.
  control.reset();
}

void ControllerTest::Rebuild(MediaPlayer& withPlayer, bool pollsByItself) {
  // The old controller is destroyed before the new one is made, so its teardown runs before
  // another controller uses the same fakes.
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
  // Found by object name among the controller's children, so it is null if no timer has that name.
  return control->findChild<QTimer*>(QStringLiteral("Timer1"));
}

int PlayedPositions(const PlayerState& state) {
  int played = 0;
  // Checks every position from 0 to kPlayedFlagCount - 1, so the result ranges from 0 to that
  // count.
  for (int position = 0; position < PlayerState::kPlayedFlagCount; ++position)
    played += state.Played(position) ? 1 : 0;
  return played;
}
