// The colours that carry meaning stay readable under a dark palette: text and ground are
// measured on the screen's pixels and held to WCAG's contrast ratio for normal text.
#include "core/system/cp1251.h"
#include "gui/catalogue/quizcontrol.h"
#include "gui/catalogue/search.h"
#include "gui/catalogue/tform1.h"
#include "gui/minor/tform7.h"
#include "gui/quiz/tform3.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/catalogues.h"
#include "tests/support/form1inside.h"
#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace memoral::test {
namespace {

// A dark palette, as a desktop's dark theme gives one.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(45, 45, 45));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

double Luminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel))
        + 0.0722 * linear(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground is the commonest colour of the area; the text, the pixel that stands out most
// from it (the glyphs' full strokes, where antialiasing leaves the text's own colour).
double TextContrast(const QImage& area)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y) | 0xff000000];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(ground, it.key()));
    return best;
}

// The inside of a text field, where its text stands (the frame left out).
QImage Inside(QWidget& field)
{
    const QImage shot = field.grab().toImage();
    return shot.copy(shot.rect().adjusted(4, 4, -4, -4));
}

constexpr double ReadableContrast = 4.5; // WCAG 2, normal text

class DarkPalette_ : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        saved_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override
    {
        QApplication::setPalette(saved_);
        ProgramFixture::TearDown();
    }
    // Where the screenshots go when MEMORAL_SCREENSHOTS names a folder.
    static void Keep(QWidget& window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("MEMORAL_SCREENSHOTS");
        if (!folder.isEmpty())
            window.grab().save(QDir(folder).filePath(name));
    }

private:
    QPalette saved_;
};

Sections Capitals()
{
    return { Section("Все", 0),
        Section("Столицы", 0, { Question("Франция", "Париж"), Question("Италия", "Рим") }) };
}

TEST_F(DarkPalette_, TheSearchFieldsColoursKeepTheirTextReadable)
{
    StartOn(Capitals());
    TForm1& window = *program->Form1;
    TForm1Parts& form = test::Inside(window);
    window.resize(761, 497);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    form.N42->trigger();
    TypeText(form.SearchEd, QStringLiteral("рим\n"));
    ASSERT_EQ(form.SearchEd->palette().color(QPalette::Base), Search::HitsColour());
    EXPECT_GE(TextContrast(Inside(*form.SearchEd)), ReadableContrast) << "with hits";
    Keep(window, QStringLiteral("catalogue-dark.png"));

    form.SearchEd->setFocus();
    form.SearchEd->selectAll();
    TypeText(form.SearchEd, QStringLiteral("нет такого\n"));
    ASSERT_EQ(form.SearchEd->palette().color(QPalette::Base), Search::NoHitsColour());
    EXPECT_GE(TextContrast(Inside(*form.SearchEd)), ReadableContrast) << "without hits";
}

TEST_F(DarkPalette_, TheQuizWindowsGreenAnswerStaysReadable)
{
    StartOn(Capitals());
    TForm1Parts& form = test::Inside(*program->Form1);
    double contrast = 0;
    dialogs.onModal = [&](QWidget& shown) {
        auto& quiz = static_cast<TForm3&>(shown);
        shown.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        TypeText(quiz.Memo1,
            FromCp1251(quiz.showing.ShownQuestion) == QStringLiteral("Франция")
                ? QStringLiteral("Париж")
                : QStringLiteral("Рим"));
        EXPECT_TRUE(quiz.Timer1->isActive()) << "the answer was not taken";
        contrast = TextContrast(Inside(*quiz.Memo1->viewport()));
        Keep(shown, QStringLiteral("quiz-dark.png"));
        quiz.Timer1Timer();
        shown.hide();
        return 0;
    };
    ASSERT_TRUE(program->Form1->StartQuiz());
    form.Timer1->stop();
    form.quizControl->Timer1Timer();
    EXPECT_GE(contrast, ReadableContrast);
}

// The about box keeps its white ground: its name stays dark on it.
TEST_F(DarkPalette_, TheAboutBoxsNameStaysReadableOnItsWhiteGround)
{
    StartOn(Capitals());
    QWidget& box = *program->Form7;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage shot = box.grab().toImage();
    // The name stands at the top, above the separator line.
    EXPECT_GE(TextContrast(shot.copy(0, 0, shot.width(), shot.height() / 3)), ReadableContrast);
    Keep(box, QStringLiteral("about-dark.png"));
    box.hide();
}

} // namespace
} // namespace memoral::test
