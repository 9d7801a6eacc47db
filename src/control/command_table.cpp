/*
 * Holds the one table of commands and the three lookups into it. Each row ties a Command to the
 * controls, keys and remote method that reach it, a gate given as a pointer to a CommandStates
 * member, and a PlayerController action. CommandTable hands out the whole array, RowOf finds a row
 * by its command, and RowOfRemoteMethod finds one by the desktop's method name.
 */
#include "control/command_table.h"

#include "control/player_controller.h"

#include <QtGlobal>
#include <algorithm>

namespace {

using Keys = std::array<QKeyCombination, 2>;
using C = PlayerController;

// Rows with a toolbar button come first, in toolbar order, as CommandTable promises for Tab;
// moving such a row changes where Tab goes. An empty {} leaves a field with no item, button, keys
// or remote method, nullptr means no spoken name or no gate, and Keys with one entry leaves the
// second key empty.
const CommandRow kCommands[] = {
    {Command::NewList,
     "removeall1",
     "TB_New",
     QT_TRANSLATE_NOOP("TForm1", "new list"),
     {},
     {},
     nullptr,
     &C::RemoveAll},
    {Command::LoadList,
     "loadlist1",
     "TB_Load",
     QT_TRANSLATE_NOOP("TForm1", "load list"),
     {},
     {},
     nullptr,
     &C::LoadList},
    {Command::SaveList,
     "savelist1",
     "TB_Save",
     QT_TRANSLATE_NOOP("TForm1", "save list"),
     {},
     {},
     &CommandStates::save,
     &C::SaveList},
    {Command::AppendFiles,
     "appendmusicfile1",
     "ToolButton1",
     QT_TRANSLATE_NOOP("TForm1", "append media files"),
     Keys{Qt::CTRL | Qt::Key_O},
     {},
     nullptr,
     &C::AppendFiles},
    {Command::Play, "startplay1", "TB_Start", QT_TRANSLATE_NOOP("TForm1", "start"),
     Keys{Qt::Key_MediaPlay}, "Play", &CommandStates::start, &C::StartPlay},
    {Command::Pause, "pauseplay1", "TB_Pause", QT_TRANSLATE_NOOP("TForm1", "pause"),
     Keys{Qt::Key_MediaPause}, "Pause", &CommandStates::pause, &C::PausePlay},
    {Command::Stop, "stopplay1", "TB_Stop", QT_TRANSLATE_NOOP("TForm1", "stop"),
     Keys{Qt::Key_MediaStop}, "Stop", &CommandStates::stop, &C::StopPlay},
    {Command::Previous, "previousfile1", "TB_Prev", QT_TRANSLATE_NOOP("TForm1", "previous file"),
     Keys{Qt::CTRL | Qt::Key_Left, Qt::Key_MediaPrevious}, "Previous", &CommandStates::previous,
     &C::PreviousFile},
    {Command::Next, "nextfile1", "TB_Next", QT_TRANSLATE_NOOP("TForm1", "next file"),
     Keys{Qt::CTRL | Qt::Key_Right, Qt::Key_MediaNext}, "Next", &CommandStates::next, &C::NextFile},
    {Command::RandomPlay,
     "random1",
     "TB_Random",
     QT_TRANSLATE_NOOP("TForm1", "random play"),
     {},
     {},
     nullptr,
     &C::ToggleRandomPlay},
    {Command::ContinuousPlay,
     "autorepeat1",
     "TB_AutoPlay",
     QT_TRANSLATE_NOOP("TForm1", "continuous play"),
     {},
     {},
     nullptr,
     &C::ToggleContinuousPlay},
    {Command::HideInTray,
     {},
     "ninja",
     QT_TRANSLATE_NOOP("TForm1", "hide in the tray"),
     {},
     {},
     nullptr,
     &C::HideInTray},
    {Command::RemoveSelected, "removemusicfile1", {}, nullptr, {}, {}, nullptr, &C::RemoveSelected},
    {Command::CopySelected, "copyto1", {}, nullptr, {}, {}, nullptr, &C::CopySelected},
    // The play or pause that one key means: its own gate is the one of the
    // command it turns out to be.
    {Command::PlayOrPause,
     {},
     {},
     nullptr,
     Keys{Qt::Key_MediaTogglePlayPause},
     "PlayPause",
     nullptr,
     &C::PlayOrPause},
    // A step of the volume, as a notch of the wheel over the progress bar.
    {Command::VolumeUp,
     {},
     {},
     nullptr,
     Keys{Qt::CTRL | Qt::Key_Up, Qt::Key_VolumeUp},
     {},
     nullptr,
     &C::VolumeUp},
    {Command::VolumeDown,
     {},
     {},
     nullptr,
     Keys{Qt::CTRL | Qt::Key_Down, Qt::Key_VolumeDown},
     {},
     nullptr,
     &C::VolumeDown},
    {Command::ToggleSubtitles, {}, {}, nullptr, Keys{Qt::Key_V}, {}, nullptr, &C::ToggleSubtitles},
    {Command::ShowWindow, "Openmainwindows1", {}, nullptr, {}, "Raise", nullptr, &C::ShowWindow},
    {Command::ShowManual, "aboutandmanual1", {}, nullptr, {}, {}, nullptr, &C::ShowManual},
    {Command::Exit, "exit1", {}, nullptr, Keys{Qt::CTRL | Qt::Key_Q}, "Quit", nullptr, &C::Exit},
};

} // namespace

// The span covers the whole array, so callers see the rows in their declared order.
std::span<const CommandRow> CommandTable() {
  return kCommands;
}

// Precondition: the command has a row in kCommands. The first matching row is returned, and each
// Command appears once.
const CommandRow& RowOf(Command command) {
  return *std::find_if(std::begin(kCommands), std::end(kCommands),
                       [command](const CommandRow& row) { return row.command == command; });
}

// An empty name must match nothing, yet many rows have an empty remoteMethod. Without this check
// the search would return NewList, the first of those rows.
const CommandRow* RowOfRemoteMethod(std::string_view method) {
  if (method.empty())
    return nullptr;
  const auto found =
      std::find_if(std::begin(kCommands), std::end(kCommands),
                   [method](const CommandRow& row) { return row.remoteMethod == method; });
  // Play, Pause, Stop, Previous, Next, PlayPause, Raise and Quit each appear in one row only, so
  // the first match is the only one.
  return found == std::end(kCommands) ? nullptr : &*found;
}
