// Files dropped on the live program from another program through the X drag-and-drop protocol (XDND), as a file
// manager drops them: a name the program's code page cannot spell is named to the user in a warning over the main
// window, and the file beside it that the program can open opens once the warning is answered.
#include "tests/app/desktop/live_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace xsession;
using desktoptest::LiveProgram;

std::string Artifact(const std::string& name) { return std::string(TESMIRA_ARTIFACTS_DIR) + "/" + name; }

std::string Sample() { return std::string(TESMIRA_SOURCE_DIR) + "/tests/document/fuzz/corpus/v6.0.42.0.qorr5"; }

// A file:// uri of a UTF-8 path, every byte but the unreserved ones escaped.
std::string FileUri(const std::string& path)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// The other side of a drop: a window of its own connection that owns XdndSelection and hands out a uri list.
class DropSource {
public:
  explicit DropSource(const std::string& display) : dpy_(XOpenDisplay(display.c_str()))
  {
    if (dpy_ != nullptr) {
      window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
      XSetSelectionOwner(dpy_, Atom("XdndSelection"), window_, CurrentTime);
    }
  }
  ~DropSource()
  {
    if (dpy_ != nullptr) {
      XDestroyWindow(dpy_, window_);
      XCloseDisplay(dpy_);
    }
  }
  DropSource(const DropSource&) = delete;
  DropSource& operator=(const DropSource&) = delete;

  // Enters `target`, moves to the screen point, drops, and serves the list until the target says it has finished.
  bool Drop(XWindow target, int x, int y, const std::string& uris)
  {
    if (dpy_ == nullptr) {
      return false;
    }
    Send(target, "XdndEnter", {static_cast<long>(window_), 5L << 24, static_cast<long>(Atom("text/uri-list")), 0, 0});
    Send(target, "XdndPosition",
         {static_cast<long>(window_), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
          static_cast<long>(Atom("XdndActionCopy"))});
    bool accepted = false;
    if (!Serve(uris, "XdndStatus", &accepted) || !accepted) {
      return false;
    }
    Send(target, "XdndDrop", {static_cast<long>(window_), 0, CurrentTime, 0, 0});
    return Serve(uris, "XdndFinished", nullptr);
  }

private:
  ::Atom Atom(const char* name) { return XInternAtom(dpy_, name, 0); }

  void Send(XWindow target, const char* type, std::initializer_list<long> data)
  {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = Atom(type);
    e.xclient.format = 32;
    int i = 0;
    for (long v : data) {
      e.xclient.data.l[i++] = v;
    }
    XSendEvent(dpy_, target, 0, NoEventMask, &e);
    XFlush(dpy_);
  }

  // Answers requests for the list until a client message of `until` comes (its first flag to `flag`).
  bool Serve(const std::string& uris, const char* until, bool* flag)
  {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      while (XPending(dpy_) > 0) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == ClientMessage && e.xclient.message_type == Atom(until)) {
          if (flag != nullptr) {
            *flag = (e.xclient.data.l[1] & 1) != 0;
          }
          return true;
        }
        if (e.type == SelectionRequest) {
          const XSelectionRequestEvent& r = e.xselectionrequest;
          XEvent reply{};
          reply.xselection.type = SelectionNotify;
          reply.xselection.requestor = r.requestor;
          reply.xselection.selection = r.selection;
          reply.xselection.target = r.target;
          reply.xselection.time = r.time;
          reply.xselection.property = None;
          if (r.target == Atom("text/uri-list")) {
            XChangeProperty(dpy_, r.requestor, r.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
            reply.xselection.property = r.property;
          }
          XSendEvent(dpy_, r.requestor, 0, NoEventMask, &reply);
          XFlush(dpy_);
        }
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  _XDisplay* dpy_ = nullptr;
  ::Window window_ = 0;
};

TEST(DroppedNames, ANameTheCodePageCannotSpellIsToldAndTheOtherFileOpens)
{
  std::string why;
  auto desktop = Desktop::Start({}, &why);
  if (!desktop) {
    GTEST_SKIP() << why;
  }
  LiveProgram program;
  const std::string unspellable = program.Documents() + "/" + Utf8(U"План 東京.qorr5");
  const std::string good = program.Documents() + "/" + Utf8(U"Дорога.qorr5");
  ASSERT_TRUE(desktoptest::CopyFile(Sample(), unspellable));
  ASSERT_TRUE(desktoptest::CopyFile(Sample(), good));
  ASSERT_TRUE(program.Start(*desktop));
  const XWindow main = program.MainWindow(*desktop);
  ASSERT_NE(main, 0u) << program.Trace();
  const Rect frame = desktop->Geometry(main);
  ASSERT_TRUE(desktop->WaitForStill(frame, 1s, 60s));

  DropSource source(desktop->Name());
  ASSERT_TRUE(source.Drop(main, frame.x + frame.width / 2, frame.y + frame.height / 2,
                          FileUri(unspellable) + "\r\n" + FileUri(good) + "\r\n"));

  // The warning: a dialog of the program over its main window, other than the main window.
  XWindow box = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (XWindow w : desktop->ClientWindows()) {
          const std::vector<long> owner = desktop->LongProperty(w, "WM_TRANSIENT_FOR");
          if (w != main && desktop->Viewable(w) && owner.size() == 1 && static_cast<XWindow>(owner[0]) == main &&
              desktop->Matches(w, ByName("Tesmira Road").Pid(program.Process().Pid()))) {
            box = w;
            return true;
          }
        }
        return false;
      },
      20s))
      << "no warning came";
  desktop->WaitForStill(desktop->Geometry(box), 300ms, 5s);
  SavePng(desktop->GrabScreen(), Artifact("x-names-dropped-unspellable.png"));
  EXPECT_EQ(desktop->TextProperty(box, "_NET_WM_NAME"), "Tesmira Road");

  // Answered, the file that can be opened opens.
  ASSERT_TRUE(desktop->Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return !desktop->Viewable(box); }, 10s));
  EXPECT_NE(desktop->FindWindow(ByName(Utf8(U"Дорога")).Class("qorroad"), 30s), 0u) << "the other file did not open";
  desktop->WaitForStill(frame, 1s, 30s);
  SavePng(desktop->GrabScreen(), Artifact("x-names-dropped-opened.png"));
  EXPECT_TRUE(program.Process().Alive());
}

}  // namespace
