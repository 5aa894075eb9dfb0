// Every command a user can send to the main window: the main menu and the "2D вид" popup, the toolbars and the
// accelerators, for each area kind, idle and with a calculation running; and every command of the object tree's
// context menus, for each kind of item of each area kind. Each command's update
// state is read as the menus read it, an enabled command must be answered by the routing that would carry it,
// the states the program's rules fix are checked, and the commands that open a dialog or change the window are
// run with every question answered "Cancel". The walk prints its table.
#include "tests/app/app_session.h"

#include "app/panes/objecttree/model_ref.h"
#include "app/panes/objecttree/tree_objects.h"
#include "app/panes/parameters/prop_objects.h"
#include "app/resource.h"
#include "document/qor_road_doc.h"
#include "model/shell/window_messages.h"
#include "model/class_of.h"
#include "model/identifiers.h"
#include "model/iprimitive.h"
#include "platform/base/codepage.h"
#include "platform/user/hooks.h"
#include "platform/mfc/fileprompt.h"
#include "platform/user/menu.h"
#include "platform/user/msgbox.h"
#include "toolkit/commandbars/commandbars.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/propertygrid/view.h"
#include "toolkit/commandbars/commandbar.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace apptest {
namespace {

struct EnableProbe : CCmdUI {
  void Enable(BOOL on) override
  {
    enabled = on;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCSTR) override {}
  BOOL enabled = TRUE;
};

struct Place {
  std::string name;
  std::vector<UINT> commands;
};

void CollectMenu(HMENU menu, std::vector<UINT>& out)
{
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      CollectMenu(sub, out);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    if (id != 0 && id != static_cast<UINT>(-1))
      out.push_back(id);
  }
}

std::vector<UINT> MenuCommands(UINT menuId)
{
  std::vector<UINT> out;
  HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(menuId));
  if (menu) {
    CollectMenu(menu, out);
    ::DestroyMenu(menu);
  }
  return out;
}

// The 19 commands a running calculation leaves as they are.
const std::set<UINT> kDuringCalculation = {1021,  32778, 32794, 32797, 32800, 32807, 32814, 32815, 32816, 32834,
                                           32924, 32970, 33027, 33029, 33079, 57664, 57667, 59392, 59393};

enum class Kind { StraightRoad, OpenSite, Interchange };
const char* KindName(Kind kind)
{
  switch (kind) {
  case Kind::StraightRoad: return "дорога";
  case Kind::OpenSite: return "территория";
  case Kind::Interchange: return "развязка";
  }
  return "";
}

// The update state the program's rules fix for an idle program with no underlay; nullopt leaves it free.
std::optional<bool> ExpectedIdle(UINT id, Kind kind)
{
  const bool road = kind == Kind::StraightRoad;
  switch (id) {
  case 32812:
  case 32829:
  case 32830:
  case 32999:
  case 32843:
  case 32844:
  case 32772:
  case 57600:
  case 57601:
  case 57603:
  case 57604:
  case 57664:
  case 35001:
  case 33143:
    return true;
  case 33079:
    return false;
  case 33050:
    return !road;
  case 32965:
    return road;
  case 33040:
  case 33041:
    return false;
  default:
    return std::nullopt;
  }
}

// What running a command must show: the template of the dialog it opens, or the kind of common dialog.
// The document's own file dialogs ask through the framework's file-name prompt.
constexpr int kFilePrompt = -1;
struct Effect {
  UINT id;
  std::function<bool(Kind)> applies;
  user::ModalQuestion::Kind question;
  int dialogId;
};
const auto kAny = [](Kind) { return true; };
const Effect kEffects[] = {
    {32812, kAny, user::ModalQuestion::Kind::Dialog, 147},
    {32829, kAny, user::ModalQuestion::Kind::Dialog, 147},
    {32830, kAny, user::ModalQuestion::Kind::Dialog, 147},
    {32999, kAny, user::ModalQuestion::Kind::Dialog, 147},
    {32843, kAny, user::ModalQuestion::Kind::Dialog, 147},
    {32844, kAny, user::ModalQuestion::Kind::Dialog, 147},
    {57664, kAny, user::ModalQuestion::Kind::Dialog, 100},
    {33047, kAny, user::ModalQuestion::Kind::Dialog, 753},
    {33143, kAny, user::ModalQuestion::Kind::Dialog, 762},
    {32965, [](Kind k) { return k == Kind::StraightRoad; }, user::ModalQuestion::Kind::Dialog, 320},
    {33050, [](Kind k) { return k != Kind::StraightRoad; }, user::ModalQuestion::Kind::Dialog, 756},
    {57601, kAny, user::ModalQuestion::Kind::OpenFile, kFilePrompt},
    {57604, kAny, user::ModalQuestion::Kind::SaveFile, kFilePrompt},
    {33096, kAny, user::ModalQuestion::Kind::OpenFile, 0},
};

