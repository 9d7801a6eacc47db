/*
 * Starts the real program on its own X server with a chosen XDG_CURRENT_DESKTOP and
 * QT_QPA_PLATFORMTHEME. It waits for a visible window of that process, then reads /proc/<pid>/maps
 * to see whether libgtk-3.so is loaded. Desktops that are GTK's own must not bring GTK in; only a
 * theme the user names as gtk3 may. Each case launches and stops its own copy of the program.
 */
#include "display_server.h"
#include "support/program_fixture.h"
#include "support/session_bus.h"
#include "support/skip_missing.h"
#include "support/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>

namespace {

// The real program on an X server, as a desktop of GTK's starts it: the GTK
// theme plug-in, and GTK with it, stays out of the process unless the user
// names that theme.
class DesktopTheme : public ProgramTest {
protected:
  // Whether GTK is in the started program's memory once its window shows.
  bool StartsGtk(const QString& desktop, const QString& theme) {
    // The server's display variables replace any inherited ones. XDG_RUNTIME_DIR is set back to
    // the value saved when the fixture was built, where the program keeps its lock.
    environment = server.Environment(environment);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("XDG_CURRENT_DESKTOP", desktop);
    // Any theme inherited or left by the last case is removed first, so an empty theme really
    // names none.
    environment.remove("QT_QPA_PLATFORMTHEME");
    if (!theme.isEmpty())
      environment.insert("QT_QPA_PLATFORMTHEME", theme);
    firstCopy = Launch({});
    const QString pid = QString::number(firstCopy->processId());
    EXPECT_TRUE(WaitFor(
        [&] {
          return !RunTool(server.Environment(QProcessEnvironment::systemEnvironment()),
                          QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", pid})
                      .trimmed()
                      .isEmpty();
        },
        10000))
        << "no window";
    // The maps are read while the program still runs. If the file cannot be opened, the case
    // counts as GTK absent.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    const bool gtk = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgtk-3.so");
    // Stopping and releasing the copy lets the next case launch a fresh one on the same server.
    StopProcess(*firstCopy);
    firstCopy.reset();
    return gtk;
  }

  // Initialised from the fixture's environment before StartsGtk changes it, so every case restores
  // the same runtime directory.
  const QString runtime = environment.value("XDG_RUNTIME_DIR");
  DisplayServer server{DisplayServer::Kind::X11};
};

TEST_F(DesktopTheme, GtkStaysOutUnlessTheUserNamesItsTheme) {
  if (!server.Problem().isEmpty())
    MDK_SKIP_MISSING() << server.Problem().toStdString();
  if (QStandardPaths::findExecutable("xdotool").isEmpty())
    MDK_SKIP_MISSING() << "needs xdotool (scripts/install-deps installs it)";
  // Without Qt's GTK theme plug-in the gtk3 case could not load GTK, so the test is skipped
  // instead.
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platformthemes/libqgtk3.so")))
    MDK_SKIP_MISSING() << "needs Qt's GTK theme plug-in (scripts/install-deps installs it)";
  // "ubuntu:GNOME" is a colon-separated desktop list that ends in GNOME; it must keep GTK out as
  // plain GNOME does.
  const struct {
    const char* desktop;
    const char* theme;
    bool gtk;
  } cases[] = {
      {"GNOME", "", false},
      {"ubuntu:GNOME", "", false},
      {"X-Cinnamon", "", false},
      {"GNOME", "gtk3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.desktop) + " with theme \"" + c.theme + '"');
    EXPECT_EQ(StartsGtk(QString::fromLatin1(c.desktop), QString::fromLatin1(c.theme)), c.gtk);
  }
}

} // namespace
