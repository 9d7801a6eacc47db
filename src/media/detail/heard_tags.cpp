/*
 * Keeps two tag sets under one lock: incoming_ gathers what the outputs' tag messages say, and
 * heard_ follows it, except from SwitchBegins to SwitchHeard, when heard_ keeps the file before.
 */
#include "media/detail/heard_tags.h"

#include "media/detail/tag_reading.h"

void GstHeardTags::Forget() {
  const std::lock_guard lock(mutex_);
  heard_ = incoming_ = {};
  incomingHeard_ = true;
}

bool GstHeardTags::Take(GstMessage* message) {
  if (!GST_OBJECT_FLAG_IS_SET(GST_MESSAGE_SRC(message), GST_ELEMENT_FLAG_SINK))
    return false;
  GstTagList* list = nullptr;
  gst_message_parse_tag(message, &list);
  bool heard = false;
  {
    const std::lock_guard lock(mutex_);
    const MediaTags before = incoming_;
    MergeTags(list, incoming_);
    // Only a change counts, so a repeated message returns false; during a switch the change waits
    // in incoming_ until SwitchHeard.
    heard = incomingHeard_ && incoming_ != before;
    if (heard)
      heard_ = incoming_;
  }
  gst_tag_list_unref(list);
  return heard;
}

void GstHeardTags::SwitchBegins() {
  const std::lock_guard lock(mutex_);
  incoming_ = {};
  incomingHeard_ = false;
}

void GstHeardTags::SwitchHeard() {
  const std::lock_guard lock(mutex_);
  heard_ = incoming_;
  incomingHeard_ = true;
}

MediaTags GstHeardTags::Heard() const {
  const std::lock_guard lock(mutex_);
  return heard_;
}
