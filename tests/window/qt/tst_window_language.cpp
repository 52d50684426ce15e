// The window in the user's language, run once under a Japanese and once under an English
// locale (CTest sets LC_ALL): the captions, menus, About box and the toolkit's own words
// are in that language, and every caption fits its control in the real font, grown where
// the English is longer than the described place.
#include "tst_window_support.h"

#include "InterfaceLanguage.h"
#include "Startup.h"
#include "Unit2.h"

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

    void everyCaptionFitsItsControl() {
        QStringList cut;
        const auto check = [&cut](const QWidget& control, int needed) {
            if (needed > control.width())
                cut << QStringLiteral("%1 (%2 > %3)")
                           .arg(control.objectName())
                           .arg(needed)
                           .arg(control.width());
        };
        for (const QLabel* label : window_->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->parent() != window_->statusBar() &&
                !label->objectName().isEmpty())
                check(*label, CaptionWidth(*label, label->text(), 2 * label->margin()));
        }
        for (const QCheckBox* box : window_->findChildren<QCheckBox*>())
            check(*box, CaptionWidth(*box, box->text(), IndicatorParts(*box)));
        for (const QRadioButton* item : window_->findChildren<QRadioButton*>())
            check(*item, CaptionWidth(*item, item->text(), IndicatorParts(*item)));
        for (const QPushButton* button : window_->findChildren<QPushButton*>()) {
            const int margin =
                button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            check(*button, CaptionWidth(*button, button->text(), 2 * margin));
        }
        for (const QGroupBox* group : window_->findChildren<QGroupBox*>())
            check(*group, CaptionWidth(*group, group->title(), 16));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "tst_window_language.moc"
