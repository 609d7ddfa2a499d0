/*
 * Drives the catalogue window inside the whole running program and checks what it shows and what
 * it leaves on disk. Tests start the program with Start, or with StartOn and a given catalogue,
 * then reach the window's private controls through Inside. Answers for message boxes are queued in
 * dialogs.answers before the action that raises them, and the boxes are read back from
 * dialogs.messages. Changes of geometry and some key presses are followed by processEvents, so
 * that pending events are handled before the checks. KeyboardMenus adds a two-section catalogue
 * and helpers for the focus and for pop-ups.
 */
#include "core/bank/questionfile.h"
#include "core/settings/designsettings.h"
#include "gui/catalogue/questionlistmodel.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/tform1.h"
#include "gui/minor/tf5.h"
#include "gui/minor/tf5cs.h"
#include "gui/minor/tform7.h"
#include "gui/settings/tform4.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/listview.h"
#include "gui/widgets/menuitem.h"
#include "gui/widgets/mnemonics.h"
#include "gui/widgets/sectiontree.h"
#include "gui/widgets/statusbar.h"
#include "tests/support/catalogues.h"
#include "tests/support/diskseams.h"
#include "tests/support/form1inside.h"
#include "tests/support/pointer.h"
#include "tests/support/programfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace memoral::test {
namespace {

using CatalogueWindow = ProgramFixture;

TEST_F(CatalogueWindow, WindowsAreCreatedOnceInTheFixedOrderWithTheirCaptions)
{
    Start();
    // The pairs are compared by index, so the order counts as much as the names. Captions are
    // compared literally: the space at the end of "Настройки " and the lone space of TForm8 belong
    // to them.
    const std::vector<std::pair<QString, QString>> expected {
        { "TF5CS", "F5CS" },
        { "TForm1", "Memoral v1.0" },
        { "TForm2", "Добавление вопроса" },
        { "TForm3", "Опрос" },
        { "TForm4", "Настройки " },
        { "TForm6", "Просмотр вопроса" },
        { "TForm8", " " }, // empty, as Qt would show the program's name instead
        { "TForm7", "О программе" },
        { "TForm9", "Печать" },
        { "TF5", "Разработка" },
    };
    const auto& windows = program->Windows();
    // Stops the test on a different number of windows, because the loop below indexes both lists
    // up to the expected size.
    ASSERT_EQ(windows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(windows[i]->objectName(), expected[i].first);
        EXPECT_EQ(windows[i]->windowTitle(), expected[i].second);
        // Only the catalogue window is visible after start.
        EXPECT_EQ(windows[i]->isVisible(), windows[i] == program->Form1);
    }
}

TEST_F(CatalogueWindow, StartsWithTheRootSectionAndTheDesignSizes)
{
    Start();
    TForm1& window = *program->Form1;
    TForm1Parts& form = Inside(window);
    // An ASSERT, since the next lines read Themes()[0], which needs at least one section.
    ASSERT_EQ(form.Bank.SectionCount(), 1);
    EXPECT_EQ(form.Bank.Themes()[0].Name, RootSectionName);
    EXPECT_EQ(form.Bank.Themes()[0].Size(), 0);
    EXPECT_EQ(form.TreeView1->NodeCount(), 1);
    EXPECT_EQ(form.TreeView1->Node(0)->text(), QStringLiteral("Все"));
    EXPECT_EQ(form.StatusBar1->PanelText(0), QStringLiteral("Разделов: 1"));
    // Panel 0 is kept 2 pixels wider than the tree: the tree's 161 checked below gives 163.
    EXPECT_EQ(form.StatusBar1->PanelWidth(0), 163);
    EXPECT_EQ(form.StatusBar1->PanelWidth(1), 50);
    EXPECT_EQ(window.width(), 761);
    EXPECT_EQ(window.height(), 497);
    EXPECT_EQ(Form1Inside::TreeWidth(window), 161);
    EXPECT_EQ(form.ListView1->columnWidth(0), 245);
    EXPECT_EQ(form.ListView1->columnWidth(1), 230);
    EXPECT_EQ(form.ListView1->columnWidth(2), 45);
    EXPECT_EQ(form.ListModel->rowCount(), 0);
    EXPECT_FALSE(form.CoolBar1->isVisible());
    EXPECT_FALSE(form.quizControl->Running());
    EXPECT_EQ(form.quizControl->selection.DrawnIndices.Count(), 0);
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.Timer2->isActive());
    // Intervals are in milliseconds. They are set from the start although neither timer runs
    // before a quiz does.
    EXPECT_EQ(form.Timer1->interval(), 5000);
    EXPECT_EQ(form.Timer2->interval(), 10000);
    EXPECT_EQ(form.SearchButtonDistance, 48);
    EXPECT_EQ(form.SearchBoxDistance, 90);
    EXPECT_FALSE(form.N53->isVisible());
    EXPECT_TRUE(form.ToolButton12->isChecked());
    EXPECT_FALSE(form.ToolButton12->isVisible());
}

