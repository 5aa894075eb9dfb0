// Every other kind of input the fuzzers keep, through the program's own path for that kind, headless: a drawing
// and a picture bound to an open site as its underlay through the parameters pane, an RTF read into the report
// pane, a uri list dropped on the frame, the news page and version files of the web site, and the state the frame
// restores at its start (pane layout, bars, shortcuts, the profile itself, a photometric file's Plugins catalogue,
// the saved state of the bars' options and panes), the catalogue manager's index and pictures from a server, and
// button images pasted onto a bar or imported into the button image editor.
// Each kind prints its row and the last test the table: kind, inputs, opened, refused.
#include "tests/app/app_session.h"

#include "app/main_frame.h"
#include "app/panes/parameters/item_ids.h"
#include "app/panes/parameters/prop_objects.h"
#include "app/qor_road_view.h"
#include "app/resource.h"
#include "app/shell/frame_workers.h"
#include "app/shell/news_page.h"
#include "catalogues/manager/dlg_management_plugins.h"
#include "catalogues/manager/plugin_threads.h"
#include "document/qor_road_doc.h"
#include "graphics/core/model_ref.h"
#include "graphics/raster/raster_manager_dlg.h"
#include "model/iarea.h"
#include "model/identifiers.h"
#include "model/iproject.h"
#include "model/shell/window_messages.h"
#include "outside/servers/photometry.h"
#include "outside/servers/starter_catalogue.h"
#include "platform/mfc-core/archive.h"
#include "platform/mfc-core/exceptions.h"
#include "platform/mfc-core/memfile.h"
#include "platform/base/registry.h"
#include "platform/mfc/ole.h"
#include "platform/mfc/richedit.h"
#include "platform/user/dropfiles.h"
#include "report/view/rich_edit_stream.h"
#include "res/program_ids.h"
#include "tests/platform/net/loopback_server.h"
#include "toolkit/commandbars/commandbars.h"
#include "toolkit/commandbars/customizesheet.h"
#include "toolkit/commandbars/imageeditor.h"
#include "toolkit/docking/layout.h"
#include "toolkit/docking/layoutpersist.h"
#include "toolkit/docking/pane_manager.h"
#include "toolkit/paint/image_manager.h"
#include "toolkit/paint/imagepersist.h"
#include "toolkit/paint/prop_exchange.h"
#include "toolkit/propertygrid/grid.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace apptest {
namespace {

namespace fs = std::filesystem;

struct Row {
  std::string kind;
  int inputs = 0, opened = 0, refused = 0;
};

// The table of every kind, printed once all tests have run.
std::vector<Row>& Table()
{
  static std::vector<Row> rows;
  return rows;
}

class PrintTable : public ::testing::Environment {
public:
  void TearDown() override
  {
    if (Table().empty())
      return;
    std::printf("\nreplay %-28s %7s %7s %8s\n", "kind", "inputs", "opened", "refused");
    for (const Row& row : Table())
      std::printf("replay %-28s %7d %7d %8d\n", row.kind.c_str(), row.inputs, row.opened, row.refused);
  }
};
[[maybe_unused]] ::testing::Environment* const g_table = ::testing::AddGlobalTestEnvironment(new PrintTable);

void Record(const Row& row)
{
  std::printf("replay %s: %d inputs, %d opened, %d refused\n", row.kind.c_str(), row.inputs, row.opened, row.refused);
  Table().push_back(row);
}

std::string Bytes(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files of a corpus, sorted; `keep` chooses among them.
std::vector<fs::path> Corpus(const char* folder, bool (*keep)(const fs::path&) = nullptr)
{
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(TESMIRA_SOURCE_DIR) / folder))
    if (entry.is_regular_file() && (!keep || keep(entry.path())))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool IsBmp(const fs::path& file) { return file.extension() == ".bmp"; }
bool IsPicture(const fs::path& file) { return file.extension() == ".bmp" || file.extension() == ".png"; }
bool IsIcon(const fs::path& file) { return file.extension() == ".ico"; }

// The catalogue manager "Управление каталогами" as it stood when its index run ended.
struct ManagerSeen {
  std::string status;
  std::vector<bool> offeredWithPicture;
};

class ReplayKinds : public AppSession {
protected:
  void SetUp() override
  {
    AppSession::SetUp();
    // The script of this replay: file dialogs take the file of the moment, the raster dialog is measured and bound
    // when it shows a picture, a question about saving is answered no; every question is kept.
    user::SetModalResponder([this](const user::ModalQuestion& q) {
      asked_.push_back(q.text);
      switch (q.kind) {
      case user::ModalQuestion::Kind::OpenFile:
        if (file_.empty())
          return IDCANCEL;
        q.reply = file_;
        return IDOK;
      case user::ModalQuestion::Kind::Dialog:
        return AnswerDialog(q);
      case user::ModalQuestion::Kind::MessageBox:
        if ((q.style & MB_TYPEMASK) == MB_YESNOCANCEL || (q.style & MB_TYPEMASK) == MB_YESNO)
          return IDNO;
        break;
      default:
        break;
      }
      return q.answers.empty() ? IDCANCEL : q.answers.front();
    });
  }

