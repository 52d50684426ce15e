// "出力（時刻順）": the front end's own window shows both streams of the shown run in
// arrival order (TimeOrderedView.h); the logic only asks for it.
#include "WindowLogic.h"

void WindowLogic::N4Click() {
    controls_.ShowTimeOrderedView();
}