class CommandWalkTest : public AppSession {
protected:
  void SetUp() override
  {
    AppSession::SetUp();
    user::SetModalResponder([this](const user::ModalQuestion& q) {
      asked_.push_back(q);
      if (onQuestion_)
        onQuestion_(q);
      if (q.kind == user::ModalQuestion::Kind::MessageBox) {
        // "Save changes?" is answered No; other boxes take their default.
        for (int answer : q.answers)
          if (answer == IDNO)
            return IDNO;
        return q.answers.empty() ? IDOK : q.answers.front();
      }
      return IDCANCEL;
    });
  }
  void TearDown() override
  {
    user::SetModalResponder(nullptr);
    AppSession::TearDown();
  }

  std::vector<Place> Places()
  {
    std::vector<Place> places;
    places.push_back({"меню", MenuCommands(ids::IDR_MAINFRAME)});
    places.push_back({"2D вид", MenuCommands(1021)});
    CTKCommandBars* bars = Frame()->GetCommandBars();
    for (int i = 0; i < bars->GetCount(); ++i) {
      CTKCommandBar* bar = bars->GetAt(i);
      if (!bar || bar->GetType() == 0)
        continue;
      Place place{std::string("панель ") + static_cast<LPCSTR>(bar->GetTitle()), {}};
      for (int j = 0; j < bar->GetControls()->GetCount(); ++j) {
        const int id = bar->GetControls()->GetAt(j)->GetID();
        // The bars' own buttons (expand, hide and the like) send no command.
        const bool barButton = id >= 9399 && id <= 9406;
        if (id > 0 && !barButton && id != static_cast<int>(ids::ID_CALC_MODE))
          place.commands.push_back(static_cast<UINT>(id));
      }
      places.push_back(place);
    }
    Place keys{"клавиши", {}};
    if (HACCEL table = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(ids::IDR_MAINFRAME))) {
      ACCEL entries[32];
      const int count = ::CopyAcceleratorTable(table, entries, 32);
      for (int i = 0; i < count; ++i)
        keys.commands.push_back(entries[i].cmd);
    }
    places.push_back(keys);
    return places;
  }

  void MakeArea(Kind kind)
  {
    if (kind == Kind::OpenSite)
      Frame()->SendMessage(WM_COMMAND, ids::ID_NEW_OPEN_TERRITORY);
    else if (kind == Kind::Interchange)
      Frame()->SendMessage(WM_COMMAND, ids::ID_NEW_INTERCHANGE);
    Pump();
  }

  bool Enabled(CCmdTarget* target, UINT id)
  {
    EnableProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(target, TRUE);
    return probe.enabled;
  }
  bool Answered(CCmdTarget* target, UINT id)
  {
    AFX_CMDHANDLERINFO info;
    return target->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
  }

  std::vector<user::ModalQuestion> asked_;
  std::function<void(const user::ModalQuestion&)> onQuestion_;
};