TEST_F(CatalogueWindow, MenuItemsHaveTheirCaptionsImagesAndStartStates)
{
    Start();
    TForm1Parts& f = Inside(*program->Form1);
    struct Row
    {
        TMenuItem* item;
        const char* caption;
        // -1 stands for an item without an image.
        int image;
        bool enabled;
    };
    // No question is selected here, which shows in two ways. The row commands of the main menu
    // (N6, N7, N17, N37, N38, N23) stay enabled but carry their greyed images, 25 to 30 in place
    // of 1 to 6. Their twins in the list's pop-up menu have no image and are disabled instead.
    const Row rows[] = {
        { f.N2, "Открыть", 18, true },
        { f.N30, "Добавить", 19, true },
        { f.N3, "Сохранить", 12, true },
        { f.N51, "Печать", -1, true },
        { f.N26, "Свернуть в трей", 20, true },
        { f.N27, "Выход", 21, true },
        { f.N5, "Новый", 0, true },
        { f.N6, "Изменить", 25, true },
        { f.N7, "Удалить", 26, true },
        { f.N17, "Копия", 27, true },
        { f.N37, "Переместить вверх", 28, true },
        { f.N38, "Переместить вниз", 29, true },
        { f.N23, "Сбросить счет вопроса", 30, true },
        { f.N42, "Поиск", -1, true },
        { f.N14, "Старт", 7, true },
        { f.N15, "Настройки", 11, true },
        { f.N25, "Справка", 13, true },
        { f.N45, "Проверить обновление", 17, true },
        { f.N48, "Что нового в этой версии", 15, true },
        { f.N44, "О программе", 14, true },
        { f.Y1, "Новый", 12, true },
        { f.N8, "Изменить", -1, false },
        { f.N9, "Удалить", -1, false },
        { f.N16, "Копия", -1, false },
        { f.N35, "Переместить вверх", -1, false },
        { f.N34, "Переместить вниз", -1, false },
        { f.N22, "Сбросить счет вопроса", -1, false },
        { f.N18, "Отметить все / Снять все", 14, true },
        { f.N54, "Окно просмотра", -1, true },
        { f.N10, "Добавить", 13, true },
        { f.N11, "Переименовать", -1, false },
        { f.N12, "Удалить", -1, false },
        { f.N24, "Сбросить счет темы", -1, true },
        { f.C1, "Отметить все / Cнять все", 14, true },
        { f.N29, "Старт", 7, true },
        { f.N28, "Восстановить", 9, true },
        { f.N31, "Выход", 21, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.item->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(row.item->ImageIndex(), row.image);
        EXPECT_EQ(row.item->isEnabled(), row.enabled);
    }
    EXPECT_EQ(f.N42->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(f.N1->title(), QStringLiteral("Файл"));
    // "Файл" shows its picture, 14, beside its title on the bar.
    const QMenuBar& bar = *program->Form1->menuBar();
    // QIcon has no equality of its own, so both icons are drawn at 24 pixels and the pictures
    // compared.
    EXPECT_EQ(f.N1->icon().pixmap(24).toImage(),
        ImageList1().Icon(MenuImage::CheckAll).pixmap(24).toImage());
    // The item must be at least as wide as its title and a small icon together. A bar that made
    // room for just the title would fail here even with the icon set.
    EXPECT_GE(bar.actionGeometry(f.N1->menuAction()).width(),
        bar.fontMetrics().horizontalAdvance(f.N1->title())
            + bar.style()->pixelMetric(QStyle::PM_SmallIconSize));
    EXPECT_EQ(f.N4->title(), QStringLiteral("Вопрос"));
    EXPECT_EQ(f.N13->title(), QStringLiteral("Опрос"));
    EXPECT_EQ(f.N43->title(), QStringLiteral("Помощь"));
    EXPECT_EQ(f.N46->title(), QStringLiteral("Обновление"));
    // The "C" of "Cнять" in the section menu is Latin.
    EXPECT_TRUE(f.C1->text().contains(QLatin1Char('C')));
}

TEST_F(CatalogueWindow, ToolBarButtonsCarryTheirHints)
{
    Start();
    TForm1Parts& f = Inside(*program->Form1);
    const std::pair<QAction*, const char*> buttons[] = {
        { f.ToolButton1, "Новый вопрос" },
        { f.ToolButton2, "Изменить вопрос" },
        { f.ToolButton3, "Удалить вопрос" },
        { f.ToolButton4, "Копия вопроса" },
        { f.ToolButton6, "Переместить вопрос вверх" },
        { f.ToolButton7, "Переместить вопрос вниз" },
        { f.ToolButton9, "Сбросить счет вопроса" },
        { f.ToolButton10, "Несколько вопросов" },
    };
    for (const auto& [action, hint] : buttons)
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(hint));
    // Separators have no hint to compare, so their kind is checked instead.
    for (QAction* separator : { f.ToolButton5, f.ToolButton8, f.ToolButton11 })
        EXPECT_TRUE(separator->isSeparator());
}

// The expected values follow from the two design distances: the box is 90 narrower than the window
// and the button starts 48 from its right edge. For a width of 900 that is 900 - 90 = 810 and 900
// - 48 = 852. A change of either distance means new numbers in the whole table.
struct ResizeCase
{
    int width;
    int boxWidth;
    int buttonLeft;
};

class SearchBarResize : public ProgramFixture, public ::testing::WithParamInterface<ResizeCase>
{
};

TEST_P(SearchBarResize, KeepsItsDistancesFromTheRightEdge)
{
    Start();
    TForm1& window = *program->Form1;
    TForm1Parts& form = Inside(window);
    window.resize(GetParam().width, window.height());
    // Lets the resize reach the window and its search bar before the positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.SearchEd->width(), GetParam().boxWidth);
    EXPECT_EQ(form.BitBtn1->x(), GetParam().buttonLeft);
    // Guards the two checks above: had the window refused the width asked for, they would be
    // measuring another case.
    EXPECT_EQ(window.width(), GetParam().width);
}

// The generator names the cases after their width, such as "Width900". Test names must be unique
// within a suite, so two cases of the same width would clash.
INSTANTIATE_TEST_SUITE_P(Widths, SearchBarResize,
    ::testing::Values(ResizeCase { 900, 810, 852 }, ResizeCase { 761, 671, 713 },
        ResizeCase { 1200, 1110, 1152 }, ResizeCase { 640, 550, 592 }),
    [](const auto& info) { return "Width" + std::to_string(info.param.width); });

// The parameter is the tree width a drag aims at, which may lie outside the limits.
class SplitterMove : public ProgramFixture, public ::testing::WithParamInterface<int>
{
};

// Drags the splitter handle so the tree would become `target` pixels wide.
TEST_P(SplitterMove, KeepsTheTreeWithinItsLimitsAndThePanelTwoWider)
{
    Start();
    TForm1& window = *program->Form1;
    TForm1Parts& form = Inside(window);
    // Handle 1 is the one between the tree and its neighbour; QSplitter keeps handle 0, before the
    // first widget, hidden.
    QSplitterHandle* handle = form.Splitter1->handle(1);
    ASSERT_NE(handle, nullptr);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    // The drag is relative to the present width. From the design width of 161, a target of 400 is
    // a shift of +239 and a target of 5 a shift of -156.
    const int shift = GetParam() - Form1Inside::TreeWidth(window);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(shift, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(shift, 0));
    QCoreApplication::processEvents();
    const int tree = Form1Inside::TreeWidth(window);
    EXPECT_GE(tree, Form1Inside::MinTreeWidth);
    EXPECT_LE(tree, Form1Inside::MaxTreeWidth);
    // The grip sits inside the 2-pixel handle, so a drag may land one pixel short.
    EXPECT_NEAR(
        tree, std::clamp(GetParam(), Form1Inside::MinTreeWidth, Form1Inside::MaxTreeWidth), 1);
    // Compared with the width the tree really got, not with the target, so this holds exactly even
    // when the drag lands a pixel short.
    EXPECT_EQ(form.StatusBar1->PanelWidth(0), tree + 2);
}

// 5 and 400 lie beyond the limits and must end near 30 and 250; 30 and 250 are the limits
// themselves, and 120 lies between them.
INSTANTIATE_TEST_SUITE_P(Targets, SplitterMove, ::testing::Values(5, 30, 120, 250, 400));

TEST_F(CatalogueWindow, TreeWidthIsClampedWhenSetByTheProgram)
{
    Start();
    TForm1& window = *program->Form1;
    TForm1Parts& form = Inside(window);
    // No mouse is involved, so the clamped widths are exact here: 400 becomes 250 with a panel of
    // 252, and 3 becomes 30 with a panel of 32.
    Form1Inside::SetTreeWidth(window, 400);
    EXPECT_EQ(Form1Inside::TreeWidth(window), 250);
    EXPECT_EQ(form.StatusBar1->PanelWidth(0), 252);
    Form1Inside::SetTreeWidth(window, 3);
    EXPECT_EQ(Form1Inside::TreeWidth(window), 30);
    EXPECT_EQ(form.StatusBar1->PanelWidth(0), 32);
}

TEST_F(CatalogueWindow, CloseStopsTheQuizWritesTheCatalogueAndEndsTheProgram)
{
    // The quiz does not start without a question to ask, so the catalogue needs one.
    StartOn({ Section("Все", 0, { Question("q", "a") }) });
    TForm1& window = *program->Form1;
    TForm1Parts& form = Inside(window);
    form.quizControl->StartStopQuiz();
    // Without a quiz that really runs, the checks after the close would pass although the close
    // had stopped nothing.
    ASSERT_TRUE(form.quizControl->Running());
    ASSERT_TRUE(form.Timer1->isActive());
    // QWidget::close returns whether the window accepted the close, which makes it the quickest
    // sign of a refused exit.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(form.quizControl->Running());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(program->Ended());
    const QByteArray saved = ReadFile(QStringLiteral("questions.qls"));
    EXPECT_TRUE(saved.contains("<Interrogation>")) << saved.toStdString();
    // The name of the section "Все" is looked for as raw bytes, one for each of its three letters;
    // the same text in UTF-8 would take six and not be found.
    EXPECT_TRUE(saved.contains("Name=\"\xC2\xF1\xE5\"")) << saved.toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CatalogueWindow, FailedWriteAtCloseShowsTheErrorAndKeepsTheProgramRunning)
{
    Start();
    // A folder where the file should be makes the write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("questions.qls")));
    TForm1& window = *program->Form1;
    dialogs.answers = { QMessageBox::Ok }; // the error box
    // A refused close must leave three things as they were: close returns false, the window stays
    // visible and the program has not ended.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(program->Ended());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.messages[0].caption, QCoreApplication::applicationName());
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
    // Once the obstacle is gone the close goes through.
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("questions.qls")));
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(program->Ended());
}

