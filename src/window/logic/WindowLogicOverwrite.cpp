// "行を上書き表示" switched: the option the output boxes are shown by.
#include "WindowLogic.h"

void WindowLogic::SetOverwriteLines(bool on) {
    overwriteLines_ = on;
}
