#include "app/first_copy.h"

#include "Help.h"
#include "Mdkmain.h"
#include "app/after_first_paint.h"
#include "app/desktop_theme.h"
#include "app/handoff_watch.h"
#include "app/termination_signals.h"
#include "media/gst_media_player.h"
#include "media/gst_runtime.h"
#include "mpris/mpris_service.h"
#include "platform/font_config_ahead.h"
#include "platform/legible_faces.h"
#include "platform/program_dir.h"
#include "platform/random_source.h"
#include "platform/translations.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/qt_file_dialogs.h"
#include "platform/widgets/system_tray_shell.h"
#include "rules/entry_batch.h"
#include "rules/entry_expansion.h"
#include "rules/entry_rules.h"
#include "rules/runtime_paths.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <dlfcn.h>
#include <optional>

namespace {

// Whether this module lies beside the launcher, as in the build tree, rather
// than in the library folder of an installed copy.
bool IsBesideProgram(const QString& programDirectory) {
  Dl_info self{};
  return dladdr(reinterpret_cast<void*>(&IsBesideProgram), &self) != 0 &&
         self.dli_fname != nullptr &&
         QFileInfo(QFileInfo(QFile::decodeName(self.dli_fname)).canonicalFilePath())
                 .absolutePath() == programDirectory;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
MellowdeckFirstCopy(char* programName, const std::vector<std::string>& paths, InstanceLock& lock) {
  // Checked here as well: a change of one side alone must not link.
  static_assert(std::is_same_v<FirstCopyEntry, decltype(&MellowdeckFirstCopy)>);
  // First of all: a signal that comes while the rest starts is kept for the
  // event loop instead of ending the process with no teardown.
  CatchTerminationSignals();
  FontConfigAhead fonts;
  // The media layer gets ready while the toolkit connects to the display and
  // builds the window, with the plug-ins that every play needs and the WAV
  // parser. The other formats' decoders are left to their first file: loaded
  // here they cost 35 MB and, on two cores, delay the window by more than
  // the head start gains.
  PrepareGstInBackground({"coreelements", "playback", "typefindfunctions", "audioconvert",
                          "audioresample", "audiobuffersplit", "volume", "autodetect", "wavparse"});
  // The first file prerolls meanwhile too, and the open that the window's
  // start makes takes it over. The folders and lists among the arguments are
  // read first, so that what prerolls is the file that plays first, not a
  // list that the media layer would search every decoder for in vain.
  std::vector<QByteArray> arguments;
  for (const std::string& path : paths)
    arguments.push_back(QByteArray::fromStdString(path));
  Expansion expansion = ExpandEntries(std::move(arguments));
  GstMediaPlayer player;
  if (const auto first = FirstKeptEntry(expansion.entries); first != expansion.entries.end())
    player.OpenAhead(FileNameForPlayStep(*first).toStdString());
  // The toolkit gets the program name alone: every argument is a media path,
  // not an option of Qt's (-platform, -style, -reverse, -session ...).
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};
  QtsOwnDesktopTheme theme;
  QApplication app(qtArgc, qtArgv);
  theme.Restore();
  // No display name: Qt would append it to every caption. The name and the
  // desktop entry give the windows their class and Wayland application id,
  // however the program file is called.
  QApplication::setApplicationName(QStringLiteral("Mellowdeck"));
  QGuiApplication::setDesktopFileName(QStringLiteral("mellowdeck"));
  const Translations translations;
  UseLegibleFaces();
  try {
    const QString programDirectory = ProgramDirectory();
    const bool programServes = ProgramDirectoryServesHandOffs(
        QFile::encodeName(programDirectory).toStdString(), !IsBesideProgram(programDirectory));
    QStringList handOffDirectories;
    if (programServes)
      handOffDirectories << programDirectory;
    // Made now so that it can be watched; one that is not safely ours is not read.
    const std::string runtime = UserRuntimeDirectory().path;
    if (!runtime.empty())
      if (const std::string fallback = RuntimeHandOffDirectory(runtime);
          EnsurePrivateDirectory(fallback))
        handOffDirectories << QFile::decodeName(fallback.c_str());

    SystemTrayShell tray;
    QtFileDialogs dialogs;
    CLibraryRandom random;
    fonts.Wait();
    TForm1 form({.control = {.player = player,
                             .random = random,
                             .programDirectory = programDirectory,
                             .programDirectoryServesHandOffs = programServes,
                             .handOffDirectories = handOffDirectories.mid(programServes ? 1 : 0)},
                 .tray = tray,
                 .dialogs = dialogs});
    PlayerController& controller = form.Controller();
    dialogs.SetParent(&form);
    QObject::connect(&form, &TForm1::Closed, &app, &QApplication::quit);
    TerminationWatch termination([&controller] {
      controller.Run(Command::Exit);
      // The exit command only asks the loops to end, and before the main loop
      // runs nothing hears it; a signal must also end a box's loop at once.
      QCoreApplication::exit(0);
    });
    HandOffWatch watch(handOffDirectories, [&controller] {
      controller.Perform([&controller] { controller.ReadHandOffFiles(); });
    });
    controller.SetHandOffWatched(
        [watching = QPointer<HandOffWatch>(&watch)](const QString& directory) {
          return watching && watching->Watches(directory);
        });
    form.FormCreate(std::move(expansion));
    std::optional<TForm2> manual;
    std::optional<MprisService> mpris;
    // A signal taken in a box of the start-up has run the exit command already.
    if (!termination.Ending()) {
      form.show();
      // The manual window, hidden until asked for, and the desktop's media
      // controls on the session bus come once the window shows its first
      // picture: nothing can ask for either before the loop runs. A desktop
      // without a bus plays on without the controls.
      AfterFirstPaint(form, [&] {
        manual.emplace(programDirectory);
        form.SetManualWindow(&*manual);
        mpris.emplace(controller, QDBusConnection::sessionBus(),
                      QFile::decodeName(runtime.c_str()));
      });
      QApplication::exec();
    }
    mpris.reset();
    // Released before the window's teardown: a launch made from here on starts
    // as the first copy instead of leaving files that nobody reads any more.
    lock.Release();
  } catch (const std::exception& error) {
    lock.Release();
    // No window is left to close, but a signal must still end this last box.
    TerminationWatch lastBox([] { QCoreApplication::exit(0); });
    ShowErrorBox(QString::fromLocal8Bit(error.what()));
  }
  return 0;
}