// The program's folder moved away while the program runs: the exit save fails as any
// other, says so, and the window stays with the catalogue.
TEST_F(CatalogueWindow, AProgramFolderThatIsGoneFailsTheExitSaveAndKeepsTheWindow)
{
    Start();
    const QString moved = folder.path() + QStringLiteral("-moved");
    // The folder is renamed rather than deleted, so that it can be put back with its contents for
    // the second close.
    ASSERT_TRUE(QDir().rename(folder.path(), moved));
    TForm1& form = *program->Form1;
    dialogs.answers = { QMessageBox::Ok }; // the error box
    // Both results are kept in locals and the folder is renamed back before they are checked. A
    // failed ASSERT returns from the test at once and would otherwise leave the folder under its
    // other name.
    const bool closed = form.close();
    const bool ended = program->Ended();
    ASSERT_TRUE(QDir().rename(moved, folder.path()));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(ended);
    // The exit stops at the failed catalogue: the settings, which are written after it, have not
    // been started on.
    EXPECT_FALSE(FileExists(QStringLiteral("settings.ini")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    // Just the beginning is compared, up to the reason; the text may go on after it.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Не удалось записать файл «%1»: папка файла не существует.")
            .arg(FilePath(QStringLiteral("questions.qls")))))
        << dialogs.messages[0].text.toStdString();
    // With the folder back the close goes through.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(program->Ended());
    EXPECT_TRUE(FileExists(QStringLiteral("questions.qls")));
}

