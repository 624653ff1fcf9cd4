#include "Twips.h"

namespace mes {
namespace {
double g_scale = 1.0;
}
double screenScale() { return g_scale; }
void setScreenScale(double s) { g_scale = s > 0 ? s : 1.0; }
}  // namespace mes
