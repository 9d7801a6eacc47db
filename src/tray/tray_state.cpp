#include "Mdkmain.h"

#include "platform/product_name.h"
#include "platform/tray_shell.h"
#include "tray/tray_icons.h"
#include "tray/tray_tip.h"

void TForm1::AddTrayIcon() {
  tray_.Add(LoadIconResource(QStringLiteral("MAINICON")), kProductName);
}

void TForm1::RemoveTrayIcon() {
  tray_.Delete();
}

// Follows the state's announcements: a repeated state is not one, so it
// refreshes nothing, not even a title that has changed.
void TForm1::ShowTrayState() {
  const PlayerState& state = controller_.State();
  // The state is set before it is first shown, so it is never Unset here.
  const size_t icon = state.Tray() == TrayState::Playing  ? 1
                      : state.Tray() == TrayState::Paused ? 2
                                                          : 0;
  tray_.Modify(StateIcons[icon], TrayTip(state.Tray(), state.CurrentTitle()));
}