// The disk runs full once the exit has written the catalogue: the error box names
// "settings.ini" and why, the old file stays whole, and the program ends all the same.
TEST_F(CatalogueWindow, AFailedWriteOfTheSettingsAtExitIsToldAndKeepsTheOldFile)
{
    // Written before the start so that there is an old file for the failed write to leave
    // untouched.
    WriteFile(QStringLiteral("settings.ini"), EncodeSettingsFile(DesignSettingsFile()));
    StartOn({ Section("Все", 0, { Question("q", "a") }) });
    const QByteArray before = ReadFile(QStringLiteral("settings.ini"));
    // A change the exit would write.
    program->Form4->CheckBox4->setChecked(true);
    // Room for the catalogue the exit writes first, none for the settings after it.
    SaveBank(program->Form1->Catalogue().Themes(), FilePath(QStringLiteral("measure.qls")));
    // The copy is made from the same sections that the exit will save, so its size is the room the
    // catalogue needs. The comparison of both files further down confirms that they are equal byte
    // for byte.
    const qint64 catalogue = QFileInfo(FilePath(QStringLiteral("measure.qls"))).size();
    dialogs.answers = { QMessageBox::Ok };
    {
        const ScopedDiskRoom room(catalogue);
        // Unlike a failed write of the catalogue, a failed write of the settings does not hold the
        // window open: close succeeds and the program ends.
        EXPECT_TRUE(program->Form1->close());
    }
    EXPECT_TRUE(program->Ended());
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")), ReadFile(QStringLiteral("measure.qls")));
    // The old file is compared whole, so a truncated or half-written one fails as well as a
    // replaced one.
    EXPECT_EQ(ReadFile(QStringLiteral("settings.ini")), before);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.messages[0].text,
        QStringLiteral("Не удалось записать файл «%1»: на диске нет места.")
            .arg(FilePath(QStringLiteral("settings.ini"))));
}

