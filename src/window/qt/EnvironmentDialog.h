#pragma once
// 実行環境...: the job's variables to set (NAME=value lines), the names to remove, its
// time limit and "カラー出力", in one modal dialog. The logic checks what was entered.
#include "WindowLogicDialogs.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class EnvironmentDialog : public QDialog {
    Q_OBJECT
  public:
    EnvironmentDialog(const JobEnvironmentChoice& choice, QWidget* owner);
    JobEnvironmentChoice Choice() const;

    QPlainTextEdit* Variables;
    QLineEdit* Unset;
    QLineEdit* TimeLimit;
    QCheckBox* Color;
};
