// The window in the user's language, run once under a Japanese and once under an English
// locale (CTest sets LC_ALL): the captions, menus, About box and the toolkit's own words
// are in that language, and every caption fits its control in the real font, grown where
// the English is longer than the described place.
#include "tst_window_support.h"

#include "CaptionFit.h"
#include "InterfaceLanguage.h"
#include "Startup.h"
#include "Unit2.h"
#include "WindowDescription.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

class WindowLanguageTest : public QObject {
    Q_OBJECT

    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    bool english_ = false;

    // The width a caption takes in the control's font, with the parts the style draws
    // beside it (a check mark, a button's margin, a group box's frame).
    static int CaptionWidth(const QWidget& control, const QString& caption, int parts) {
        return control.fontMetrics().horizontalAdvance(QString(caption).remove('&')) + parts;
    }
    static int IndicatorParts(const QWidget& control) {
        const QStyle* style = control.style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
    }

  private slots:
    void initTestCase() {
        english_ = qEnvironmentVariable("VELBRASK_EXPECTED_LANGUAGE") == QStringLiteral("en");
        QVERIFY(InstallInterfaceLanguage(*QCoreApplication::instance(), UserLanguage()));
        QCOMPARE(CurrentLanguage(), english_ ? UiLanguage::English : UiLanguage::Japanese);
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void captionsAreInTheLanguage() {
        struct Case {
            const char* name;
            const char* japanese;
            const char* english;
        };
        const Case cases[] = {
            {"GroupBox2", "[基本設定]", "[Program]"},
            {"Label9", "カレントフォルダ", "Working folder"},
            {"CheckBox1", "フルパス", "Full path"},
            {"Button7", "実行", "Execute"},
            {"Button10", "終了", "Exit"},
            {"RadioGroup1Item0", " 通常", " Plain"},
            {"N1", "ヘルプ(&H)", "&Help"},
            {"N2", "表示(&V)", "&View"},
        };
        for (const Case& c : cases) {
            QObject* found = window_->findChild<QObject*>(QString::fromUtf8(c.name));
            QVERIFY2(found, c.name);
            QString text;
            if (auto* group = qobject_cast<QGroupBox*>(found))
                text = group->title();
            else if (auto* label = qobject_cast<QLabel*>(found))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(found))
                text = button->text();
            else if (auto* menu = qobject_cast<QMenu*>(found))
                text = menu->title();
            QCOMPARE(text, QString::fromUtf8(english_ ? c.english : c.japanese));
        }
        // A radio item's caption is shown translated; what is saved is its index only.
        TAboutBox about;
        QCOMPARE(about.windowTitle(),
                 english_ ? QStringLiteral("About") : QStringLiteral("バージョン情報"));
        // The toolkit's own words (its dialogs' buttons and labels).
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QCOMPARE(cancel == QStringLiteral("Cancel"), english_);
    }

    void helpIsInTheLanguage() {
        // The build places both guides beside the programs, as velbrask.hlp and
        // velbrask.en.hlp.
        const std::string program =
            QCoreApplication::applicationDirPath().toStdString() + "/velbrask";
        QFile help(QString::fromStdString(FindHelpFile(program)));
        QVERIFY2(help.open(QIODevice::ReadOnly), qPrintable(help.fileName()));
        const QByteArray text = help.readAll();
        QCOMPARE(text.contains("<html lang=\"en\">"), english_);
        QCOMPARE(text.contains("<html lang=\"ja\">"), !english_);
    }

    // The growth rule on its own: a caption longer than its place widens the control to
    // the caption's width; one that fits leaves the control as it is.
    void longCaptionsGrowTheirControl() {
        QWidget parent;
        const QString longText = QStringLiteral("A caption far longer than its place");
        auto* label = new QLabel(longText, &parent);
        auto* box = new QCheckBox(longText, &parent);
        auto* button = new QPushButton(longText, &parent);
        auto* group = new QGroupBox(longText, &parent);
        const int frame =
            button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const struct {
            QWidget* control;
            int parts;
        } cases[] = {{label, 0}, {box, IndicatorParts(*box)}, {button, 2 * frame}, {group, 16}};
        for (const auto& c : cases) {
            c.control->setGeometry(10, 10, 40, 20);
            WidenToFitCaption(*c.control);
            QVERIFY(c.control->width() >= CaptionWidth(*c.control, longText, c.parts));
            QCOMPARE(c.control->geometry().topLeft(), QPoint(10, 10));
            c.control->setGeometry(10, 10, 1000, 20);
            WidenToFitCaption(*c.control);
            QCOMPARE(c.control->width(), 1000);
        }
    }

    void everyCaptionFitsItsControl() {
        QStringList cut;
        const auto check = [&cut](const QWidget& control, int needed) {
            if (needed > control.width())
                cut << QStringLiteral("%1 (%2 > %3)")
                           .arg(control.objectName())
                           .arg(needed)
                           .arg(control.width());
        };
        // The described controls (the find bar keeps its own places), each radio item.
        for (const ControlDescription& description : MainWindowControls()) {
            QWidget* control = window_->findChild<QWidget*>(QString::fromUtf8(description.Name));
            QVERIFY2(control, description.Name);
            if (auto* label = qobject_cast<QLabel*>(control)) {
                check(*label, CaptionWidth(*label, label->text(), 2 * label->margin()));
            } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
                check(*box, CaptionWidth(*box, box->text(), IndicatorParts(*box)));
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                // The caption within the button's frame.
                const int frame =
                    button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
                check(*button, CaptionWidth(*button, button->text(), 2 * frame));
            } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
                check(*group, CaptionWidth(*group, group->title(), 16));
                for (const QRadioButton* item : group->findChildren<QRadioButton*>())
                    check(*item, CaptionWidth(*item, item->text(), IndicatorParts(*item)));
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "tst_window_language.moc"