  int AnswerDialog(const user::ModalQuestion& q)
  {
    if (auto* manager = dynamic_cast<ManagementPlugins::CDlgManagementPlugins*>(CWnd::FromHandlePermanent(q.dialog)))
      return AnswerManager(manager);
    auto* raster = dynamic_cast<CRasterManagerDlg*>(CWnd::FromHandlePermanent(q.dialog));
    if (!raster)
      return IDCANCEL;
    ++rasterDialogs_;
    if (!raster->m_viewer->HasPicture())
      return IDCANCEL;
    // A segment of 100 pixels said to be 40 m, as a user measures the plan.
    raster->m_viewer->RedrawWindow();
    raster->m_viewer->m_segment.m_x0 = 10;
    raster->m_viewer->m_segment.m_y0 = 10;
    raster->m_viewer->m_segment.m_x1 = 110;
    raster->m_viewer->m_segment.m_y1 = 10;
    raster->m_viewer->m_segment.m_started = 1;
    raster->m_viewer->m_segment.m_complete = 1;
    raster->m_toolbar.m_wiseEdit.m_edit.m_value = 40;
    raster->SendMessage(WM_COMMAND, IDOK);
    // A plan the dialog refuses leaves it open with its message: the user gives up.
    if (raster->m_rasterId == 0)
      raster->EndDialog(IDCANCEL);
    return 0;
  }

  // The manager reads the index when it opens: what it shows once the run is over is kept, and it is closed.
  int AnswerManager(ManagementPlugins::CDlgManagementPlugins* manager)
  {
    ManagerSeen seen;
    EXPECT_TRUE(PumpUntil([&] { return indexAsked_ && indexAsked_() && !ManagementPlugins::IsIndexThreadRunning(); }))
        << "the index run ends";
    Pump();
    CString status;
    manager->GetDlgItemText(res::program::IDC_CATALOGUE_STATUS, status);
    seen.status = static_cast<LPCSTR>(status);
    for (const auto& entry : manager->m_offered.Entries())
      seen.offeredWithPicture.push_back(entry->m_picture != nullptr);
    manager->RedrawWindow();
    manager->SendMessage(WM_COMMAND, IDCANCEL);
    manager_.push_back(seen);
    return 0;
  }

  CQorRoadDoc* Document() const { return dynamic_cast<CQorRoadDoc*>(Frame()->GetActiveDocument()); }

  std::string MessagesSince(std::size_t from) const
  {
    std::string text;
    for (std::size_t k = from; k < asked_.size(); ++k)
      text += asked_[k] + "\n";
    return text;
  }

  static CTKPropertyGridItem* Find(CTKPropertyGridItem* parent, UINT id)
  {
    for (int i = 0; i < parent->GetChilds()->GetCount(); ++i) {
      CTKPropertyGridItem* item = parent->GetChilds()->GetAt(i);
      if (item->GetItemData() == id)
        return item;
      if (CTKPropertyGridItem* found = Find(item, id))
        return found;
    }
    return nullptr;
  }

  // A new project with an open site shown in the parameters pane; answers the site.
  ModelRef<IArea> NewOpenSite()
  {
    EXPECT_TRUE(Document()->OnNewDocument());
    IProject* project = Document()->GetCurrentProject();
    void* road = nullptr;
    project->QueryInterface(&IID_ActiveArea, &road);
    ModelRef<IArea> site = ModelRef<IArea>::Adopt(project->InsertAreaAfter(CLSID_CCustomizeRoad,
                                                                           static_cast<IArea*>(road)));
    static_cast<IArea*>(road)->Release();
    Pump();
    ModelRef<IClassObjModel> object(site.get(), IID_IClassObjModel);
    VisualCtrl::CPropObjects* pane = Frame()->GetParametersPane();
    EXPECT_TRUE(pane->GetSafeHwnd() != nullptr) << "the parameters pane is made at the start";
    pane->SendMessage(UM_SHOWOBJECT, 0, reinterpret_cast<LPARAM>(object.get()));
    return site;
  }

