/*
 * Registers the three compiled-in resource collections so their ":/" paths resolve.
 */
#include "platform/resources.h"

#include <QtGlobal>

void InitResources() {
  Q_INIT_RESOURCE(mellowdeck);
  Q_INIT_RESOURCE(pictures);
  Q_INIT_RESOURCE(translations);
}
