// Speed of the question editor on long texts: opening it on a question whose texts are
// 100 000 characters long, and deciphering such a text, in the cipher alone and through the
// password dialog into the editor's box.
#include "bench/benchprogram.h"
#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/catalogue/catalogueview.h"
#include "gui/catalogue/tform1.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform8.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/menuitem.h"
#include "tests/support/form1inside.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>

namespace memoral {
namespace {

constexpr std::size_t LongText = 100000;

// Cyrillic words of a typed text, lines of about 60 characters ending in CR LF.
std::string TypedText(std::size_t length, unsigned seed)
{
    static const std::string words[] = { Utf8ToCp1251("вопрос"), Utf8ToCp1251("ответ"),
        Utf8ToCp1251("столица"), Utf8ToCp1251("река"), Utf8ToCp1251("и"), Utf8ToCp1251("на") };
    std::mt19937 rng(seed);
    std::string text;
    std::size_t line = 0;
    while (text.size() < length) {
        const std::string& word = words[rng() % std::size(words)];
        text += word;
        line += word.size();
        if (line > 60) {
            text += "\r\n";
            line = 0;
        } else {
            text += ' ';
        }
    }
    text.resize(length);
    return text;
}

// Shows a modal window as its loop would, lets it lay out and draw, and runs `inside`; only
// the opening is timed, not the close.
class ShowAndClose final : public DialogSeam
{
public:
    explicit ShowAndClose(benchmark::State& state)
        : state_(state)
    {
    }

    QMessageBox::StandardButton MessageBox(const QString&, const QString&, QMessageBox::Icon,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        failed = true;
        return QMessageBox::Ok;
    }
    int ShowModal(QWidget& window) override
    {
        window.show();
        QCoreApplication::processEvents();
        if (inside)
            inside(window);
        state_.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state_.ResumeTiming();
        return 0;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

    std::function<void(QWidget&)> inside;
    bool failed = false;

private:
    benchmark::State& state_;
};

// "Изменить" on a question whose question and answer are 100 000 characters long: the
// texts go into the boxes and the editor is shown, laid out and drawn.
void BM_OpenEditorOnLongTexts(benchmark::State& state)
{
    bench::EmptyProgram run;
    ShowAndClose seam(state);
    SetDialogs(&seam);
    TForm1Parts& form = test::Inside(*run.program->Form1);
    TTheme section;
    section.Name = Utf8ToCp1251("Длинные");
    section.Tests.push_back(TTest { TypedText(LongText, 1), TypedText(LongText, 2), 0, true });
    section.EnabledCount = 1;
    form.Bank.AdoptLoadBuffer({ section });
    form.catalogueView->RebuildSectionTree();
    form.catalogueView->RefreshQuestionList(0);
    TForm2& editor = *run.program->Form2;
    std::size_t shown = 0;
    seam.inside = [&editor, &shown](QWidget&) { shown = editor.AnsEd->Text().size(); };
    for (auto _ : state) {
        form.catalogueView->SelectRow(0);
        form.N8->trigger();
    }
    SetDialogs(nullptr);
    if (seam.failed || shown != LongText)
        state.SkipWithError("the editor should have shown the whole answer");
}
BENCHMARK(BM_OpenEditorOnLongTexts)->Unit(benchmark::kMillisecond);

// The cipher alone: the enciphered form of a 100 000-character text deciphered.
void BM_DecipherLongText(benchmark::State& state)
{
    const std::string plain = TypedText(LongText, 3);
    const std::string enciphered = EncipherText(plain, "secret1");
    std::string deciphered;
    for (auto _ : state) {
        deciphered = DecipherText(enciphered, "secret1");
        benchmark::DoNotOptimize(deciphered.data());
    }
    if (deciphered != plain)
        state.SkipWithError("the text should have come back");
    state.counters["enciphered"] = static_cast<double>(enciphered.size());
}
BENCHMARK(BM_DecipherLongText)->Unit(benchmark::kMillisecond);

// "Расшифровать" of the editor's answer box holding such a text: the password dialog's
// "Принять" reads the box, deciphers it and puts the text back.
void BM_DecipherLongTextInTheEditor(benchmark::State& state)
{
    bench::EmptyProgram run;
    ShowAndClose seam(state);
    SetDialogs(&seam);
    const std::string plain = TypedText(LongText, 4);
    const std::string enciphered = EncipherText(plain, "secret1");
    TForm2& editor = *run.program->Form2;
    TForm8& dialog = *run.program->Form8;
    seam.inside = [&dialog](QWidget&) {
        dialog.Edit1->setText(QStringLiteral("secret1"));
        dialog.BitBtn2Click();
    };
    editor.show();
    std::string back;
    for (auto _ : state) {
        state.PauseTiming();
        editor.AnsEd->SetText(enciphered);
        state.ResumeTiming();
        dialog.OpenToEnter(TForm8::DecipherAnswer);
        state.PauseTiming();
        back = editor.AnsEd->Text();
        state.ResumeTiming();
    }
    editor.hide();
    SetDialogs(nullptr);
    if (seam.failed || back != plain)
        state.SkipWithError("the box should hold the deciphered text");
}
BENCHMARK(BM_DecipherLongTextInTheEditor)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace memoral
