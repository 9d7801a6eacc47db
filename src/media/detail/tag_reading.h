#pragma once

#include "platform/media_player.h"

#include <gst/gst.h>

// Takes what a tag list says into tags: the fields it carries replace those
// it holds, the others stay.
void MergeTags(const GstTagList* list, MediaTags& tags);