TEST_F(CommandWalkTest, EveryCommandOfEveryPlaceIsAnsweredAndEnabledByItsRules)
{
  ASSERT_TRUE(Start());
  Pump();
  std::vector<std::string> table;
  int failures = 0;
  std::map<std::string, bool> idle;
  for (Kind kind : {Kind::StraightRoad, Kind::OpenSite, Kind::Interchange}) {
    MakeArea(kind);
    for (bool running : {false, true}) {
      if (running)
        Frame()->SendMessage(UM_SETCALCSTATE, 1, 0);
      for (const Place& place : Places()) {
        CCmdTarget* target = Frame();
        for (UINT id : place.commands) {
          const bool enabled = Enabled(target, id);
          const bool answered = Answered(target, id);
          std::string fault;
          if (enabled && !answered)
            fault = "никто не отвечает";
          const std::string key = place.name + "/" + std::to_string(id);
          if (!running)
            idle[key] = enabled;
          if (running && kDuringCalculation.count(id) == 0 && enabled)
            fault = "доступна во время расчета";
          if (running && id == ids::ID_CALC_CANCEL && !enabled)
            fault = "недоступна во время расчета";
          else if (running && id != ids::ID_CALC_CANCEL && kDuringCalculation.count(id) != 0 &&
                   enabled != idle[key])
            fault = "расчет изменил ее состояние";
          if (!running) {
            if (std::optional<bool> expected = ExpectedIdle(id, kind); expected && *expected != enabled)
              fault = enabled ? "должна быть недоступна" : "должна быть доступна";
          }
          char row[200];
          std::snprintf(row, sizeof row, "%-10s %-6s %-16s %5u %-4s %-4s %s", KindName(kind),
                        running ? "расчет" : "", place.name.c_str(), id, enabled ? "вкл" : "выкл",
                        answered ? "да" : "нет", fault.empty() ? "ok" : fault.c_str());
          table.emplace_back(row);
          if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << codepage::Cp1251ToUtf8(row);
          }
        }
      }
      if (running)
        Frame()->SendMessage(UM_SETCALCSTATE, 0, 0);
    }
  }
  std::printf("%s\n", codepage::Cp1251ToUtf8("вид        режим  место            команда вкл  ответ").c_str());
  for (const std::string& row : table)
    std::printf("%s\n", codepage::Cp1251ToUtf8(row).c_str());
  std::printf("%zu rows, %d faults\n", table.size(), failures);
}

TEST_F(CommandWalkTest, EnabledCommandsOpenTheirDialogs)
{
  ASSERT_TRUE(Start());
  Pump();
  for (Kind kind : {Kind::StraightRoad, Kind::OpenSite}) {
    MakeArea(kind);
    for (const Effect& effect : kEffects) {
      if (!effect.applies(kind))
        continue;
      ASSERT_TRUE(Enabled(Frame(), effect.id)) << effect.id << " " << KindName(kind);
      asked_.clear();
      platform::mfc::ScriptedFileNames files;
      Frame()->SendMessage(WM_COMMAND, effect.id);
      Pump();
      bool shown = std::any_of(asked_.begin(), asked_.end(), [&](const user::ModalQuestion& q) {
        return q.kind == effect.question && (effect.dialogId == 0 || q.dialogId == effect.dialogId);
      });
      if (effect.dialogId == kFilePrompt) {
        shown = files.Asked().size() == 1;
        if (shown) {
          const std::string proposed(files.Asked()[0].fileName);
          EXPECT_EQ(proposed.rfind(DocumentsFolder(), 0), 0u)
              << "command " << effect.id << " proposes " << proposed << ", not in the documents folder";
        }
      }
      EXPECT_TRUE(shown) << "command " << effect.id << " (" << KindName(kind) << ") showed no dialog "
                         << effect.dialogId;
    }
  }
}

TEST_F(CommandWalkTest, ViewAndPaneCommandsChangeTheWindow)
{
  ASSERT_TRUE(Start());
  Pump();
  auto* document = dynamic_cast<CQorRoadDoc*>(Frame()->GetActiveDocument());
  ASSERT_NE(document, nullptr);
  Frame()->SendMessage(WM_COMMAND, ids::ID_VIEW_TOP);
  Pump();
  EXPECT_EQ(document->GetViewType(), 2) << "Вид сверху";
  Frame()->SendMessage(WM_COMMAND, ids::ID_VIEW_3D);
  Pump();
  EXPECT_NE(document->GetViewType(), 2) << "3D вид";

  EnableProbe probe;
  probe.m_nID = ids::ID_PANE_OBJECTS;
  CWnd* tree = Frame()->GetTreePane();
  ASSERT_TRUE(tree->IsWindowVisible());
  Frame()->SendMessage(WM_COMMAND, ids::ID_PANE_OBJECTS);
  Pump();
  EXPECT_FALSE(tree->IsWindowVisible()) << "Панель объектов closed";
  Frame()->SendMessage(WM_COMMAND, ids::ID_PANE_OBJECTS);
  Pump();
  EXPECT_TRUE(tree->IsWindowVisible()) << "Панель объектов shown again";
}

