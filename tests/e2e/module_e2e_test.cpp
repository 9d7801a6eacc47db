#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

namespace {

class ModuleEndToEnd : public ProgramTest {
protected:
  static QString BuiltModule() {
    return QFileInfo(QStringLiteral(MDK_BINARY))
        .dir()
        .filePath(QStringLiteral("libmellowdeck-player.so"));
  }
  // The fixture's program folder holds a good copy; a case starts from one.
  bool PutGoodModule(const QString& module) {
    if (QFileInfo(module).isDir() && !QDir().rmdir(module))
      return false;
    QFile::remove(module);
    return QFile::copy(BuiltModule(), module);
  }
};

// However the module is broken, the launch ends by itself in one sentence that
// names the file and its fault, runs none of the file, and leaves the lock free
// for the next launch. Unchecked, a cut module dies of SIGBUS once mapped (or,
// cut only in its debug sections, runs), a FIFO hangs the launch with the lock
// held, and a stranger's constructors run.
TEST_F(ModuleEndToEnd, ABrokenModuleIsRefusedInOneLineWithTheLockLeftFree) {
  // The launcher names the module as it finds it from its own resolved path.
  const QString folder = QFileInfo(programDir.path()).canonicalFilePath();
  const QString module = folder + QStringLiteral("/libmellowdeck-player.so");
  const QString installed =
      QDir::cleanPath(folder + QStringLiteral("/" MDK_INSTALLED_FIRST_COPY_MODULE));
  const QString marker = runtimeDir.filePath(QStringLiteral("foreign-constructor-ran"));
  environment.insert("MDK_FOREIGN_MODULE_MARKER", marker);
  const QByteArray fifo = QFile::encodeName(module);

  const struct {
    const char* name;
    std::function<bool()> breakModule;
    QString named;
    const char* fault;
  } cases[] = {
      {"missing", [&] { return QFile::remove(module); }, installed, "is missing"},
      {"cut to half",
       [&] {
         QFile file(module);
         return file.resize(file.size() / 2);
       },
       module, "is truncated"},
      {"a FIFO in its place",
       [&] { return QFile::remove(module) && mkfifo(fifo.constData(), 0600) == 0; }, module,
       "is not a regular file"},
      {"a directory in its place", [&] { return QFile::remove(module) && QDir().mkdir(module); },
       module, "is not a regular file"},
      {"text in its place",
       [&] {
         QFile file(module);
         return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write("not a library\n") > 0;
       },
       module, "is not a shared library for this machine"},
      {"a library of another build with the entry's name",
       [&] {
         return QFile::remove(module) && QFile::copy(QStringLiteral(MDK_FOREIGN_MODULE), module);
       },
       module, "belongs to another build"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PutGoodModule(module));
    ASSERT_TRUE(c.breakModule());

    const auto launch = Launch({"a.wav"});
    if (!launch->waitForFinished(15000)) {
      ADD_FAILURE() << "the launch hung, or became a player";
      continue;
    }
    EXPECT_EQ(launch->exitStatus(), QProcess::NormalExit) << "it died of a signal";
    EXPECT_EQ(launch->exitCode(), 1);
    EXPECT_EQ(
        launch->readAllStandardError().toStdString(),
        ("mellowdeck: the player cannot start: " + c.named + ' ' + c.fault + '\n').toStdString());
    EXPECT_FALSE(QFileInfo::exists(marker)) << "the foreign module's constructor ran";
    EXPECT_EQ(HoldLock()->GetState(), InstanceLock::State::Acquired) << "the launch left it held";
  }
}

} // namespace
