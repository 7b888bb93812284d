// TMetaFile, the control that shows one enhanced metafile file (a recorded
// printer page) scaled to its window, with a shadow on its parent, a zoom
// factor and a scroll origin: its DATA in declaration order.
#pragma once

#include "corvane/control.h"

namespace cz {

// nWidth and nHeight are the page's size in the recording printer's device
// units (divided by the zoom factors while zoomed); the window's own size is
// TControl's nWidth and nHeight.
CZ_DATA(TMetaFile, TControl, hMeta, oPen, nWidth, nHeight, nXorig, nYorig, nXZoom, nYZoom, lZoom,
        lShadow, bMouseWheel, nVRatio, nVNoVisible);

}  // namespace cz
