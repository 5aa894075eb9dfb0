// The program's own start gives the model geometry's answers for polygons: a new open site's carriageway gets the
// triangles it is drawn and calculated from, a new interchange's deck the calculation surface that F5 lights.
#include "tests/app/app_session.h"

#include "app/resource.h"
#include "document/qor_road_doc.h"
#include "geometry/mesh/calc_surface.h"
#include "graphics/core/model_ref.h"
#include "model/iarea.h"
#include "model/identifiers.h"
#include "model/iprimitive.h"
#include "model/iresults.h"
#include "model/primitive.h"

namespace apptest {
namespace {

class SiteSurfaces : public AppSession {
protected:
  CQorRoadDoc* Document() { return dynamic_cast<CQorRoadDoc*>(Frame()->GetActiveDocument()); }
  ModelRef<IArea> ActiveArea()
  {
    void* area = nullptr;
    if (!Document() || FAILED(Document()->QueryInterface(IID_ActiveArea, &area)))
      return {};
    return ModelRef<IArea>::Adopt(static_cast<IArea*>(area));
  }
  bool ResultsValid()
  {
    ModelRef<IArea> area = ActiveArea();
    ModelRef<IResultsOfCalc> results(area.get(), IID_IResultsOfCalc);
    return results && results->GetData()->valid != 0;
  }
};

TEST_F(SiteSurfaces, NewSitesPolygonsAreMeshedAndF5LightsThem)
{
  ASSERT_TRUE(Start());
  Pump();
  const struct {
    const char* name;
    UINT command;
    bool deck;  // calculated on its surface's mesh, else on its triangles
  } cases[] = {
      {"open site", ids::ID_NEW_OPEN_TERRITORY, false},
      {"interchange", ids::ID_NEW_INTERCHANGE, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's calculated project is not saved.
    const std::size_t asked = answers_.Asked().size();
    answers_.AnswerNext(IDNO);
    Frame()->SendMessage(WM_COMMAND, c.command);
    Pump();
    EXPECT_EQ(answers_.Asked().size(), asked + (c.deck ? 1 : 0));
    ModelRef<IArea> area = ActiveArea();
    ModelRef<IPrimitive> polygon(area.get(), IID_IPrimitive);
    ASSERT_TRUE(polygon);
    ASSERT_TRUE(ObjectModel::IsPolygonShape(*polygon->GetShape()));
    EXPECT_NE(polygon->GetFirstChild(), nullptr) << "the polygon's triangles";
    CPrimitiveCalcSurface* surface = CalcSurfaceOf(polygon.get());
    ASSERT_NE(surface, nullptr) << "geometry's calculation surface";
    EXPECT_EQ(!surface->GetCalcMesh().triangles.empty(), c.deck);

    Frame()->GetActiveView()->PostMessage(WM_KEYDOWN, VK_F5, 0x003F0001);
    ASSERT_TRUE(PumpUntil([&] { return ResultsValid(); }));
    if (c.deck) {
      EXPECT_GT(surface->GetMeanValue(), 0.0) << "Eср of the deck";
    }
  }
}

}  // namespace
}  // namespace apptest