TEST_F(CatalogueWindow, ShutdownRunsTheCloseStepsOnce)
{
    Start();
    EXPECT_TRUE(program->Shutdown());
    EXPECT_TRUE(FileExists(QStringLiteral("questions.qls")));
    // The file is removed between the two calls as a marker: if the second Shutdown saved again,
    // it would be back. That call must still return true.
    QFile::remove(FilePath(QStringLiteral("questions.qls")));
    EXPECT_TRUE(program->Shutdown());
    EXPECT_FALSE(FileExists(QStringLiteral("questions.qls")));
}

// Once the end's saves went through, the catalogue is left for the process to take back
// rather than freed text by text; everything else of the program goes as ever. (Under
// AddressSanitizer a freed text read here fails the test.)
TEST_F(CatalogueWindow, AnEndedRunLeavesItsSavedCatalogueInPlace)
{
    // 300 characters are far more than a std::string keeps inside itself, so the text lives in
    // storage of its own, which an ordinary destructor would free.
    const std::string text(300, 'q');
    StartOn({ Section("Все", 0, { Question(text.c_str(), text.c_str()) }) });
    // Points into the window's own catalogue, not into a copy. Reading through it after
    // program.reset() is valid only because the ended run leaves that storage in place.
    const std::string* question = &program->Form1->Catalogue().Themes().at(0).Tests.at(0).Que;
    ASSERT_TRUE(program->Shutdown());
    program.reset();
    EXPECT_EQ(*question, text);
    // Two matches, the question and its answer. QByteArray::count also counts overlapping matches,
    // so the texts must be exactly as long as the pattern to count once each; texts of 301
    // characters would give 4.
    EXPECT_EQ(ReadFile(QStringLiteral("questions.qls")).count(QByteArray(300, 'q')), 2);
}

