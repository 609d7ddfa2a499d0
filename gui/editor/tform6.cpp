/*
 * Builds a window of two halves, loads a copy of one question into it and hands decipher requests
 * on to the password dialog. Fill sets both texts and decides which decipher buttons show, but
 * leaves the window hidden or visible as it was. A button click first notes its half in Tag and
 * then opens the dialog, which AttachPasswordDialog has to have supplied. Centring waits for the
 * first show event, whichever call causes it.
 */
#include "gui/editor/tform6.h"

#include "core/editing/memotext.h"
#include "core/protect/cipher.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform8.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace memoral {

namespace {

// An outer size of 366 x 286, less the frame of a resizable window (4 pixels each side, a
// title bar of 22).
constexpr QSize ClientSize(358, 256);
constexpr int QuestionHeight = 124;

// A white panel holding a button panel on its left and a text box.
QWidget* HalfPanel(QWidget* parent, const char* name, QWidget*& buttonPanel,
    const char* buttonPanelName, QToolButton*& button, const char* buttonName, TMemo*& box,
    const char* boxName)
{
    // Qt's parents own the widgets made here; the pointers handed back through the reference
    // parameters are for access only and must not be deleted.
    auto* panel = Named(new QWidget(parent), name);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    // A plain child widget paints no background of its own, so without this the white palette
    // would not show.
    panel->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buttonPanel = Named(new QWidget(panel), buttonPanelName);
    buttonPanel->setFixedWidth(27);
    button = Named(new QToolButton(buttonPanel), buttonName);
    button->setAutoRaise(true);
    button->setIcon(ButtonGlyph(Glyph::Decipher));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Расшифровать"));
    button->setAccessibleName(button->toolTip()); // a picture button has no text
    button->setFocusPolicy(Qt::TabFocus); // Tab reaches it, Space presses it
    // Placed by hand, not by a layout: 2 + 23 leaves 2 pixels on the right of the panel's fixed
    // 27.
    button->setGeometry(2, 3, 23, 22);
    layout->addWidget(buttonPanel);

    box = Named(new TMemo(panel), boxName);
    box->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box takes all the width left over, and the button panel's 27 pixels too once that panel
    // is hidden.
    layout->addWidget(box, 1);
    return panel;
}

} // namespace

TForm6::TForm6(QWidget& catalogueWindow)
    : QWidget(nullptr)
    , catalogueWindow_(catalogueWindow)
{
    SetUpWindow(*this, "TForm6", QStringLiteral("Просмотр вопроса"), ClientSize, false);
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = Named(new QSplitter(Qt::Vertical, this), "Splitter1");
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Panel1 = HalfPanel(
        Splitter1, "Panel1", Panel2, "Panel2", SpeedButton1, "SpeedButton1", Memo1, "Memo1");
    Panel3 = HalfPanel(
        Splitter1, "Panel3", Panel4, "Panel4", SpeedButton2, "SpeedButton2", Memo2, "Memo2");
    Memo1->setAccessibleName(QStringLiteral("Вопрос"));
    Memo2->setAccessibleName(QStringLiteral("Ответ"));
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel3);
    // When the window is resized the question keeps its height and the answer takes up the
    // difference.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // The handle's 3 pixels are taken off too, so the answer starts with 256 - 124 - 3 = 129.
    Splitter1->setSizes({ QuestionHeight, ClientSize.height() - QuestionHeight - 3 });
    layout->addWidget(Splitter1);
    // Only the question's button starts hidden; until the first Fill the answer's button stays in
    // sight.
    Panel2->hide();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TForm6::Fill(const TTest& question)
{
    Memo1->SetText(ExpandLineBreaks(question.Que));
    Memo2->SetText(ExpandLineBreaks(question.Ans));
    // The copy keeps the line breaks as stored, while the boxes hold the expanded ones.
    ViewedQuestion = question;
    // Both tests on the texts as stored.
    Panel2->setVisible(IsEnciphered(question.Que));
    Panel4->setVisible(IsEnciphered(question.Ans));
}

void TForm6::ShowViewer()
{
    // show() alone would leave a minimized window minimized. Only that bit is cleared, so a
    // maximized window stays maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm6::SpeedButton1Click()
{
    Tag = 1;
    if (passwordDialog_)
        passwordDialog_->OpenToEnter(TForm8::DecipherQuestion);
}

void TForm6::SpeedButton2Click()
{
    // Both buttons open the dialog in the same mode, so Tag is all that tells the answer from the
    // question and has to be set before the call.
    Tag = 2;
    if (passwordDialog_)
        passwordDialog_->OpenToEnter(TForm8::DecipherQuestion);
}

void TForm6::keyPressEvent(QKeyEvent* event)
{
    if (!CloseOnEscape(*this, *event))
        QWidget::keyPressEvent(event);
}

void TForm6::showEvent(QShowEvent* event)
{
    // Show events also come after a hide or when a minimized window is restored; the flag keeps
    // those from centring the window again.
    if (!placed_) {
        placed_ = true;
        CentreOnScreen(*this, catalogueWindow_);
    }
    QWidget::showEvent(event);
}

} // namespace memoral
