#include "platform/user/dropfiles.h"

#include "platform/user/global_memory.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/uri_list.h"
#include "platform/user/window.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

static_assert(sizeof(DROPFILES) == 20, "other programs' drop data has this header");

namespace {

// The header and the names, or null when the block is not one.
const DROPFILES* Header(HDROP drop, const char*& names, const char*& end)
{
  const HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  const SIZE_T size = GlobalSize(memory);
  if (size < sizeof(DROPFILES))
    return nullptr;
  const auto* header = static_cast<const DROPFILES*>(GlobalLock(memory));
  GlobalUnlock(memory);  // the block never moves while the handle lives
  if (!header || header->fWide || header->pFiles < sizeof(DROPFILES) || header->pFiles > size)
    return nullptr;
  names = reinterpret_cast<const char*>(header) + header->pFiles;
  end = reinterpret_cast<const char*>(header) + size;
  return header;
}

// The names a drop could not carry, told to the user when the window that took it gives it back: that happens on
// the window's own thread, where a message box may open, and after the window has what it can open.
struct Untold {
  HWND window = nullptr;
  std::vector<std::string> names;  // cp1251, '?' for what the code page lacks
};

std::mutex g_untoldMutex;
std::map<HGLOBAL, Untold>& UntoldDrops()
{
  static auto* drops = new std::map<HGLOBAL, Untold>;
  return *drops;
}

// A frame's title reads "document - program": the program's part names the box, as its own messages are named.
std::string ProgramTitle(HWND top)
{
  char title[256] = {};
  GetWindowText(top, title, sizeof title);
  const std::string text = title;
  const size_t dash = text.rfind(" - ");
  return dash == std::string::npos ? text : text.substr(dash + 3);
}

void Tell(const Untold& untold)
{
  std::string text;
  if (untold.names.size() == 1) {
    text = "Имя файла \"" + untold.names.front() +
           "\" содержит знаки, которых нет в кодировке Windows-1251 (показаны как \"?\"). "
           "Программа не может открыть этот файл.";
  } else {
    text = "Имена файлов содержат знаки, которых нет в кодировке Windows-1251 (показаны как \"?\"):\n";
    for (const std::string& name : untold.names)
      text += "\n" + name;
    text += "\n\nПрограмма не может открыть эти файлы.";
  }
  text += untold.names.size() == 1 ? "\n\nПереименуйте файл" : "\n\nПереименуйте файлы";
  text += ", используя только русские и латинские буквы, цифры и знаки препинания.";
  HWND top = IsWindow(untold.window) ? GetAncestor(untold.window, GA_ROOT) : nullptr;
  const std::string caption = top ? ProgramTitle(top) : std::string();
  MessageBox(top, text.c_str(), caption.empty() ? nullptr : caption.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
  const LONG exStyle = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE,
                accept ? (exStyle | static_cast<LONG>(WS_EX_ACCEPTFILES)) : (exStyle & ~static_cast<LONG>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size)
{
  const char* names = nullptr;
  const char* end = nullptr;
  if (!Header(drop, names, end))
    return 0;
  UINT count = 0;
  for (const char* p = names; p < end && *p != '\0'; ++count) {
    const char* zero = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(end - p)));
    if (!zero)
      break;  // a name running off the block is not one
    if (count == index) {
      const UINT length = static_cast<UINT>(zero - p);
      if (!file)
        return length;
      if (size == 0)
        return 0;
      const UINT copied = length < size - 1 ? length : size - 1;
      std::memcpy(file, p, copied);
      file[copied] = '\0';
      return copied;
    }
    p = zero + 1;
  }
  return index == 0xFFFFFFFF ? count : 0;
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
  const char* names = nullptr;
  const char* end = nullptr;
  const DROPFILES* header = Header(drop, names, end);
  if (!header || !point)
    return FALSE;
  *point = header->pt;
  return !header->fNC;
}

void DragFinish(HDROP drop)
{
  const HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  Untold untold;
  {
    std::lock_guard lock(g_untoldMutex);
    if (auto it = UntoldDrops().find(memory); it != UntoldDrops().end()) {
      untold = std::move(it->second);
      UntoldDrops().erase(it);
    }
  }
  GlobalFree(memory);
  if (!untold.names.empty())
    Tell(untold);
}

namespace user {

bool InjectFileDrop(POINT screen, const std::string& uriList)
{
  HWND target = WindowFromPoint(screen);
  while (target && (GetWindowLong(target, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_ACCEPTFILES)) == 0)
    target = (GetWindowLong(target, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0 ? GetParent(target) : nullptr;
  if (!target)
    return false;
  std::vector<std::string> unspellable;
  const std::vector<std::string> files = LocalFilesOfUriList(uriList, &unspellable);
  // A drop of names the program cannot spell still goes, empty: taking it back tells the user of them.
  if (files.empty() && unspellable.empty())
    return false;
  SIZE_T bytes = sizeof(DROPFILES) + 1;
  for (const std::string& f : files)
    bytes += f.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  if (!memory)
    return false;
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  POINT client = screen;
  ScreenToClient(target, &client);
  RECT area{};
  GetClientRect(target, &area);
  header->pt = client;
  header->fNC = (client.x < area.left || client.y < area.top || client.x >= area.right || client.y >= area.bottom)
                    ? TRUE
                    : FALSE;
  char* out = reinterpret_cast<char*>(header) + sizeof(DROPFILES);
  for (const std::string& f : files) {
    std::memcpy(out, f.c_str(), f.size() + 1);
    out += f.size() + 1;
  }
  GlobalUnlock(memory);
  if (!unspellable.empty()) {
    std::lock_guard lock(g_untoldMutex);
    UntoldDrops()[memory] = Untold{target, std::move(unspellable)};
  }
  if (!PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) {
    std::lock_guard lock(g_untoldMutex);
    UntoldDrops().erase(memory);
    GlobalFree(memory);
    return false;
  }
  return true;
}

}  // namespace user