TEST_F(CatalogueWindow, HelpAndNewsShowTheirMessages)
{
    Start();
    TForm1Parts& form = Inside(*program->Form1);
    // One answer for each box, in the order in which the two items are triggered.
    dialogs.answers = { QMessageBox::Ok, QMessageBox::Ok };
    form.N25->trigger();
    form.N48->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Раздел в разрботке.."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Справка"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, QMessageBox::Ok);
    // Compared character by character, including the carriage returns between the two points.
    EXPECT_EQ(dialogs.messages[1].text,
        QStringLiteral(
            "1) Исправленна ошибка шифрования;\r\r2) Исправлены незначительные ошибки."));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Что нового"));
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::NoIcon);
}

TEST_F(CatalogueWindow, AboutBoxCentresOnTheCatalogueWindow)
{
    Start();
    TForm1& window = *program->Form1;
    // Placed explicitly so that the expected centre follows from the catalogue window and not from
    // where the start put it.
    window.move(100, 100);
    window.resize(761, 497);
    program->Form7->Show();
    const QWidget& about = *program->Form7;
    // Integer halves lose half a pixel for odd sizes (761 / 2 is 380), so the centres may differ
    // by one.
    EXPECT_LE(std::abs(about.x() + about.width() / 2 - (window.x() + window.width() / 2)), 1);
    EXPECT_LE(std::abs(about.y() + about.height() / 2 - (window.y() + window.height() / 2)), 1);
    program->Form7->hide();
}

TEST_F(CatalogueWindow, DeveloperLogSkipsBlankTexts)
{
    Start();
    TF5& dev = *program->F5;
    dev.DevLog(QStringLiteral("   \t"));
    dev.DevLog(QStringLiteral("  x"));
    dev.Btn2->click(); // "Edt1": the code of "E"
    dev.Edt1->clear();
    dev.Btn2->click();
    dev.Btn1->click();
    // Reads in order of the calls: the field's own "M1", then "  x" with its leading spaces kept,
    // then 69 for the "E" of "Edt1", then "hello" from Btn1. The blank text and the click with
    // Edt1 empty add no line.
    EXPECT_EQ(dev.M1->toPlainText(), QStringLiteral("M1\n  x\n69\nhello"));
}

