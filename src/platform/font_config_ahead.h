#pragma once

#include <thread>

// Fontconfig reads its configuration (dozens of XML files, a sixth of the
// window's start) the first time any face is looked up, which the window's
// first text does. Begun on a thread of its own as the program starts, the
// reading overlaps the loading of the toolkit, and the window waits only for
// what is left of it.
class FontConfigAhead {
public:
  FontConfigAhead();
  ~FontConfigAhead();
  FontConfigAhead(const FontConfigAhead&) = delete;
  FontConfigAhead& operator=(const FontConfigAhead&) = delete;

  // Returns once the configuration is read; call before the first text.
  void Wait();

private:
  std::thread reading_;
};