  // The underlay button of the site pressed and `file` chosen: answers whether the site holds the file after.
  bool BindUnderlay(IArea* site, const fs::path& file)
  {
    VisualCtrl::CPropObjects* pane = Frame()->GetParametersPane();
    CTKPropertyGridItem* item = nullptr;
    CTKPropertyGridItems* categories = pane->GetGridView().GetCategories();
    for (int c = 0; c < categories->GetCount() && !item; ++c)
      item = Find(categories->GetAt(c), VisualCtrl::kItemAreaUnderlay);
    EXPECT_NE(item, nullptr) << "the open site offers its underlay";
    if (!item)
      return false;
    file_ = file.string();
    pane->OnInplaceButton(item);
    file_.clear();
    Pump();
    // A frame drawn with whatever was bound.
    Frame()->GetFirstView()->RedrawWindow();
    Pump();
    return *site->GetUnderlayId() != 0;
  }

  CRichEditView* ReportPane()
  {
    if (!Frame()->IsPaneOpen(kPaneLighting))
      Frame()->TogglePane(kPaneLighting);
    Pump();
    CTKDockingPane* pane = Frame()->GetPaneManager()->FindPane(kPaneLighting);
    return pane ? dynamic_cast<CRichEditView*>(CWnd::FromHandlePermanent(pane->GetHwnd())) : nullptr;
  }

  std::vector<std::string> asked_;
  std::string file_;
  int rasterDialogs_ = 0;
  std::function<bool()> indexAsked_;
  std::vector<ManagerSeen> manager_;
};

TEST_F(ReplayKinds, DrawingsAndPicturesAreBoundAsAnUnderlayOrRefusedWithTheirMessage)
{
  ASSERT_TRUE(Start());
  Pump();
  Row drawings{"dxf as underlay"};
  for (const fs::path& file : Corpus("tests/outside/grafocore/fuzz/corpus")) {
    SCOPED_TRACE(file.string());
    ModelRef<IArea> site = NewOpenSite();
    const std::size_t from = asked_.size();
    const bool bound = BindUnderlay(site.get(), file);
    ++drawings.inputs;
    (bound ? drawings.opened : drawings.refused) += 1;
    if (!bound) {
      EXPECT_NE(MessagesSince(from), "") << "refused without a word";
    }
    std::printf("replay %-36s %s %s", file.filename().c_str(), bound ? "opened" : "refused",
                bound ? "\n" : MessagesSince(from).c_str());
  }
  Record(drawings);

  Row pictures{"bmp as underlay"};
  std::vector<fs::path> files = Corpus("tests/graphics/raster/fuzz/corpus", &IsBmp);
  for (const fs::path& file : Corpus("tests/platform/user/fuzz/corpus", &IsBmp))
    files.push_back(file);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    ModelRef<IArea> site = NewOpenSite();
    const std::size_t from = asked_.size();
    const int dialogs = rasterDialogs_;
    const bool bound = BindUnderlay(site.get(), file);
    EXPECT_EQ(rasterDialogs_, dialogs + 1) << "the picture is shown in the raster dialog";
    ++pictures.inputs;
    (bound ? pictures.opened : pictures.refused) += 1;
    if (!bound) {
      EXPECT_NE(MessagesSince(from), "") << "refused without a word";
    }
    std::printf("replay %-36s %s %s", file.filename().c_str(), bound ? "opened" : "refused",
                bound ? "\n" : MessagesSince(from).c_str());
  }
  Record(pictures);
}