// The keyboard reaches the menus from wherever the focus is.
class KeyboardMenus : public CatalogueWindow
{
protected:
    // Makes the second section current, so that the list has two rows to work on. Tests call it
    // first, as it also starts the program.
    TForm1Parts& Show()
    {
        StartOn({ Section("Все", 0),
            Section("Раздел", 0, { Question("один", "1"), Question("два", "2") }) });
        QApplication::setActiveWindow(program->Form1);
        TForm1Parts& form = Inside(*program->Form1);
        form.TreeView1->setCurrentItem(form.TreeView1->Node(1));
        return form;
    }
    // A widget gets the keyboard focus only in the active window, hence the activation first. The
    // ASSERT needs a void function and leaves just this helper: the calling test goes on, with the
    // failure recorded.
    static void Focus(QWidget* widget)
    {
        QApplication::setActiveWindow(widget->window());
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    // Does nothing when no pop-up is open, so it can follow a failed check.
    static void ClosePopup()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

// Every item of every menu has a letter of its own, and the captions keep their text.
TEST_F(KeyboardMenus, EveryMenuItemHasALetterOfItsOwn)
{
    TForm1Parts& form = Show();
    // The menu bar is checked like a menu: its actions are the main menus, whose letters must
    // differ from one another too.
    QList<QWidget*> menus { program->Form1->menuBar() };
    for (QMenu* menu : { form.N1, form.N4, form.N13, form.N43, form.N46, form.PopupMenu1,
             form.PopupMenu2, form.PopupMenu3, form.snoozeMenu })
        menus.push_back(menu);
    for (QWidget* menu : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        // Starts empty for each menu, because a letter has to be unique within its own menu and
        // may return in another.
        QString letters;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QString caption = item->text();
            // The item's own text must hold no mark: other tests and the window compare it as
            // plain text, and the letter is added just for showing.
            EXPECT_FALSE(caption.contains(QLatin1Char('&'))) << caption.toStdString();
            const QString shown = CaptionWithMnemonic(*menu, caption);
            const qsizetype mark = shown.indexOf(QLatin1Char('&'));
            // An ASSERT, as the letter is read from the place after the mark; without a mark,
            // indexOf gives -1 and the first character would pass for the letter.
            ASSERT_GE(mark, 0) << caption.toStdString() << " has no letter";
            // Upper case on both sides, so that the same letter in two cases counts as a clash.
            const QChar letter = shown[mark + 1].toUpper();
            EXPECT_FALSE(letters.contains(letter)) << caption.toStdString();
            letters.push_back(letter);
        }
    }
    // The letter need not be the first one: here the mark falls before the third.
    EXPECT_EQ(CaptionWithMnemonic(*program->Form1->menuBar(), QStringLiteral("Помощь")),
        QStringLiteral("По&мощь"));
}

TEST_F(KeyboardMenus, F10OpensTheFirstMainMenuFromEveryControl)
{
    TForm1Parts& form = Show();
    form.N42->trigger(); // the search bar, so its field can hold the focus
    for (QWidget* control :
        std::initializer_list<QWidget*> { form.TreeView1, form.ListView1, form.SearchEd }) {
        SCOPED_TRACE(control->objectName().toStdString());
        Focus(control);
        // Sent to whatever holds the focus, as a real key press would be, so the key has to find
        // its way to the menu bar from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        EXPECT_EQ(QApplication::activePopupWidget(), form.N1);
        // Along the bar to the next menu, as the arrows go.
        QTest::keyClick(form.N1, Qt::Key_Right);
        EXPECT_EQ(QApplication::activePopupWidget(), form.N4);
        ClosePopup();
    }
    // The captions stay without mnemonics.
    EXPECT_EQ(form.N1->title(), QStringLiteral("Файл"));
}

TEST_F(KeyboardMenus, AltAloneOpensTheFirstMainMenu)
{
    TForm1Parts& form = Show();
    Focus(form.ListView1);
    // keyClick sends the press and the release of Alt with no other key between them, which is
    // what sets it apart from a shortcut with Alt.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), form.N1);
    // Escape closes it, and the keys go back to the list.
    QTest::keyClick(form.N1, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form.ListView1);
}

// One Escape closes a menu opened from the keyboard; the bar keeps the keys until a second
// one gives them back.
TEST_F(KeyboardMenus, OneEscapeClosesTheMenuThatF10OrAltOpened)
{
    TForm1Parts& form = Show();
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Both keys go through the same steps in one window, so a bar still holding the keys after the
    // first round would spoil the second.
    for (const Key& key : { Key { Qt::Key_F10, {} }, Key { Qt::Key_Alt, Qt::AltModifier } }) {
        SCOPED_TRACE(key.key);
        Focus(form.TreeView1);
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        QCoreApplication::processEvents();
        // Must hold before going on, since the next key is sent straight to this menu.
        ASSERT_EQ(QApplication::activePopupWidget(), form.N1);
        QTest::keyClick(form.N1, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // The second Escape must just return the focus, not open a menu again.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), form.TreeView1);
    }
}

TEST_F(KeyboardMenus, ShiftF10AndTheMenuKeyOpenTheListsMenuAtTheSelectedRow)
{
    TForm1Parts& form = Show();
    // visualRect answers in the viewport's coordinates, so the expected positions are mapped from
    // the viewport and not from the list around it.
    QWidget* rows = form.ListView1->viewport();
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The first round ends with the second row selected, so each round has to clear the selection
    // before its check without a row.
    for (const Key& key : { Key { Qt::Key_F10, Qt::ShiftModifier }, Key { Qt::Key_Menu, {} } }) {
        SCOPED_TRACE(key.key);
        // No row selected: at the list's top left corner.
        form.ListView1->clearSelection();
        Focus(form.ListView1);
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        ASSERT_EQ(QApplication::activePopupWidget(), form.PopupMenu1);
        EXPECT_EQ(form.PopupMenu1->pos(), rows->mapToGlobal(QPoint(0, 0)));
        EXPECT_FALSE(form.N9->isEnabled());
        ClosePopup();
        // A row chosen: below it, with the row's commands on.
        const QRect second = form.ListView1->visualRect(form.ListModel->index(1, 0));
        // A real click selects the row, and with it turns on the row commands that are checked
        // through N9.
        PointerClick(rows, second.center());
        Focus(form.ListView1);
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        ASSERT_EQ(QApplication::activePopupWidget(), form.PopupMenu1);
        // The menu opens at the row's bottom left corner, which leaves the row itself in view.
        EXPECT_EQ(form.PopupMenu1->pos(), rows->mapToGlobal(second.bottomLeft()));
        EXPECT_TRUE(form.N9->isEnabled());
        ClosePopup();
    }
    // The window system's own keyboard menu event, as the Menu key gives it.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    // sendEvent delivers at once, so the pop-up can be checked without running the event loop.
    QApplication::sendEvent(form.ListView1, &menuKey);
    EXPECT_EQ(QApplication::activePopupWidget(), form.PopupMenu1);
    ClosePopup();
    // The tree's menu takes the Menu key as a key too.
    Focus(form.TreeView1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), form.PopupMenu2);
    ClosePopup();
}

TEST_F(KeyboardMenus, TheSearchFieldAndItsButtonHaveNames)
{
    TForm1Parts& form = Show();
    // Asks for the name that a screen reader would announce. The search bar has not been opened in
    // this test, so the names must be set before it is first shown.
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(form.SearchEd), QStringLiteral("Текст для поиска"));
    EXPECT_EQ(name(form.BitBtn1), QStringLiteral("Найти"));
}

} // namespace
} // namespace memoral::test
