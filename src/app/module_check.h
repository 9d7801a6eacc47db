#pragma once

#include <string>
#include <string_view>

// What the launcher finds wrong with the player module before it loads it.
// Loading is no way to find out: a truncated file dies of SIGBUS once mapped,
// a FIFO blocks the open while the lock is held, and a library of another
// build has run its constructors before any symbol could be looked up.
enum class ModuleFault {
  None,
  Missing,
  NotRegular,   // a FIFO, a directory, a device
  Unreadable,   // exists, but the open or a read failed
  NotLibrary,   // not an ELF shared object of this machine
  Truncated,    // shorter than its headers or its segments say
  ForeignBuild, // its build id is not the one this launcher was built with
};

struct ModuleInspection {
  ModuleFault fault = ModuleFault::None;
  int error = 0;       // errno, for Unreadable
  std::string buildId; // the GNU build id in lowercase hex; empty when it has none
};

// Reads what the loader would rely on, with a few preads on a descriptor
// opened without blocking: the ELF header, the program headers, the notes.
// Never reports ForeignBuild; the build id is left to the caller to compare.
ModuleInspection InspectModule(const char* path);

// InspectModule, and then the build id against the expected one.
ModuleInspection CheckModule(const char* path, std::string_view expectedBuildId);

// The fault as the end of a sentence that begins with the file's name
// ("is truncated"); empty for None.
std::string ModuleFaultText(const ModuleInspection& inspection);

// The build id of the module this launcher was linked with, in lowercase hex;
// generated at build time by tools/module_build_id.cpp.
extern const char kExpectedModuleBuildId[];