TEST_F(ReplayKinds, ReportsDropsAndWebTextsAreReadWithoutHarm)
{
  ASSERT_TRUE(Start());
  Pump();

  // The report pane reads an RTF as it reads the report the program writes.
  CRichEditView* report = ReportPane();
  ASSERT_NE(report, nullptr);
  Row rtf{"rtf in the report pane"};
  for (const fs::path& file : Corpus("tests/platform/richedit/fuzz/corpus")) {
    SCOPED_TRACE(file.string());
    CFile input;
    ASSERT_TRUE(input.Open(file.c_str(), CFile::modeRead));
    const int read = StreamRtfIntoRichEdit(&input, report);
    report->RedrawWindow();
    Pump();
    const bool shown = read != 0 && report->GetRichEditCtrl().GetTextLength() > 0;
    ++rtf.inputs;
    (shown ? rtf.opened : rtf.refused) += 1;
  }
  Record(rtf);

  // A uri list dropped on the middle of the frame: the first local file is opened, or refused with its message.
  Row drops{"uri list dropped"};
  CRect frame;
  Frame()->GetWindowRect(&frame);
  for (const fs::path& file : Corpus("tests/platform/user/fuzz/uri-corpus")) {
    SCOPED_TRACE(file.string());
    const std::size_t from = asked_.size();
    const bool taken = user::InjectFileDrop(frame.CenterPoint(), Bytes(file));
    Pump();
    ++drops.inputs;
    const bool opened = taken && MessagesSince(from).empty();
    (opened ? drops.opened : drops.refused) += 1;
    // A list without a local file is not taken at all: the drop is refused where it happens.
    if (taken && !opened) {
      EXPECT_NE(MessagesSince(from), "");
    }
    std::printf("replay %-36s %s %s", file.filename().c_str(), !taken ? "not taken" : opened ? "opened" : "refused",
                taken && !opened ? MessagesSince(from).c_str() : "\n");
  }
  Record(drops);

  // What the web site sends, as the news page and as the update check's version files.
  struct Site : shell::UpdateFetch {
    std::string body;
    bool CheckConnection(const std::string&, const std::atomic<bool>&) override { return true; }
    Result Fetch(const std::string&, std::string* out, const std::atomic<bool>&) override
    {
      *out = body;
      return Result::Opened;
    }
  };
  struct Host : shell::ShellHost {
    HWND main = nullptr;
    HWND MainWindow() override { return main; }
    int GetProfileInt(const char*, const char*, int value) override { return value; }
    void WriteProfileInt(const char*, const char*, int) override {}
  };
  struct Ui : shell::UpdateUi {
    std::vector<std::string> shown;
    void Report(HWND, UINT id, UINT) override { shown.push_back("report " + std::to_string(id)); }
    bool OfferUpdate(HWND, const Offer& offer, const std::atomic<bool>&) override
    {
      shown.push_back(offer.releaseText);
      return false;
    }
  };
  Row web{"web texts"};
  for (const fs::path& file : Corpus("tests/app/shell/fuzz/corpus")) {
    SCOPED_TRACE(file.string());
    auto site = std::make_shared<Site>();
    site->body = Bytes(file);
    shell::CDlgNews news(Frame(), "http://127.0.0.1:1/news", site);
    news.DoModal();
    Host host;
    host.main = Frame()->GetSafeHwnd();
    Ui ui;
    const std::atomic<bool> stop{false};
    shell::RunUpdateCheck(false, host, *site, ui, {"http://127.0.0.1:1", "/version.txt", "/version_info.txt"}, stop);
    for (const std::string& text : ui.shown)
      EXPECT_LE(text.size(), site->body.size()) << "nothing shown that the site did not send";
    ++web.inputs;
    ++web.opened;
  }
  Record(web);
}