TEST_F(CommandWalkTest, OpenAsksAboutTheChangesBeforeTheFileIsChosen)
{
  ASSERT_TRUE(Start());
  Pump();
  Frame()->GetActiveDocument()->SetModifiedFlag(TRUE);
  platform::mfc::ScriptedFileNames files;
  std::size_t promptsWhenAsked = 99;
  onQuestion_ = [&](const user::ModalQuestion& q) {
    if (q.kind == user::ModalQuestion::Kind::MessageBox)
      promptsWhenAsked = files.Asked().size();
  };
  Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  onQuestion_ = nullptr;
  EXPECT_EQ(promptsWhenAsked, 0u) << "the save question came after the file dialog";
  ASSERT_EQ(files.Asked().size(), 1u);
  EXPECT_EQ(std::string(files.Asked()[0].fileName), DocumentsFolder());
  // Answered No and then cancelled: the project keeps its changes for the next question.
  EXPECT_TRUE(Frame()->GetActiveDocument()->IsModified());
}

TEST_F(CommandWalkTest, ClosingWhileTheCustomiseSheetRunsIsRefused)
{
  ASSERT_TRUE(Start());
  Pump();
  bool closeTried = false;
  onQuestion_ = [&](const user::ModalQuestion& q) {
    if (q.kind == user::ModalQuestion::Kind::Dialog && !closeTried) {
      closeTried = true;
      Frame()->SendMessage(WM_CLOSE);
    }
  };
  Frame()->SendMessage(WM_COMMAND, kCustomizeCommand);
  onQuestion_ = nullptr;
  ASSERT_TRUE(closeTried) << "the customise sheet was not shown";
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(::IsWindow(Frame()->GetSafeHwnd()));
  Pump();
  EXPECT_NE(Frame()->GetCommandBars()->GetMenuBar(), nullptr);
}


// ---- The object tree's context menus ----

// A popup's commands as the user sees them, submenus included.
struct MenuCommand {
  UINT id;
  bool enabled;
  std::string text;
};

// The popup the tree opens (or any window, without an owner named) is noted when it is initialised and its loop ended at once, as a user's Esc would.
std::vector<MenuCommand>* g_notedMenu = nullptr;
HWND g_menuOwner = nullptr;
HHOOK g_menuHook = nullptr;

void NoteMenu(HMENU menu, std::vector<MenuCommand>& out)
{
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      NoteMenu(sub, out);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    if (id == 0 || id == static_cast<UINT>(-1))
      continue;
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    char text[128] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out.push_back({id, (state & (MF_GRAYED | MF_DISABLED)) == 0, text});
  }
}

LRESULT MenuHook(int code, WPARAM wParam, LPARAM lParam)
{
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_INITMENUPOPUP && (!g_menuOwner || sent->hwnd == g_menuOwner) &&
      g_notedMenu && g_notedMenu->empty()) {
    NoteMenu(reinterpret_cast<HMENU>(sent->wParam), *g_notedMenu);
    ::EndMenu();
  }
  return ::CallNextHookEx(g_menuHook, code, wParam, lParam);
}

// What an enabled command of the tree must visibly do.
enum class TreeEffect {
  More,     // the tree gains items (an area, group, primitive or primitive group was added)
  Fewer,    // the tree loses items
  Changed,  // the tree shows something else (the active area, a switched group)
  Order,    // the area's primitives are drawn in another order
  Pane,     // the parameters pane is shown
};
const std::map<UINT, TreeEffect> kTreeEffects = {
    {32849, TreeEffect::More},    {32926, TreeEffect::More},    {32936, TreeEffect::More},
    {32940, TreeEffect::More},    {32944, TreeEffect::More},    {32948, TreeEffect::More},
    {32959, TreeEffect::More},    {32850, TreeEffect::More},    {33054, TreeEffect::More},
    {32868, TreeEffect::More},    {32870, TreeEffect::Fewer},   {32855, TreeEffect::Changed},
    {32783, TreeEffect::More},    {32782, TreeEffect::More},    {32866, TreeEffect::More},
    {32785, TreeEffect::Fewer},   {33106, TreeEffect::Changed}, {32873, TreeEffect::More},
    {32877, TreeEffect::More},    {32875, TreeEffect::Fewer},   {32882, TreeEffect::Order},
    {32884, TreeEffect::Order}, {33066, TreeEffect::More},    {33069, TreeEffect::Fewer},
    {32859, TreeEffect::Pane},
};

struct TreeItem {
  HTREEITEM handle;
  int depth;
  std::string kind;
  std::string text;
  int image;
  UINT state;
};

