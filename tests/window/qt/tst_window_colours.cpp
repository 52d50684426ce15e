// The large-text view draws its text's style runs: each case renders a real view holding
// one line "  MMMM  " in a run and reads the pixels of the grabbed widget: the background
// of the leading blanks' cell and whether the letters show in the expected colour. The
// selection and the find highlight stay visible over a run's colours.
#include "LazyTextView.h"
#include "ReadableColour.h"
#include "WindowLook.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <optional>

namespace {

const std::string kLine = "  MMMM  ";

bool Near(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor FromRgb(Rgb colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

TextStyle Foreground(TextColour colour) {
    TextStyle style;
    style.Foreground = colour;
    return style;
}

struct Case {
    const char* Name;
    std::optional<TextStyle> Run; // over the whole line; none: no runs at all
    enum { None, Selected, Found } Mark;
    QColor Background; // of the blanks' cell
    QColor Letters;    // some pixel of the letters
};

} // namespace

class WindowColoursTest : public QObject {
    Q_OBJECT

    // The view grabbed, holding kLine drawn as `run` says.
    QImage Render(const Case& drawn) {
        TLazyTextView view;
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(32);
        view.setFont(font);
        QPalette colours = view.palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        view.setPalette(colours);
        view.resize(400, 120);
        view.SetBytes(std::string(kLine));
        if (drawn.Run)
            view.SetStyles({StyleRun{0, kLine.size(), *drawn.Run}});
        if (drawn.Mark == Case::Selected)
            view.SelectBytes(0, kLine.size());
        if (drawn.Mark == Case::Found)
            view.SetHighlighter([](std::size_t, std::size_t) {
                return std::vector<TextMatch>{TextMatch{0, 0, kLine.size()}};
            });
        view.show();
        view.activateWindow();
        if (!QTest::qWaitForWindowActive(&view))
            return {};
        return view.viewport()->grab().toImage();
    }

  private slots:
    void drawsEachRunReadably() {
        const Rgb white{255, 255, 255};
        const Rgb yellow{255, 255, 0};
        TextStyle inverse;
        inverse.Inverse = true;
        TextStyle onRed;
        onRed.Background = TextColour::FromPalette(1);
        const QPalette colours = TLazyTextView().palette();
        const Case cases[] = {
            {"no runs", std::nullopt, Case::None, Qt::white, Qt::black},
            {"red on the default background", Foreground(TextColour::FromPalette(1)), Case::None,
             Qt::white, FromRgb(NamedColour::kRed)},
            // Yellow is unreadable on white: drawn darker, in its hue.
            {"24-bit yellow on a white box", Foreground(TextColour::FromRgb(255, 255, 0)),
             Case::None, Qt::white, FromRgb(ReadableOn(yellow, white))},
            {"inverse", inverse, Case::None, Qt::black, Qt::white},
            {"selected over a red background", onRed, Case::Selected,
             colours.color(QPalette::Highlight), colours.color(QPalette::HighlightedText)},
            {"found over red letters", Foreground(TextColour::FromPalette(1)), Case::Found,
             FindHighlightColour(), FromRgb(NamedColour::kRed)},
        };
        for (const Case& drawn : cases) {
            const QImage image = Render(drawn);
            QVERIFY2(!image.isNull(), drawn.Name);
            const int row = kTextBoxMargin + 20; // the middle of the first row (32 px)
            QVERIFY2(
                Near(image.pixelColor(kTextBoxMargin + 4, row), drawn.Background),
                qPrintable(QStringLiteral("%1: background %2")
                               .arg(drawn.Name, image.pixelColor(kTextBoxMargin + 4, row).name())));
            bool letters = false;
            bool pureYellow = false;
            for (int y = kTextBoxMargin; y < kTextBoxMargin + 36; ++y) {
                for (int x = 0; x < image.width() / 2; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    letters = letters || Near(pixel, drawn.Letters, 24);
                    pureYellow = pureYellow || Near(pixel, QColor(255, 255, 0), 40);
                }
            }
            QVERIFY2(letters, drawn.Name);
            QVERIFY2(!pureYellow, drawn.Name);
        }
    }
};

QTEST_MAIN(WindowColoursTest)
#include "tst_window_colours.moc"
