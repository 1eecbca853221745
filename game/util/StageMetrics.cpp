#include "util/StageMetrics.hpp"

void StageMetrics::setStageWidth(int stageWidth) {
    const bool wide = stageWidth > 800;
    sStageWidth = wide ? 852 : 800;
    sWidthFix = wide ? 26 : 0;
}