// The state the frame restores, each kind's next input in the profile for one start: a pane layout (kept in its
// archive form, set down by the program's own writer when it reads), the customised bars and the shortcuts as the
// profile holds them, the whole profile file, and a photometric file as a Plugins catalogue's luminaire.
TEST_F(ReplayKinds, TheStateTheFrameRestoresNeverStopsItsStart)
{
  const std::vector<fs::path> layouts = Corpus("tests/toolkit/docking/fuzz/corpus");
  const std::vector<fs::path> bars = Corpus("tests/toolkit/commandbars/fuzz/bars_corpus");
  const std::vector<fs::path> shortcuts = Corpus("tests/toolkit/commandbars/fuzz/corpus", [](const fs::path& f) {
    return f.filename().string().rfind("shortcuts", 0) == 0;
  });
  const std::vector<fs::path> profiles = Corpus("tests/platform/base/fuzz/corpus");
  const std::vector<fs::path> photometry = Corpus("tests/outside/servers/fuzz/corpus");
  Row layoutRow{"pane layout at start"}, barsRow{"bars at start"}, shortcutRow{"shortcuts at start"},
      profileRow{"profile at start"}, photometryRow{"photometry as a catalogue"};
  const std::size_t starts = std::max({layouts.size(), bars.size(), shortcuts.size(), profiles.size()});
  const fs::path plugins = Root() + "data/Marvesta/Tesmira Road/Plugins/";

  for (std::size_t k = 0; k < starts; ++k) {
    std::string names;
    // The profile first: the values below are written over what the store made of it.
    if (k < profiles.size()) {
      fs::create_directories(Root() + "profile");
      fs::copy_file(profiles[k], Root() + "profile/profile", fs::copy_options::overwrite_existing);
      names += profiles[k].filename().string() + " ";
      ++profileRow.inputs;
      SetProfile("Network", "Site", "http://127.0.0.1:1");
      SetProfile("Network", "CatalogueIndex", "http://127.0.0.1:1/plugins.xml");
      SetProfile("Network", "CatalogueFolder", "http://127.0.0.1:1/");
    }
    if (k < bars.size()) {
      const std::string bytes = Bytes(bars[k]);
      platform::ProfileStore store("Marvesta", "Tesmira Road");
      store.WriteProfileBinary("CommandBars-Controls", "Controls", reinterpret_cast<const BYTE*>(bytes.data()),
                               static_cast<UINT>(bytes.size()));
      store.WriteProfileInt("CommandBars-Controls", "LoadFromFile", 0);
      names += bars[k].filename().string() + " ";
      ++barsRow.inputs;
    }
    if (k < shortcuts.size()) {
      // The corpus's first byte chooses the fuzzer's reader; the table is what follows.
      const std::string bytes = Bytes(shortcuts[k]).substr(1);
      platform::ProfileStore("Marvesta", "Tesmira Road")
          .WriteProfileBinary("CommandBars", "Accelerators", reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<UINT>(bytes.size()));
      names += shortcuts[k].filename().string() + " ";
      ++shortcutRow.inputs;
    }
    std::string photometryError;
    if (k < photometry.size()) {
      fs::create_directories(plugins);
      // The corpus's first byte chooses the reader; the file's name tells the program which it is.
      const fs::path file = fs::path(Root()) / photometry[k].filename();
      std::ofstream(file, std::ios::binary) << Bytes(photometry[k]).substr(1);
      fs::remove(plugins / "imported.qord");
      try {
        qorsrv::BuildStarterCatalogue((plugins / "imported.qord").string(), file.string());
      } catch (const std::exception& e) {
        photometryError = e.what();
      }
      names += photometry[k].filename().string() + " ";
      ++photometryRow.inputs;
    }
    bool layoutRead = false;
    SCOPED_TRACE(names);

    const std::size_t from = asked_.size();
    ASSERT_TRUE(Start()) << names;
    Pump();
    ASSERT_NE(Frame(), nullptr);
    if (k < layouts.size()) {
      // The layout read from its archive form; what reads is put where the frame keeps it and restored by a
      // second start below.
      std::string bytes = Bytes(layouts[k]);
      CTKDockingPaneLayout layout(Frame()->GetPaneManager());
      layout.m_bUserLayout = FALSE;
      CMemFile input(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
      CArchive ar(&input, CArchive::load);
      try {
        CTKPropExchangeArchive px(ar);
        layoutRead = layout.DoPropExchange(&px);
      } catch (CException* e) {
        e->Delete();
        ar.Abort();
      }
      if (layoutRead)
        layout.SaveToRegistry("LayoutPanes");
      ++layoutRow.inputs;
      (layoutRead ? layoutRow.opened : layoutRow.refused) += 1;
    }
    Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    EXPECT_NE(Frame()->GetCommandBars(), nullptr);
    EXPECT_NE(Frame()->GetCommandBars()->GetMenuBar(), nullptr) << "the menu stays after the bars were restored";
    if (k < bars.size())
      ++barsRow.opened;
    if (k < shortcuts.size())
      ++shortcutRow.opened;
    if (k < profiles.size())
      ++profileRow.opened;
    if (k < photometry.size()) {
      const bool refused = !photometryError.empty();
      (refused ? photometryRow.refused : photometryRow.opened) += 1;
      // The catalogue built carries the starter's own id, so it stands beside the main one under that id.
      EXPECT_GE(Document()->GetCatalogCount(), 1) << MessagesSince(from);
    }
    if (layoutRead) {
      // The frame restores the layout at the first show of its next start.
      EndSession();
      ASSERT_TRUE(Start()) << names;
      Pump();
      Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
      EXPECT_NE(Frame()->GetParametersPane(), nullptr);
    }
    std::printf("replay start %zu: %s%s%s\n", k, names.c_str(), layoutRead ? "(layout restored) " : "",
                photometryError.c_str());
    EndSession();
  }
  Record(layoutRow);
  Record(barsRow);
  Record(shortcutRow);
  Record(profileRow);
  Record(photometryRow);
}

// The catalogue manager's index and the pictures it names, as a server sends them: the manager opened from the
// menu reads each, lists what it offers, and says in its status line when the index cannot be read. A picture that
// cannot be read leaves its catalogue listed without one.
TEST_F(ReplayKinds, TheCatalogueIndexAndItsPicturesAreReadOrRefusedWithTheirMessage)
{
  testing_net::LoopbackServer server;
  SetProfile("Network", "CatalogueIndex", server.Url("/plugins.xml").c_str());
  SetProfile("Network", "CatalogueFolder", server.Url("/").c_str());
  ASSERT_TRUE(Start());
  Pump();
  CString dataError, noInternet;
  dataError.LoadString(843);
  noInternet.LoadString(842);
  ASSERT_FALSE(dataError.IsEmpty());

  // The manager opened as the menu opens it, over the index of the moment; answers what it showed.
  auto open = [&](const std::string& index) {
    server.Serve("/plugins.xml", index);
    const std::size_t before = server.Requests().size();
    indexAsked_ = [&server, before] {
      for (std::size_t k = before; k < server.Requests().size(); ++k)
        if (server.Requests()[k] == "/plugins.xml")
          return true;
      return false;
    };
    const std::size_t shown = manager_.size();
    Frame()->SendMessage(WM_COMMAND, 33143);
    Pump();
    indexAsked_ = nullptr;
    EXPECT_EQ(manager_.size(), shown + 1) << "the manager opens";
    EXPECT_FALSE(ManagementPlugins::IsIndexThreadRunning());
    return manager_.size() > shown ? manager_.back() : ManagerSeen{};
  };

  Row indexes{"catalogue index"};
  for (const fs::path& file : Corpus("tests/catalogues/manager/fuzz/corpus")) {
    const std::string bytes = Bytes(file);
    // The corpus's first byte chooses the fuzzer's reader: even, an index.
    if (bytes.empty() || bytes[0] % 2 != 0)
      continue;
    SCOPED_TRACE(file.string());
    std::string index = bytes.substr(1);
    // Pictures named on a server of the world are asked of this one.
    for (std::size_t at; (at = index.find("https://pictures.example/")) != std::string::npos;)
      index.replace(at, std::string("https://pictures.example/").size(), server.Url("/pictures/"));
    const ManagerSeen seen = open(index);
    EXPECT_NE(seen.status, std::string(noInternet)) << "the server was there";
    const bool refused = seen.status == std::string(dataError);
    ++indexes.inputs;
    (refused ? indexes.refused : indexes.opened) += 1;
    std::printf("replay %-36s %s, %zu offered\n", file.filename().c_str(), refused ? "refused" : "opened",
                seen.offeredWithPicture.size());
  }
  // Indexes made here that no reader can take: each refused with the message.
  const std::pair<const char*, std::string> hostileIndexes[] = {
      {"empty", ""},
      {"a page of the server", "<html><body>404 Not Found</body></html>"},
      {"cut short", "<?xml version=\"1.0\" encoding=\"utf-8\"?><plugins><organizations><org><id>1000"},
      {"no xml", std::string("\xff\xfe\x00<\x00p\x00", 8)},
  };
  for (const auto& [name, index] : hostileIndexes) {
    SCOPED_TRACE(name);
    const ManagerSeen seen = open(index);
    EXPECT_EQ(seen.status, std::string(dataError)) << "refused with its message";
    EXPECT_TRUE(seen.offeredWithPicture.empty());
    ++indexes.inputs;
    (seen.status == std::string(dataError) ? indexes.refused : indexes.opened) += 1;
    std::printf("replay %-36s %s\n", name, seen.status.c_str());
  }
  Record(indexes);

  // Each picture as the one catalogue's icon, beside the kept pictures of the pictures' own reader.
  std::vector<std::pair<fs::path, std::string>> pictures;
  for (const fs::path& file : Corpus("tests/catalogues/manager/fuzz/corpus")) {
    const std::string bytes = Bytes(file);
    if (!bytes.empty() && bytes[0] % 2 != 0)
      pictures.emplace_back(file, bytes.substr(1));
  }
  for (const fs::path& file : Corpus("tests/platform/user/fuzz/corpus", &IsPicture))
    pictures.emplace_back(file, Bytes(file));
  Row icons{"catalogue pictures"};
  for (const auto& [file, bytes] : pictures) {
    SCOPED_TRACE(file.string());
    const std::string address = server.Url("/pictures/" + file.filename().string());
    server.Serve("/pictures/" + file.filename().string(), bytes);
    const ManagerSeen seen = open("<?xml version=\"1.0\" encoding=\"utf-8\"?><plugins><organizations><org>"
                                  "<id>100000009</id><name>Picture</name><icon>" +
                                  address + "</icon></org></organizations></plugins>");
    EXPECT_EQ(seen.status, "") << "an index that reads leaves no message";
    ASSERT_EQ(seen.offeredWithPicture.size(), 1u) << "the catalogue is offered, with its picture or without";
    const bool shown = seen.offeredWithPicture[0];
    ++icons.inputs;
    (shown ? icons.opened : icons.refused) += 1;
    std::printf("replay %-36s %s\n", file.filename().c_str(), shown ? "shown" : "listed without it");
  }
  EXPECT_GT(icons.opened, 0) << "the program's pictures are shown";
  Record(icons);
}

// The saved state of the toolkit, each input in the profile for one start: the archive form as the bars' saved
// controls, the registry form as the records of the bars' options and of the pane layout. A state the readers
// refuse leaves the program's own bars and panes.
TEST_F(ReplayKinds, TheToolkitsSavedStateNeverStopsTheStart)
{
  // The records of the registry form, read as the fuzzer reads them: key, name, type, length, then the data.
  static const char* const kKeys[] = {"",        "\\Pane", "\\Item0",  "\\Item1", "\\Item2",         "\\Item7",
                                      "\\Row0",  "\\Row1", "\\Item00", "\\Itemx", "\\Item4294967295"};
  static const char* const kNames[] = {"Schema", "Width", "Visible", "Title", "Position", "Size",   "Data",
                                       "Fixed",  "Kind",  "Class",   "Points", "Count",   "Id",     "Raw"};
  static const DWORD kTypes[] = {REG_DWORD, REG_SZ, REG_BINARY};
  auto writeRecords = [](const std::string& section, const std::string& bytes) {
    HKEY app = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Marvesta\\Tesmira Road", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &app, nullptr),
              ERROR_SUCCESS);
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
      const std::string path = section + kKeys[data[at] % std::size(kKeys)];
      const std::size_t length = std::min<std::size_t>(data[at + 3], bytes.size() - at - 4);
      HKEY key = nullptr;
      if (RegCreateKeyEx(app, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueEx(key, kNames[data[at + 1] % std::size(kNames)], 0, kTypes[data[at + 2] % std::size(kTypes)],
                      data + at + 4, static_cast<DWORD>(length));
        RegCloseKey(key);
      }
      at += 4 + length;
    }
    RegCloseKey(app);
  };

  Row archives{"saved state, archive form"}, records{"saved state, records"};
  for (const fs::path& file : Corpus("tests/toolkit/paint/fuzz/corpus")) {
    SCOPED_TRACE(file.string());
    const std::string bytes = Bytes(file);
    if (bytes.empty())
      continue;
    // The corpus's first byte chooses the form.
    const std::string state = bytes.substr(1);
    const bool archive = bytes[0] % 2 == 0;
    if (archive) {
      platform::ProfileStore store("Marvesta", "Tesmira Road");
      store.WriteProfileBinary("CommandBars-Controls", "Controls", reinterpret_cast<const BYTE*>(state.data()),
                               static_cast<UINT>(state.size()));
      store.WriteProfileInt("CommandBars-Controls", "LoadFromFile", 0);
    } else {
      writeRecords("CommandBars-Options", state);
      writeRecords("LayoutPanes", state);
    }
    ASSERT_TRUE(Start());
    Pump();
    Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    EXPECT_NE(Frame()->GetCommandBars()->GetMenuBar(), nullptr) << "the menu stays";
    EXPECT_NE(Frame()->GetParametersPane(), nullptr);
    Row& row = archive ? archives : records;
    ++row.inputs;
    ++row.opened;
    std::printf("replay start: %s\n", file.filename().c_str());
    EndSession();
    // The next input starts from a profile of its own.
    fs::remove_all(Root() + "profile");
    SetProfile("Network", "Site", "http://127.0.0.1:1");
  }
  Record(archives);
  Record(records);
}

