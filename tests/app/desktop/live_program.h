// The program itself, build/app/qorroad, run on a private desktop in a profile of its own: no start page, no
// network, no file of the user's touched.
#pragma once

#include "tests/xsession/xsession.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktoptest {

class LiveProgram {
public:
  LiveProgram();
  ~LiveProgram();

  // Starts it with `arguments` on the desktop; its main window is then found with MainWindow(). Once it has ended
  // it may be started again, on the same profile.
  bool Start(const xsession::Desktop& desktop, const std::vector<std::string>& arguments = {});
  // The main window ("Tesmira Road" in its title) once it shows, waited for up to a minute.
  xsession::XWindow MainWindow(const xsession::Desktop& desktop);
  // Starts it and waits until its main window is drawn (menu, bars, panes and the view) and settled: the main
  // window, or 0 with the reason in `why`.
  xsession::XWindow StartDrawn(const xsession::Desktop& desktop, std::string& why,
                               const std::vector<std::string>& arguments = {});
  // A new open territory made from the menu's command, through the mailslot; true once the main window settled.
  bool NewOpenTerritory(const xsession::Desktop& desktop);
  // A message posted to the main window through the program's mailslot, as another program does.
  bool Post(unsigned message, unsigned long wParam, long lParam);
  xsession::Program& Process() { return *program_; }
  // A folder of the program's profile for the test's files.
  const std::string& Documents() const { return documents_; }
  // The program's start-up trace and its error log.
  std::string Trace() const;
  // What the program keeps in its profile, as the file holds it.
  std::string Profile() const;

private:
  std::string root_;
  std::string documents_;
  std::vector<std::string> environment_;
  std::unique_ptr<xsession::Program> program_ = std::make_unique<xsession::Program>();
};

// build/artifacts/<name>, where pictures for people go.
std::string Artifact(const std::string& name);
// Pixels of the picture for which `match` (red, green, blue) holds, within the rectangle (picture coordinates).
int Count(const xsession::Image& image, const xsession::Rect& r, const std::function<bool(int, int, int)>& match);
// What the screen shows of a window's area: a maximised frame's border lies beyond the screen's edges, where
// nothing can be grabbed or watched.
xsession::Rect OnScreen(const xsession::Desktop& desktop, const xsession::Rect& area);

// A command of the main window's menu bar by mouse: the menu's title clicked at `title`, then, once the menu shows
// in `menuArea` and settles, the item at `item`; true when a window matching `comes` then shows. The way is walked
// again, three times at most, when a click was lost (a loaded machine still drawing, the frame not yet active).
// `opened`, when given, sees the menu open before the item is clicked.
xsession::XWindow MenuCommand(xsession::Desktop& desktop, const xsession::Rect& menuArea, int titleX, int titleY,
                              int itemX, int itemY, const xsession::WindowQuery& comes,
                              const std::function<void()>& opened = {});

// The raster binding dialog of a new open territory's underlay, as a user reaches it: the area picked in the
// objects' tree, its underlay in the parameters, the underlay's button, `picture` named in the file dialog. The
// dialog's window once it settled, or 0.
xsession::XWindow OpenRasterDialog(xsession::Desktop& desktop, const xsession::Rect& frame, const std::string& picture);

// The test's narrow literals are cp1251: the desktop's names are written as U"..." and made UTF-8.
std::string ReadFile(const std::string& path);
bool CopyFile(const std::string& from, const std::string& to);
// A 24-bit BMP of w x h pixels, bottom row first: squares of 20 pixels, light grey and purple.
bool WriteChequerBmp(const std::string& path, int w, int h);

}  // namespace desktoptest
