// A project opened as the program opens it, with no view command after it: the camera shows it from the eye
// records the file brought, fitted again when they could show nothing, and "Восстановить размер" fits the view the
// camera shows, whatever type the document last set.
#include "geometry/view_camera.h"
#include "model/iarea.h"
#include "platform/gdi/surface.h"
#include "tests/graphics/core_fixture.h"
#include "tests/graphics/gl/sample_projects.h"

#include <cstdint>
#include <string>

namespace {

constexpr DWORD kViewBits[] = {1, 2, 4, 8, 16, 32, 64, 128};

// Pixels of the frame, above the legend and the axes, that are not the background.
int DrawnPixels(CGraphicCoreFull& core, const gdi::Surface& s)
{
  auto byte = [](float c) { return static_cast<std::uint32_t>(c * 255 + 0.5f); };
  const float* b = core.m_background;
  const std::uint32_t background = byte(b[0]) << 16 | byte(b[1]) << 8 | byte(b[2]);
  int drawn = 0;
  for (int y = 0; y < s.Height() - 100; ++y)
    for (int x = 0; x < s.Width(); ++x)
      drawn += (s.Pixel(x, y) & 0xFFFFFF) != background ? 1 : 0;
  return drawn;
}

class OpenedView : public CoreTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(OpenedView, ShowsTheProjectFromTheEyesTheFileBrought)
{
  // The samples are written by tests without the render core: their eyes lie in the drawing plane.
  const std::string path = SampleCopy(GetParam());
  ASSERT_NO_FATAL_FAILURE(MakeDocument());
  MakeView(400, 300);
  ASSERT_TRUE(document->OnOpenDocument(path.c_str()));
  for (DWORD bit : kViewBits) {
    _DEVCPOSITION* record = nullptr;
    ASSERT_EQ(document->GetViewCamera(bit, &record), 0);
    ASSERT_NE(record, nullptr);
    EXPECT_LT(record->z, 0) << "view " << bit;
  }
  CViewCamera& camera = *Core().GetCamera();
  ASSERT_NE(camera.GetEye(), nullptr);
  EXPECT_LT(camera.GetEye()->z, 0);
  // Drawn as the first paint draws it: no reset, no view command.
  Core().Render(FALSE, FALSE);
  view->SavePicture(std::string("opened-view-") + GetParam().name + ".png");
  EXPECT_GT(DrawnPixels(Core(), *view->Pixels()), 400 * 200 / 100) << "the project is seen";

  // The eyes a user chose are kept: saved and opened again, the turned and moved 3D eye is as it was.
  camera.SetViewType(CViewCamera::kPerspective);
  _DEVCPOSITION* eye = camera.GetEye();
  eye->angle1 = 35;
  eye->x = 3;
  eye->z *= 0.9;
  const _DEVCPOSITION chosen = *eye;
  const std::string again = std::string(::testing::TempDir()) + "opened-again-" + GetParam().name + ".qorr5";
  ASSERT_TRUE(document->OnSaveDocument(again.c_str()));
  ASSERT_TRUE(document->OnOpenDocument(again.c_str()));
  _DEVCPOSITION* reopened = nullptr;
  ASSERT_EQ(document->GetViewCamera(CViewCamera::kPerspective, &reopened), 0);
  EXPECT_DOUBLE_EQ(reopened->x, chosen.x);
  EXPECT_DOUBLE_EQ(reopened->z, chosen.z);
  EXPECT_DOUBLE_EQ(reopened->angle1, chosen.angle1);
}

// The camera starts in 3D while the document's own record of the type says plan until a view command runs.
TEST_P(OpenedView, RestoreSizeFitsTheViewTheCameraShows)
{
  ASSERT_NO_FATAL_FAILURE(MakeDocument());
  MakeView(400, 300);
  ASSERT_TRUE(document->OnOpenDocument(SampleCopy(GetParam()).c_str()));
  CViewCamera& camera = *Core().GetCamera();
  ASSERT_EQ(camera.m_viewType, static_cast<DWORD>(CViewCamera::kPerspective));
  _DEVCPOSITION* plan = nullptr;
  ASSERT_EQ(document->GetViewCamera(CViewCamera::kPlan, &plan), 0);
  const _DEVCPOSITION planBefore = *plan;
  _DEVCPOSITION* eye = camera.GetEye();
  ASSERT_NE(eye, nullptr);
  const _DEVCPOSITION fitted = *eye;
  eye->x += 500;
  eye->z = -1;
  eye->angle1 = 80;

  ASSERT_EQ(document->ResetCurrentViewCamera(), S_OK);
  EXPECT_DOUBLE_EQ(eye->x, fitted.x);
  EXPECT_DOUBLE_EQ(eye->z, fitted.z);
  EXPECT_DOUBLE_EQ(eye->angle1, fitted.angle1);
  EXPECT_EQ(plan->x, planBefore.x);
  EXPECT_EQ(plan->z, planBefore.z);
  EXPECT_EQ(document->GetViewType(), static_cast<DWORD>(CViewCamera::kPerspective));
}

INSTANTIATE_TEST_SUITE_P(Samples, OpenedView, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