// Button images: image records pasted onto a bar's button as the customise sheet pastes them, kept by the bars at
// the close and restored at the next start; picture files imported into the button image editor.
TEST_F(ReplayKinds, ButtonImagesArePastedOrImportedOrRefused)
{
  ASSERT_TRUE(Start());
  Pump();
  CTKCommandBars* bars = Frame()->GetCommandBars();
  CTKCommandBar* bar = bars->GetToolBar(153);
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->GetControlCount(), 0);
  CTKControl* target = bar->GetControl(0);

  Row pasted{"button images pasted"};
  int lastPasted = 0;
  for (const fs::path& file : Corpus("tests/toolkit/paint/fuzz/corpus_images")) {
    SCOPED_TRACE(file.string());
    // The corpus's first byte chooses the fuzzer's reader; the clipboard carries what follows.
    const std::string bytes = Bytes(file).substr(1);
    ASSERT_TRUE(::OpenClipboard(Frame()->GetSafeHwnd()));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(::GlobalLock(memory)));
    ::GlobalUnlock(memory);
    ::SetClipboardData(TKToolBarImageClipboardFormat(), memory);
    ::CloseClipboard();
    const int before = target->GetCustomIconId();
    {
      CTKCustomizeSheet sheet(bars);
      bars->SetDragControl(target);
      sheet.OnCmdMsg(9319, CN_COMMAND, nullptr, nullptr);
      bars->SetDragControl(nullptr);
    }
    Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    const bool taken = target->GetCustomIconId() != before;
    if (taken)
      lastPasted = target->GetCustomIconId();
    ++pasted.inputs;
    (taken ? pasted.opened : pasted.refused) += 1;
    std::printf("replay %-36s %s\n", file.filename().c_str(), taken ? "pasted" : "refused");
  }
  EXPECT_GT(pasted.opened, 0) << "the program's own image records are pasted";
  Record(pasted);

  // The button image editor imports a file by its extension: each kept file as an icon and as a bitmap.
  Row imported{"button images imported"};
  std::vector<std::pair<fs::path, std::string>> files;
  for (const fs::path& file : Corpus("tests/toolkit/paint/fuzz/corpus_icons"))
    for (const char* extension : {".ico", ".bmp"})
      files.emplace_back(file, extension);
  for (const fs::path& file : Corpus("tests/platform/user/fuzz/corpus", &IsIcon))
    files.emplace_back(file, ".ico");
  for (const auto& [file, extension] : files) {
    SCOPED_TRACE(file.string() + extension);
    const fs::path named = fs::path(Root()) / (file.stem().string() + extension);
    fs::copy_file(file, named, fs::copy_options::overwrite_existing);
    CTKImageEditorDlg editor(Frame());
    editor.SetPictureSize(16, 16);
    ASSERT_TRUE(editor.CreateEditor(Frame()));
    auto pixels = [&] {
      const auto* picture = editor.GetPicture();
      if (!picture)
        return std::vector<DWORD>();
      return std::vector<DWORD>(picture->Bits(), picture->Bits() + picture->Width() * picture->Height());
    };
    const std::vector<DWORD> before = pixels();
    file_ = named.string();
    editor.SendMessage(WM_COMMAND, TK_ID_IMAGEEDITOR_IMPORT);
    file_.clear();
    editor.RedrawWindow();
    Pump();
    const bool taken = pixels() != before;
    editor.DestroyWindow();
    ++imported.inputs;
    (taken ? imported.opened : imported.refused) += 1;
    std::printf("replay %-36s %s\n", named.filename().c_str(), taken ? "imported" : "refused");
  }
  EXPECT_GT(imported.opened, 0) << "a kept icon is imported";
  Record(imported);

  // The pasted image goes with the bars' state at the close and comes back at the next start.
  Close();
  EndSession();
  ASSERT_TRUE(Start());
  Pump();
  Frame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  CTKCommandBar* restored = Frame()->GetCommandBars()->GetToolBar(153);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetControl(0)->GetCustomIconId() != 0, lastPasted != 0) << "the pasted image is kept";
}

}  // namespace
}  // namespace apptest
