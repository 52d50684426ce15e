#pragma once
// The main window's widgets by the names the window's description gives them, typed, for
// the front end and its tests. Unit1Build fills it as it builds the window from the
// description (WindowDescription.h). It includes what its widgets need, so that a test
// including it can use them.
#include "RadioGroup.h"
#include "TMemo.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>

struct Form1Widgets {
    // The scrolled client area and the content it shows, where the controls stand.
    QScrollArea* ClientArea = nullptr;
    QWidget* ClientContent = nullptr;

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr,
              *GroupBox4 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label9 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit5 = nullptr, *Edit6 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TMemo *Memo2 = nullptr, *Memo3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *Button9 = nullptr, *Button10 = nullptr, *Button11 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
              *CheckBox5 = nullptr;
    TRadioGroup *RadioGroup1 = nullptr, *RadioGroup2 = nullptr;
    QRadioButton *RadioGroup1Item0 = nullptr, *RadioGroup1Item1 = nullptr,
                 *RadioGroup2Item0 = nullptr, *RadioGroup2Item1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr;
    QAction *Help1 = nullptr, *About1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

// Builds the window's controls, menu and status bar from the description into `window`,
// each widget named as described, and returns them. No event is connected yet.
Form1Widgets BuildForm1(QMainWindow& window);
