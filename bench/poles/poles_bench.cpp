// A 3D frame of a road lit by a thousand poles at 1280 x 800 in the host view under Mesa's software renderer
// (target: under 50 ms), drawn by the program's own scene and render path: a new open site 12.5 km long whose two
// groups stand in line along both edges, 500 poles each, 25 m apart. A plain frame (what is built, drawn again,
// as a turn of the view draws it) beside a rebuild pass (the scene built again first, as an edit draws it). The
// picture of the frame is left in the artifacts folder as poles-frame.png.
#include "bench/sample_session.h"
#include "model/groups_of_dev.h"
#include "model/iarea.h"
#include "model/igroups.h"
#include "model/identifiers.h"
#include "model/ipole.h"
#include "platform/gdi/surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kPolesPerSide = 500;
constexpr double kSpacing = 25.0;
constexpr double kRoadWidth = 30.0;

CGraphicCoreFull* g_core = nullptr;
CTestHostView* g_view = nullptr;
int g_poles = 0;

template <class I>
I* Part(IModelUnknown* from, const IID& iid)
{
  void* part = nullptr;
  if (!from || FAILED(from->QueryInterface(&iid, &part)))
    return nullptr;
  return static_cast<I*>(part);
}

// One group in line along the edge at y: its first two poles set the step, the rest follow them.
bool PlaceLine(IGroupOfDev* group, double y, double turn)
{
  const int pole = 0, inLine = 1, count = kPolesPerSide;
  group->SetMountingKind(&pole);
  group->SetPlacementScheme(&inLine);
  group->SetPoleCount(&count);
  IPole* first = Part<IPole>(group, IID_IPole);
  if (!first || !first->GetNext())
    return false;
  const double start[3] = {-kSpacing * (kPolesPerSide - 1) / 2, y, 0};
  const double next[3] = {start[0] + kSpacing, y, 0};
  first->SetPosition(start);
  first->GetNext()->SetPosition(next);
  for (IPole* p = first; p; p = p->GetNext())
    p->SetRotation(&turn);
  group->PlacePoles(0x4);
  first->Release();
  return group->GetPoleCount() == kPolesPerSide;
}

// The site with its two lines of poles, seen in perspective as the view first shows it.
bool BuildRoad(CQorRoadDoc& document, CGraphicCoreFull& core)
{
  document.OnNewOpenTerritory();
  void* found = nullptr;
  if (FAILED(document.QueryInterface(IID_ActiveArea, &found)) || !found)
    return false;
  auto* area = static_cast<IArea*>(found);
  const double length = kSpacing * kPolesPerSide, width = kRoadWidth + 10;
  area->SetLength(&length);
  area->SetWidth(&width);
  IGroupsOfDev* groups = Part<IGroupsOfDev>(area, IID_IGroupsOfDev);
  auto* list = dynamic_cast<ObjectModel::CGroupsOfDev*>(groups);
  IGroupOfDev* first = list ? list->GetFirstGroup() : nullptr;
  bool placed = first && PlaceLine(first, -kRoadWidth / 2, 90);
  if (placed) {
    IGroupOfDev* second = groups->CreateGroup();
    list->AppendGroup(second);
    placed = PlaceLine(second, kRoadWidth / 2, 270);
    g_poles = first->GetPoleCount() + second->GetPoleCount();
  }
  if (groups)
    groups->Release();
  area->Release();
  // As a person looks at it: from where the whole site shows, turned down, stepped in.
  document.SetViewMode(CViewCamera::kPerspective);
  CViewCamera& camera = *core.GetCamera();
  camera.SetViewType(CViewCamera::kPerspective);
  camera.ResetCurrentView();
  if (!camera.GetEye())
    return false;
  camera.GetEye()->angle1 = 35;
  for (int step = 0; step < 4; ++step)
    camera.PanZoomStep(0, 0, -1);
  return placed;
}

template <class Frame>
void TimeFrames(benchmark::State& state, Frame frame)
{
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["poles"] = g_poles;
}

void BM_ThousandPolesPlainFrame(benchmark::State& state)
{
  g_core->Render(FALSE, TRUE);
  TimeFrames(state, [] { g_core->Render(FALSE, FALSE); });
  const gdi::Surface& s = *g_view->Pixels();
  const std::uint32_t background = s.Pixel(0, 0) & 0xFFFFFF;
  long drawn = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      drawn += (s.Pixel(x, y) & 0xFFFFFF) != background ? 1 : 0;
  state.counters["pixels drawn"] = static_cast<double>(drawn);
  g_view->SavePicture("poles-frame.png");
}

void BM_ThousandPolesRebuildPass(benchmark::State& state)
{
  TimeFrames(state, [] { g_core->Render(FALSE, TRUE); });
}

BENCHMARK(BM_ThousandPolesPlainFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandPolesRebuildPass)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  BenchSampleSession session("tesmira-poles-bench");
  if (!session.New(kWidth, kHeight) || !BuildRoad(*session.document, *session.core)) {
    std::fprintf(stderr, "the road of a thousand poles could not be made\n");
    return 1;
  }
  g_core = session.core;
  g_view = session.view.get();
  benchmark::AddCustomContext("view", std::to_string(kWidth) + " x " + std::to_string(kHeight));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
