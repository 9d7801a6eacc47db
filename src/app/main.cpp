#include "app/command_line.h"
#include "app/file_size_signal.h"
#include "app/first_copy.h"
#include "app/instance_lock.h"
#include "app/module_check.h"
#include "app/second_launch.h"
#include "rules/runtime_paths.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <iostream>

// The launcher: it links neither the toolkit nor the media layer, so that a
// second launch costs little more than the files it leaves.

namespace {

std::filesystem::path ProgramDirectory() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

// The module lies beside the launcher in the build tree (and in copies of the
// two); an installed copy's lies in the library folder.
bool IsInstalled() {
  std::error_code ignored;
  return !std::filesystem::exists(ProgramDirectory() / MDK_FIRST_COPY_MODULE, ignored);
}

HandOffPlaces Places(const std::string& runtimeDirectory) {
  const std::string programDirectory = ProgramDirectory().native();
  return {ProgramDirectoryServesHandOffs(programDirectory, IsInstalled()) ? programDirectory : "",
          RuntimeHandOffDirectory(runtimeDirectory)};
}

int SecondLaunch(const std::vector<std::string>& paths, const std::string& runtimeDirectory) {
  std::error_code ignored;
  const std::string currentDirectory = std::filesystem::current_path(ignored).native();
  return RunSecondLaunch(paths, Places(runtimeDirectory), currentDirectory, std::cerr);
}

int TransportLaunch(const std::string& command, const std::string& runtimeDirectory) {
  return RunTransportLaunch(command, Places(runtimeDirectory), std::cerr);
}

std::filesystem::path FirstCopyModulePath() {
  const std::filesystem::path directory = ProgramDirectory();
  return IsInstalled() ? (directory / MDK_INSTALLED_FIRST_COPY_MODULE).lexically_normal()
                       : directory / MDK_FIRST_COPY_MODULE;
}

// The lock stays held in this process while the player loads and runs: no
// moment exists in which a second first copy could start.
int FirstCopy(char* programName, const std::vector<std::string>& paths, InstanceLock& lock) {
  const std::filesystem::path modulePath = FirstCopyModulePath();
  // Looked at before the loader maps it or runs a line of it: what is wrong
  // is said in a sentence, and the lock goes with the exit.
  const ModuleInspection inspection = CheckModule(modulePath.c_str(), kExpectedModuleBuildId);
  if (inspection.fault != ModuleFault::None) {
    std::cerr << "mellowdeck: the player cannot start: " << modulePath.native() << ' '
              << ModuleFaultText(inspection) << '\n';
    return 1;
  }
  void* module = dlopen(modulePath.c_str(), RTLD_LAZY | RTLD_LOCAL);
  const auto entry = module != nullptr
                         ? reinterpret_cast<FirstCopyEntry>(dlsym(module, kFirstCopyEntry))
                         : nullptr;
  if (entry == nullptr) {
    const char* reason = dlerror();
    std::cerr << "mellowdeck: the player cannot start: " << modulePath.native()
              << " did not load: " << (reason != nullptr ? reason : "no reason given") << '\n';
    return 1;
  }
  return entry(programName, paths, lock);
}

} // namespace

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  // A program started with no argv at all still runs, under its own name.
  static char ownName[] = "mellowdeck";
  char* programName = argc > 0 ? argv[0] : ownName;
  const CommandLine line = ParseCommandLine({argv + std::min(argc, 1), argv + argc});
  if (line.action == CommandLine::Action::Help || line.action == CommandLine::Action::Version) {
    std::cout << (line.action == CommandLine::Action::Help ? UsageText() : VersionText());
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  const RuntimeDirectory runtime = UserRuntimeDirectory();
  for (const std::string& problem : runtime.problems)
    std::cerr << "mellowdeck: " << problem << '\n';
  // Without a folder that only this user can write, a lock could be planted
  // by anybody: neither a player nor a hand-off would be safe.
  if (runtime.path.empty()) {
    std::cerr << "mellowdeck: cannot start: no private folder for the lock and the hand-offs\n";
    return 1;
  }
  InstanceLock lock(InstanceLockPath(runtime.path));
  if (line.action == CommandLine::Action::Transport) {
    if (lock.GetState() == InstanceLock::State::HeldElsewhere)
      return TransportLaunch(line.command, runtime.path);
    std::cerr << "mellowdeck: no player is running\n";
    return 1;
  }
  if (lock.GetState() == InstanceLock::State::HeldElsewhere)
    return SecondLaunch(line.paths, runtime.path);
  return FirstCopy(programName, line.paths, lock);
}
