#include "gui/widgets/mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace memoral {

namespace {

QChar Folded(QChar letter)
{
    return letter.toUpper();
}

QStringList CaptionsOf(const QWidget& widget)
{
    QStringList captions;
    for (const QAction* item : widget.actions())
        captions.push_back(item->isSeparator() ? QString() : item->text());
    return captions;
}

// The letter a key stands for: its text, or for a key without one (a test's, some layouts
// with Alt) the letter of its code.
QChar LetterOf(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.size() == 1 && text[0].isLetter())
        return Folded(text[0]);
    const int code = key.key();
    if (code > 0 && code < 0x10000 && QChar(code).isLetter())
        return Folded(QChar(code));
    return {};
}

// The items of a menu or bar whose letter is the one pressed, in their order.
QList<QAction*> ItemsWithLetter(const QWidget& widget, QChar letter)
{
    const QList<QAction*> items = widget.actions();
    const std::vector<int> places = MnemonicPositions(CaptionsOf(widget));
    QList<QAction*> found;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items[i];
        const int place = places[static_cast<size_t>(i)];
        if (place < 0 || !item->isVisible() || !item->isEnabled())
            continue;
        const QString text = item->text();
        const QChar own = text[place] == QLatin1Char('&') ? text[place + 1] : text[place];
        if (Folded(own) == letter)
            found.push_back(item);
    }
    return found;
}

// Draws each caption with its letter underlined.
class MnemonicStyle final : public QProxyStyle
{
public:
    MnemonicStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item || !widget || item->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // A menu item's text is its caption and, after a tab, its keys.
        QStyleOptionMenuItem shown = *item;
        const qsizetype tab = shown.text.indexOf(QLatin1Char('\t'));
        const QString caption = tab < 0 ? shown.text : shown.text.left(tab);
        shown.text
            = CaptionWithMnemonic(*widget, caption) + (tab < 0 ? QString() : shown.text.mid(tab));
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }
};

// The keys: Alt and a letter in the bar's window, a letter in the bar's keyboard mode or in
// an open menu.
class MnemonicKeys final : public QObject
{
public:
    MnemonicKeys(QMenuBar& bar, const QList<QMenu*>& menus)
        : QObject(&bar)
        , bar_(bar)
    {
        for (QMenu* menu : menus)
            menus_.push_back(menu);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const QChar letter = LetterOf(key);
        if (letter.isNull())
            return QObject::eventFilter(watched, event);
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && Ours(menu)) {
            if ((modifiers & ~(Qt::AltModifier | Qt::ShiftModifier)) != Qt::NoModifier)
                return false;
            return ChooseInMenu(*menu, letter);
        }
        if (QApplication::activePopupWidget() || widget->window() != bar_.window())
            return QObject::eventFilter(watched, event);
        const bool altLetter = (modifiers & ~Qt::ShiftModifier) == Qt::AltModifier;
        const bool barLetter = widget == &bar_ && modifiers == Qt::NoModifier;
        if (!altLetter && !barLetter)
            return QObject::eventFilter(watched, event);
        return ChooseInBar(letter);
    }

private:
    bool Ours(QMenu* menu) const
    {
        return std::any_of(menus_.begin(), menus_.end(),
            [menu](const QPointer<QMenu>& ours) { return ours == menu; });
    }

    bool ChooseInBar(QChar letter)
    {
        const QList<QAction*> found = ItemsWithLetter(bar_, letter);
        if (found.isEmpty())
            return false;
        QAction* item = found.constFirst();
        if (item->menu())
            bar_.setActiveAction(item);
        else
            item->trigger();
        return true;
    }

    static bool ChooseInMenu(QMenu& menu, QChar letter)
    {
        const QList<QAction*> found = ItemsWithLetter(menu, letter);
        if (found.isEmpty())
            return false;
        if (found.size() > 1) {
            // Several items share the letter: each press takes the next.
            const qsizetype at = found.indexOf(menu.activeAction());
            menu.setActiveAction(found[(at + 1) % found.size()]);
            return true;
        }
        // The one item, carried out as Enter on it does (a sub-menu opens).
        menu.setActiveAction(found.constFirst());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &enter);
        return true;
    }

    QMenuBar& bar_;
    std::vector<QPointer<QMenu>> menus_;
};

} // namespace

std::vector<int> MnemonicPositions(const QStringList& captions)
{
    std::vector<int> places(static_cast<size_t>(captions.size()), -1);
    QString taken;
    const auto free = [&taken](QChar c) { return c.isLetter() && !taken.contains(Folded(c)); };
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QString& caption = captions[i];
        const qsizetype own = caption.indexOf(QLatin1Char('&'));
        if (own >= 0 && own + 1 < caption.size() && caption[own + 1] != QLatin1Char('&')) {
            places[static_cast<size_t>(i)] = static_cast<int>(own);
            taken.push_back(Folded(caption[own + 1]));
            continue;
        }
        int place = -1;
        // The first letter, else the first letter of a later word, else any later letter.
        qsizetype first = 0;
        while (first < caption.size() && !caption[first].isLetter())
            ++first;
        if (first < caption.size() && free(caption[first]))
            place = static_cast<int>(first);
        for (qsizetype c = first + 1; place < 0 && c < caption.size(); ++c) {
            if (caption[c - 1].isSpace() && free(caption[c]))
                place = static_cast<int>(c);
        }
        for (qsizetype c = first + 1; place < 0 && c < caption.size(); ++c) {
            if (free(caption[c]))
                place = static_cast<int>(c);
        }
        if (place >= 0)
            taken.push_back(Folded(caption[place]));
        places[static_cast<size_t>(i)] = place;
    }
    return places;
}

QString CaptionWithMnemonic(const QWidget& menuOrBar, const QString& caption)
{
    if (caption.contains(QLatin1Char('&')))
        return caption;
    const QList<QAction*> items = menuOrBar.actions();
    const std::vector<int> places = MnemonicPositions(CaptionsOf(menuOrBar));
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->isSeparator() || items[i]->text() != caption)
            continue;
        const int place = places[static_cast<size_t>(i)];
        if (place < 0)
            return caption;
        return caption.left(place) + QLatin1Char('&') + caption.mid(place);
    }
    return caption;
}

void GiveMnemonics(QMenuBar& bar, const QList<QMenu*>& menus)
{
    // The window's own, so it outlasts every menu of the window.
    auto* style = new MnemonicStyle;
    style->setParent(bar.window());
    for (QMenu* menu : menus)
        menu->setStyle(style);
    new MnemonicKeys(bar, menus);
}

} // namespace memoral
