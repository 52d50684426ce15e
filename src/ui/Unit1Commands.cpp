// The window's commands and choosers (filled in with the window commands).
#include "Unit1.h"

void TForm1::Button1Click() {}
void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
void TForm1::Button5Click() {}
void TForm1::Button6Click() {}
void TForm1::Button2Click() {}
void TForm1::Button8Click() {}
void TForm1::Button9Click() {}
void TForm1::Button10Click() {}
void TForm1::FormCloseQuery(bool&) {}
void TForm1::StatusBar1DblClick() {}
void TForm1::Help1Click() {}
void TForm1::About1Click() {}
