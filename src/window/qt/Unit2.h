#pragma once
// The About box: product, version and copyright beside the program's icon. One box is
// made at start-up, stays hidden and is shown modally by the window's About command.
#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // The program's icon, drawn stretched over the 41 × 41 image area.
    void SetProgramIcon(const QIcon& icon);

  protected:
    // Esc does nothing: the box has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    // Centred on the screen each time it is shown.
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TAboutBox> ui_;
};

// The box made at start-up; null until then and once it is gone (the About command
// then uses one of its own).
extern QPointer<TAboutBox> AboutBox;
