#include "tests/app/desktop/live_program.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <sys/stat.h>

namespace desktoptest {

using namespace xsession;

namespace {

constexpr unsigned kCommand = 0x0111;  // WM_COMMAND
constexpr unsigned long kNewOpenTerritory = 32850;

}  // namespace

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

int Count(const Image& image, const Rect& r, const std::function<bool(int, int, int)>& match)
{
  int n = 0;
  for (int y = std::max(r.y, 0); y < r.y + r.height && y < image.height; ++y) {
    for (int x = std::max(r.x, 0); x < r.x + r.width && x < image.width; ++x) {
      const std::uint32_t p = image.At(x, y);
      n += match(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF))
               ? 1
               : 0;
    }
  }
  return n;
}

Rect OnScreen(const Desktop& desktop, const Rect& area)
{
  const int right = std::min(area.x + area.width, desktop.Width());
  const int bottom = std::min(area.y + area.height, desktop.Height());
  Rect shown{std::max(area.x, 0), std::max(area.y, 0), 0, 0};
  shown.width = std::max(0, right - shown.x);
  shown.height = std::max(0, bottom - shown.y);
  return shown;
}

XWindow MenuCommand(Desktop& desktop, const Rect& menuArea, int titleX, int titleY, int itemX, int itemY,
                    const WindowQuery& comes, const std::function<void()>& opened)
{
  XWindow came = 0;
  for (int attempt = 0; attempt < 3 && came == 0; ++attempt) {
    const Image closed = desktop.Grab(menuArea);
    desktop.Click(titleX, titleY);
    if (!desktop.WaitForChange(menuArea, closed, 10s)) {
      continue;
    }
    desktop.WaitForStill(menuArea, 300ms, 5s);
    if (opened) {
      opened();
    }
    desktop.Click(itemX, itemY);
    came = desktop.FindWindow(comes, 10s);
  }
  return came;
}

XWindow OpenRasterDialog(Desktop& desktop, const Rect& frame, const std::string& picture)
{
  const Rect shown = OnScreen(desktop, frame);
  // Each click is harmless twice: a loaded machine may still be drawing the pane when one comes.
  XWindow files = 0;
  for (int attempt = 0; attempt < 3 && files == 0; ++attempt) {
    desktop.Click(frame.x + 148, frame.y + 195);  // the area in the tree
    desktop.WaitForStill(shown, 500ms, 10s);
    desktop.Click(frame.x + 177, frame.y + 654);  // its underlay in the parameters
    desktop.WaitForStill(shown, 500ms, 10s);
    desktop.Click(frame.x + 225, frame.y + 654);  // the underlay's button
    files = desktop.FindWindow(ByName(Utf8(U"Открыть")).Class("qorroad"), 15s);
  }
  if (files == 0) {
    return 0;
  }
  desktop.WaitForStill(desktop.Geometry(files), 300ms, 5s);
  if (!desktop.Type(std::u32string(picture.begin(), picture.end())) || !desktop.Key("Return")) {
    return 0;
  }
  const XWindow dialog = desktop.FindWindow(ByName(Utf8(U"Выбор графического файла")).Class("qorroad"), 20s);
  if (dialog != 0) {
    desktop.WaitForStill(desktop.Geometry(dialog), 500ms, 20s);
  }
  return dialog;
}

std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool CopyFile(const std::string& from, const std::string& to)
{
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in.good() && out.good();
}

bool WriteChequerBmp(const std::string& path, int w, int h)
{
  const int stride = (w * 3 + 3) & ~3;
  const std::uint32_t pixels = static_cast<std::uint32_t>(stride * h);
  std::string bytes = "BM";
  auto put = [&bytes](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) {
      bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
  };
  put(54 + pixels, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(w), 4);
  put(static_cast<std::uint32_t>(h), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(pixels, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool light = (x / 20 + y / 20) % 2 == 0;
      bytes += static_cast<char>(light ? 230 : 160);             // blue
      bytes += static_cast<char>(light ? 230 : 40);              // green
      bytes += static_cast<char>(light ? 230 : 200);             // red
    }
    bytes.append(static_cast<std::size_t>(stride - w * 3), '\0');
  }
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return out.good();
}

