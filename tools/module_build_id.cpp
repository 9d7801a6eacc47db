// Writes the player module's build id into a source file of the launcher, so
// that the launcher refuses a module of any other build. It reads the id the
// way the launcher does, with the launcher's own code.
#include "app/module_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mdk_module_build_id MODULE SOURCE\n");
    return 2;
  }
  const std::string module = argv[1];
  const std::string output = argv[2];
  const ModuleInspection inspection = InspectModule(module.c_str());
  if (inspection.fault != ModuleFault::None) {
    std::fprintf(stderr, "mdk_module_build_id: %s %s\n", module.c_str(),
                 ModuleFaultText(inspection).c_str());
    return 1;
  }
  if (inspection.buildId.empty()) {
    std::fprintf(stderr, "mdk_module_build_id: %s carries no build id (link it with --build-id)\n",
                 module.c_str());
    return 1;
  }
  const std::string source =
      "// Made by mdk_module_build_id from the player module this launcher was built with.\n"
      "#include \"app/module_check.h\"\n"
      "\n"
      "const char kExpectedModuleBuildId[] = \"" +
      inspection.buildId + "\";\n";

  // Left untouched when the id is the same: a module relinked to the same
  // bytes then relinks no launcher.
  {
    std::ifstream existing(output, std::ios::binary);
    if (existing && std::string(std::istreambuf_iterator<char>(existing), {}) == source)
      return 0;
  }
  const std::string part = output + ".part";
  std::ofstream written(part, std::ios::binary | std::ios::trunc);
  written << source;
  written.close();
  if (!written || std::rename(part.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "mdk_module_build_id: cannot write %s\n", output.c_str());
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
