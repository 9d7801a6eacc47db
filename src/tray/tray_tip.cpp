/*
 * Builds the tray tip from the product name, adds the title in parentheses only while playing or
 * paused, and cuts the result to kTipBytes.
 */
#include "tray/tray_tip.h"

#include "platform/product_name.h"
#include "rules/entry_rules.h"

namespace {

constexpr int kTipBytes = 127;

} // namespace

QByteArray TrayTip(TrayState state, const QByteArray& title) {
  QByteArray tip(kProductName);
  if (state == TrayState::Playing || state == TrayState::Paused)
    tip += " (" + title + ")";
  return CutToWholeCharacters(tip, kTipBytes);
}