LiveProgram::LiveProgram()
{
  char root[] = "/tmp/tqr-desktop-XXXXXX";
  if (mkdtemp(root) == nullptr) {
    return;
  }
  root_ = root;
  documents_ = root_ + "/docs";
  const std::string bin = root_ + "/data/Marvesta/Tesmira Road/Bin";
  for (const std::string& dir : {root_ + "/data", root_ + "/data/Marvesta", root_ + "/data/Marvesta/Tesmira Road",
                                 bin, root_ + "/config", documents_, root_ + "/profile", root_ + "/run"}) {
    mkdir(dir.c_str(), 0700);
  }
  const std::string servers = std::string(TESMIRA_BUILD_DIR) + "/outside/servers/";
  CopyFile(servers + "QorRoad.qord", bin + "/QorRoad.qord");
  CopyFile(servers + "QorRoad.qorp", bin + "/QorRoad.qorp");
  // No start page, update check or depth warning; the web site is a closed port of this machine.
  std::ofstream(root_ + "/profile/profile") << "tesmira-profile 1\n"
                                               "section \"Settings\"\n"
                                               "int \"StartPage\" 0\n"
                                               "int \"SendInfo\" 0\n"
                                               "int \"ShowZBuffer\" 0\n"
                                               "section \"Network\"\n"
                                               "string \"Site\" \"http://127.0.0.1:1\"\n"
                                               "string \"CatalogueIndex\" \"http://127.0.0.1:1/plugins.xml\"\n"
                                               "string \"CatalogueFolder\" \"http://127.0.0.1:1/\"\n"
                                               "end\n";
  environment_ = {"XDG_DATA_HOME=" + root_ + "/data", "XDG_CONFIG_HOME=" + root_ + "/config",
                  "XDG_DOCUMENTS_DIR=" + documents_, "TESMIRA_PROFILE_DIR=" + root_ + "/profile",
                  "XDG_RUNTIME_DIR=" + root_ + "/run", "TESMIRA_PRESENTER=x11", "TESMIRA_TEST=",
                  "ASAN_OPTIONS=detect_leaks=0"};
}

LiveProgram::~LiveProgram()
{
  program_->Stop();
  if (!root_.empty()) {
    std::string command = "rm -rf '" + root_ + "'";
    [[maybe_unused]] int rc = std::system(command.c_str());
  }
}

bool LiveProgram::Start(const Desktop& desktop, const std::vector<std::string>& arguments)
{
  std::vector<std::string> argv{QORROAD};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = environment_;
  environment.push_back("DISPLAY=" + desktop.Name());
  mkdir((std::string(TESMIRA_BUILD_DIR) + "/Bin").c_str(), 0755);
  if (program_->Pid() > 0) {
    if (!program_->Wait(0ms)) {
      return false;  // still running
    }
    program_ = std::make_unique<Program>();
  }
  return program_->Start(argv, environment, std::string(TESMIRA_BUILD_DIR) + "/Bin");
}

XWindow LiveProgram::MainWindow(const Desktop& desktop)
{
  return desktop.FindWindow(ByName("Tesmira Road").Class("qorroad").Pid(program_->Pid()), 60s);
}

XWindow LiveProgram::StartDrawn(const Desktop& desktop, std::string& why, const std::vector<std::string>& arguments)
{
  if (!Start(desktop, arguments)) {
    why = "the program did not start";
    return 0;
  }
  const XWindow main = MainWindow(desktop);
  if (main == 0) {
    why = "no main window: " + Trace();
    return 0;
  }
  Rect shown;
  if (!WaitUntil(
          [&] {
            shown = OnScreen(desktop, desktop.Geometry(main));
            return shown.width > 0 && desktop.Grab(shown).Colours(12) >= 12;
          },
          90s, 200ms)) {
    why = "the main window was never drawn";
    return 0;
  }
  desktop.WaitForStill(shown, 1s, 60s);
  return main;
}

bool LiveProgram::NewOpenTerritory(const Desktop& desktop)
{
  const XWindow main = MainWindow(desktop);
  return main != 0 && Post(kCommand, kNewOpenTerritory, 0) &&
         desktop.WaitForStill(OnScreen(desktop, desktop.Geometry(main)), 1s, 60s);
}

bool LiveProgram::Post(unsigned message, unsigned long wParam, long lParam)
{
  std::vector<std::string> environment = environment_;
  // The mailslot may not be open yet right after the start: a few tries.
  return WaitUntil(
      [&] {
        Program post;
        return post.Start({QORR_POST, std::to_string(message), std::to_string(wParam), std::to_string(lParam)},
                          environment) &&
               post.Wait(10s) == 0;
      },
      10s, 200ms);
}

std::string LiveProgram::Profile() const { return ReadFile(root_ + "/profile/profile"); }

std::string LiveProgram::Trace() const
{
  return ReadFile(root_ + "/data/Marvesta/Tesmira Road/Bin/qorroad.log");
}

}  // namespace desktoptest
