// Colour look-ups over the line layer's active shape set.
#include "imaging/ypboxv.h"

// Counting and recolouring both walk the view's active shape list and match a colour exactly. A
// null view counts as 0 or changes nothing, and a negative stitchType counts shapes of whatever
// applicationKind.
int YShapeSet_CountColor(YPBoxV* view, int stitchType, std::uint32_t colour) {
    if (!view) return 0;
    int n = 0;
    for (YListNode* node = view->GetShapeSet()->shapes.GetHead(); node; node = node->next) {
        const auto* s = static_cast<const YShape*>(node->item);
        if (s->colour == colour && (stitchType < 0 || s->applicationKind == stitchType)) ++n;
    }
    return n;
}

void YShapeSet_ReplaceColor(YPBoxV* view, std::uint32_t from, std::uint32_t to) {
    if (!view) return;
    for (YListNode* node = view->GetShapeSet()->shapes.GetHead(); node; node = node->next) {
        auto* s = static_cast<YShape*>(node->item);
        if (s->colour == from) s->SetLineColour(to);
    }
}