// The names of an area's primitives in drawing order, from any one of them.
std::string DrawingOrder(IClassObjModel* object)
{
  VisualCtrl::ModelRef<IPrimitive> primitive(object, IID_IPrimitive);
  IPrimitive* first = primitive.get();
  while (first && first->GetPrev())
    first = first->GetPrev();
  std::string order;
  for (IPrimitive* p = first; p; p = p->GetNext())
    order += std::string(static_cast<LPCSTR>(*VisualCtrl::ObjectOf(p)->GetName())) + "|";
  return order;
}

std::string ItemKind(IClassObjModel* object)
{
  struct Named {
    const CLSID* id;
    const char* name;
  };
  static const Named kNames[] = {
      {&CLSID_CProject, "проект"},         {&CLSID_CStraightRoad, "дорога"},
      {&CLSID_CCustomizeRoad, "территория"}, {&CLSID_CCustomizeRoad3D, "развязка"},
      {&CLSID_CRoad, "проезжая часть"},    {&CLSID_CPavement, "тротуар"},
      {&CLSID_CWall, "стена"},             {&CLSID_CGroupsOfDev, "группы опор"},
      {&CLSID_CGroupOfDev, "группа опор"}, {&CLSID_CPrimitive, "примитив"},
      {&CLSID_CGroupOfPrimitive, "группа примитивов"}, {&CLSID_RoadNode, "узел проезжей части"},
      {&CLSID_PavementNode, "узел тротуаров"}, {&CLSID_BackgroundNode, "узел фона"},
      {&CLSID_ShadingNode, "узел затенения"}, {&CLSID_MarkingNode, "узел разметки"},
  };
  if (!object)
    return "-";
  for (const Named& n : kNames)
    if (IsOfClass(object, *n.id))
      return n.name;
  return "другой";
}

class TreeMenuWalkTest : public CommandWalkTest, public ::testing::WithParamInterface<Kind> {
protected:
  VisualCtrl::CTreeObjects* Tree() { return Frame()->GetTreePane(); }

  std::vector<TreeItem> Items()
  {
    std::vector<TreeItem> items;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
      for (; item; item = Tree()->GetNextSiblingItem(item)) {
        int image = 0;
        int selected = 0;
        Tree()->GetItemImage(item, image, selected);
        items.push_back({item, depth, ItemKind(Tree()->GetItemObject(item)),
                         static_cast<LPCSTR>(Tree()->GetItemText(item)), image,
                         Tree()->GetItemState(item, TVIS_BOLD | TVIS_EXPANDED)});
        walk(Tree()->GetChildItem(item), depth + 1);
      }
    };
    walk(Tree()->GetRootItem(), 0);
    return items;
  }
  static std::string Look(const std::vector<TreeItem>& items)
  {
    std::string out;
    for (const TreeItem& item : items)
      out += std::to_string(item.depth) + item.text + "#" + std::to_string(item.image) + "#" +
             std::to_string(item.state) + "|";
    return out;
  }

  // The user's right click on the item: selected by the press, its menu opened by the release.
  std::vector<MenuCommand> OpenMenu(HTREEITEM item)
  {
    Tree()->EnsureVisible(item);
    CRect label;
    Tree()->GetItemRect(item, &label, TRUE);
    const LPARAM at = MAKELPARAM(label.left + 2, label.CenterPoint().y);
    std::vector<MenuCommand> menu;
    g_notedMenu = &menu;
    g_menuOwner = Tree()->GetSafeHwnd();
    g_menuHook = ::SetWindowsHookEx(WH_CALLWNDPROC, MenuHook, nullptr, 0);
    Tree()->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Tree()->SendMessage(WM_RBUTTONUP, 0, at);
    ::UnhookWindowsHookEx(g_menuHook);
    g_notedMenu = nullptr;
    Pump();
    return menu;
  }
  // Chooses the command on the item's menu as the menu loop does: posted to the tree.
  bool Choose(HTREEITEM item, UINT command)
  {
    const std::vector<MenuCommand> menu = OpenMenu(item);
    const bool offered = std::any_of(menu.begin(), menu.end(),
                                     [&](const MenuCommand& c) { return c.id == command && c.enabled; });
    if (offered) {
      Tree()->PostMessage(WM_COMMAND, command, 0);
      Pump();
    }
    return offered;
  }
  HTREEITEM Find(const char* kind, int nth = 0)
  {
    for (const TreeItem& item : Items())
      if (item.kind == kind && nth-- == 0)
        return item.handle;
    return nullptr;
  }
  std::string Seed() const { return Root() + "tree-walk.qorr5"; }
  // The seeded project opened afresh: a copy under a new name, since the framework only activates a document
  // that is open already.
  void Reopen()
  {
    const std::string copy = Root() + "tree-walk-" + std::to_string(++opened_) + ".qorr5";
    std::filesystem::copy_file(Seed(), copy);
    app_->OpenDocumentFile(copy.c_str());
    Pump();
    std::filesystem::remove(copy);
  }
  int opened_ = 0;
};

