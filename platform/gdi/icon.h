// Icons and cursors: a picture with its mask and hot spot behind an HICON.
#pragma once

#include "platform/gdi/image.h"

namespace gdi {

HICON MakeIcon(Image image, POINT hotspot, bool isIcon);
// The picture of a live icon, or null.
const Image* IconImage(HICON icon);
// The hot spot of a live cursor (or icon), or (0, 0).
POINT IconHotspot(HICON icon);

}  // namespace gdi
