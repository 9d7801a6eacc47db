/*
 * Tests how the private runtime folder for the lock and hand-off files is chosen, and when the
 * program's own folder may receive hand-offs. ScopedEnv sets XDG_RUNTIME_DIR, TMPDIR and
 * XDG_CACHE_HOME for one loop case and puts back what it found when that case ends, so no setting
 * carries into the next case. A shared runtime folder, a symlink or a world-writable folder
 * planted where the TMPDIR fallback goes must each be refused with one reported problem. Every
 * folder returned must be a real directory that no group or other user can reach.
 */
#include "rules/runtime_paths.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or unsets an environment variable for the test's life.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copies the old value at once, because the pointer getenv returns may no longer be valid
    // after the setenv below.
    if (const char* old = std::getenv(name))
      old_ = old;
    // A null value unsets the variable, which is different from setting it to an empty string.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back what the constructor found: a variable that was unset is unset again rather than
  // left empty.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  // Keeps the caller's pointer, so the name must outlive this object; every caller here passes a
  // string literal.
  const char* name_;
  // Empty when the variable was unset at construction.
  std::optional<std::string> old_;
};

// The lock and the hand-off folder live where nobody but the user can plant
// or read them, whatever the environment gives.
TEST(RuntimePaths, ThePrivateFolderIsTheSessionsOrOneOfTheUsersOwn) {
  QTemporaryDir temporary;
  const std::string t = temporary.path().toStdString();
  // The folder the code under test is expected to create under TMPDIR, named with the effective
  // uid, for example ".../tmp/mellowdeck-1000" for uid 1000.
  const std::string own = t + "/tmp/mellowdeck-" + std::to_string(geteuid());
  const std::string cached = t + "/cache/mellowdeck";
  ASSERT_EQ(mkdir((t + "/tmp").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((t + "/session").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((t + "/shared").c_str(), 0777), 0);
  // The chmod comes after mkdir because the umask can strip bits from the mode given to mkdir;
  // 01777 makes the folder sticky and world-writable, like /tmp.
  ASSERT_EQ(chmod((t + "/shared").c_str(), 01777), 0);
  // Removes whatever an earlier case left at own, whether a folder or a link, and then plants this
  // case's trap; an empty string plants nothing, so the code creates the folder itself.
  const auto plant = [&](const char* how) {
    rmdir(own.c_str());
    unlink(own.c_str());
    if (std::string_view(how) == "link") {
      ASSERT_EQ(symlink((t + "/session").c_str(), own.c_str()), 0);
    } else if (std::string_view(how) == "open folder") {
      ASSERT_EQ(mkdir(own.c_str(), 0777), 0);
      ASSERT_EQ(chmod(own.c_str(), 0777), 0);
    }
  };
  // Each case gives the runtime variable (null means unset), what is planted, the folder expected
  // back and how many problems are reported.
  const struct {
    const char* runtime;
    const char* planted;
    std::string path;
    size_t problems;
  } cases[] = {
      {"session", "", t + "/session", 0},
      {nullptr, "", own, 0},
      {"", "", own, 0},
      {"shared", "", own, 1},
      {nullptr, "link", cached, 1},
      {nullptr, "open folder", cached, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.runtime ? c.runtime : "(unset)") + " " + c.planted);
    plant(c.planted);
    // An empty runtime name yields an empty variable rather than a path under t, which checks that
    // an empty variable is treated like an unset one.
    const std::string session = c.runtime && *c.runtime ? t + '/' + c.runtime : "";
    // These objects are declared inside the loop, so each case's environment is undone before the
    // next case plants its trap.
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime ? session.c_str() : nullptr);
    ScopedEnv tmp("TMPDIR", (t + "/tmp").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (t + "/cache").c_str());
    const RuntimeDirectory found = UserRuntimeDirectory();
    EXPECT_EQ(found.path, c.path);
    EXPECT_EQ(found.problems.size(), c.problems);
    struct stat status {};
    // lstat is used rather than stat, so a symlink that was returned fails S_ISDIR instead of
    // being followed to its target.
    ASSERT_EQ(lstat(found.path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 077, 0u);
  }
  // Both paths are plain joins onto whatever runtime folder is given.
  EXPECT_EQ(InstanceLockPath("/run/user/5"), "/run/user/5/_mellowdeck_.lock");
  EXPECT_EQ(RuntimeHandOffDirectory("/run/user/5"), "/run/user/5/mellowdeck");
}

TEST(RuntimePaths, OnlyAProgramFolderThatNobodyElseCanWriteServesHandOffs) {
  QTemporaryDir root;
  const auto path = [&](const char* name) { return root.filePath(name).toStdString(); };
  ASSERT_EQ(mkdir(path("own").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("shared").c_str(), 0777), 0);
  ASSERT_EQ(chmod(path("shared").c_str(), 01777), 0);
  ASSERT_EQ(mkdir(path("group").c_str(), 0775), 0);
  ASSERT_EQ(chmod(path("group").c_str(), 0775), 0);
  // The second argument marks an installed copy, which never serves hand-offs even from a folder
  // of the user's own.
  EXPECT_TRUE(ProgramDirectoryServesHandOffs(path("own"), false));
  EXPECT_FALSE(ProgramDirectoryServesHandOffs(path("own"), true)) << "an installed copy";
  EXPECT_FALSE(ProgramDirectoryServesHandOffs(path("shared"), false));
  EXPECT_FALSE(ProgramDirectoryServesHandOffs(path("group"), false));
  EXPECT_FALSE(ProgramDirectoryServesHandOffs(path("missing"), false));
  // Handing the folder to another uid works only with privilege; without it this check is left
  // out.
  if (chown(path("own").c_str(), geteuid() + 1, getegid()) == 0) {
    EXPECT_FALSE(ProgramDirectoryServesHandOffs(path("own"), false)) << "another user's";
  }
}

} // namespace