TEST_P(TreeMenuWalkTest, EveryEnabledCommandOfEveryItemsMenuDoesWhatItSays)
{
  const Kind kind = GetParam();
  const std::string kindName = codepage::Cp1251ToUtf8(KindName(kind));
  ASSERT_TRUE(Start());
  Pump();
  MakeArea(kind);
  // A project where every menu variant shows: two groups of poles, two primitives and a primitive group on the
  // carriageway node of a site, a rectangle on its shading node, and a second area that is not active.
  ASSERT_TRUE(Choose(Find("группы опор"), 32783)) << kindName;
  if (kind != Kind::StraightRoad) {
    ASSERT_TRUE(Choose(Find("узел проезжей части"), 32873)) << kindName;
    ASSERT_TRUE(Choose(Find("узел проезжей части"), 32873)) << kindName;
    ASSERT_TRUE(Choose(Find("узел затенения"), 32873)) << kindName;
    ASSERT_TRUE(Choose(Find("узел проезжей части"), 33066)) << kindName;
    // New primitives are polygons: the shading object is made a rectangle, as the grid's "Тип" does, so the tree
    // offers the menu of a shape with sizes as well.
    HTREEITEM shading = Tree()->GetChildItem(Find("узел затенения"));
    ASSERT_NE(shading, nullptr) << kindName;
    VisualCtrl::ModelRef<IPrimitive> rectangle(Tree()->GetItemObject(shading), IID_IPrimitive);
    ASSERT_TRUE(rectangle) << kindName;
    const int rectangleShape = 1;
    rectangle->SetShape(&rectangleShape);
    rectangle->RebuildContour();
  }
  ASSERT_TRUE(Choose(Tree()->GetChildItem(Tree()->GetRootItem()), 32849)) << kindName;
  ASSERT_TRUE(Choose(Tree()->GetChildItem(Tree()->GetRootItem()), 32855)) << kindName;
  ASSERT_TRUE(Frame()->GetActiveDocument()->OnSaveDocument(Seed().c_str()));

  // Every item's menu, read from one opening: opening a menu changes nothing.
  Reopen();
  struct Listed {
    TreeItem item;
    std::vector<MenuCommand> menu;
  };
  std::vector<Listed> listed;
  for (const TreeItem& item : Items())
    listed.push_back({item, OpenMenu(item.handle)});

  // The parameters grid has no context menu: a right click on any row of any object's items opens none, asks
  // nothing and changes nothing.
  int gridRows = 0;
  for (std::size_t index = 0; index < listed.size(); ++index) {
    Tree()->SelectItem(Items()[index].handle);
    Pump();
    CTKPropertyGridView& grid = Frame()->GetParametersPane()->GetGridView();
    const BOOL modified = Frame()->GetActiveDocument()->IsModified();
    for (int row = 0; row < grid.GetCount(); ++row) {
      CRect rect;
      grid.GetItemRect(row, &rect);
      const LPARAM at = MAKELPARAM(rect.left + 20, rect.CenterPoint().y);
      std::vector<MenuCommand> menu;
      g_notedMenu = &menu;
      g_menuOwner = nullptr;
      g_menuHook = ::SetWindowsHookEx(WH_CALLWNDPROC, MenuHook, nullptr, 0);
      asked_.clear();
      grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
      grid.SendMessage(WM_RBUTTONUP, 0, at);
      Pump();
      ::UnhookWindowsHookEx(g_menuHook);
      g_notedMenu = nullptr;
      ++gridRows;
      EXPECT_TRUE(menu.empty()) << "a menu on the grid's row " << row << " of "
                                << codepage::Cp1251ToUtf8(listed[index].item.text);
      EXPECT_TRUE(asked_.empty()) << "a question from the grid's row " << row;
    }
    EXPECT_EQ(Frame()->GetActiveDocument()->IsModified(), modified)
        << "right clicks in the grid changed " << codepage::Cp1251ToUtf8(listed[index].item.text);
  }
  EXPECT_GT(gridRows, static_cast<int>(listed.size())) << "the grid showed no rows";

  std::vector<std::string> table;
  int failures = 0;
  std::set<std::string> kindsSeen;
  for (std::size_t index = 0; index < listed.size(); ++index) {
    const TreeItem& item = listed[index].item;
    kindsSeen.insert(item.kind);
    if (listed[index].menu.empty()) {
      ++failures;
      ADD_FAILURE() << kindName << ": no menu on " << codepage::Cp1251ToUtf8(item.text);
    }
    for (const MenuCommand& command : listed[index].menu) {
      std::string fault;
      const auto effect = kTreeEffects.find(command.id);
      if (effect == kTreeEffects.end()) {
        fault = "нет в таблице";
      } else if (command.enabled) {
        Reopen();
        const std::vector<TreeItem> before = Items();
        const std::string orderBefore =
            index < before.size() ? DrawingOrder(Tree()->GetItemObject(before[index].handle)) : "";
        if (effect->second == TreeEffect::Pane && Frame()->GetParametersPane()->IsWindowVisible()) {
          Frame()->SendMessage(WM_COMMAND, ids::ID_PANE_PARAMETERS);
          Pump();
        }
        if (before.size() != listed.size() || before[index].text != item.text) {
          fault = "проект открылся иначе";
        } else if (!Choose(before[index].handle, command.id)) {
          fault = "меню не предлагает";
        } else {
          const std::vector<TreeItem> after = Items();
          switch (effect->second) {
          case TreeEffect::More:
            if (after.size() <= before.size())
              fault = "дерево не выросло";
            break;
          case TreeEffect::Fewer:
            if (after.size() >= before.size())
              fault = "дерево не уменьшилось";
            break;
          case TreeEffect::Changed:
            if (Look(after) == Look(before))
              fault = "дерево не изменилось";
            break;
          case TreeEffect::Order:
            if (DrawingOrder(Tree()->GetItemObject(Tree()->GetSelectedItem())) == orderBefore)
              fault = "порядок не изменился";
            break;
          case TreeEffect::Pane:
            if (!Frame()->GetParametersPane()->IsWindowVisible())
              fault = "панель параметров не показана";
            break;
          }
        }
      }
      char row[240];
      std::snprintf(row, sizeof row, "%-10s %-20s %-26s %5u %-4s %s", KindName(kind), item.kind.c_str(),
                    command.text.c_str(), command.id, command.enabled ? "вкл" : "выкл",
                    fault.empty() ? "ok" : fault.c_str());
      table.emplace_back(row);
      if (!fault.empty()) {
        ++failures;
        ADD_FAILURE() << codepage::Cp1251ToUtf8(row) << " on " << codepage::Cp1251ToUtf8(item.text);
      }
    }
  }
  std::vector<const char*> expected = {"проект", KindName(kind), "группы опор", "группа опор"};
  if (kind == Kind::StraightRoad) {
    expected.insert(expected.end(), {"проезжая часть", "тротуар"});
  } else {
    expected.insert(expected.end(), {"примитив", "группа примитивов", "узел проезжей части", "узел тротуаров",
                                     "узел затенения"});
  }
  // Only a multi-level area shows its background node.
  if (kind == Kind::Interchange)
    expected.push_back("узел фона");
  for (const char* wanted : expected)
    EXPECT_EQ(kindsSeen.count(wanted), 1u) << "no item of kind " << codepage::Cp1251ToUtf8(wanted);
  std::printf("%s\n",
              codepage::Cp1251ToUtf8("вид        элемент              команда                    id    вкл").c_str());
  for (const std::string& row : table)
    std::printf("%s\n", codepage::Cp1251ToUtf8(row).c_str());
  std::printf("%zu rows, %d faults; %d rows of the parameters grid right-clicked: no menu\n", table.size(), failures,
              gridRows);
}

INSTANTIATE_TEST_SUITE_P(AreaKinds, TreeMenuWalkTest,
                         ::testing::Values(Kind::StraightRoad, Kind::OpenSite, Kind::Interchange),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param == Kind::StraightRoad ? "StraightRoad"
                                              : info.param == Kind::OpenSite   ? "OpenSite"
                                                                               : "Interchange");
                         });

}  // namespace
}  // namespace apptest
