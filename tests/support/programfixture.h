#pragma once

#include "app/program.h"
#include "core/bank/questionbank.h"
#include "tests/support/printers.h"
#include "tests/support/scripteddialogs.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace memoral::test {

// Builds the whole program in a temporary folder of its own, with every modal question
// answered by a script.
class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the program as the process start does (the files prepared so far are read).
    void Start(const QStringList& arguments = {});
    // The same, with the catalogue written as "questions.qls" by the program's own writer
    // first, so the start reads it.
    void StartOn(const Sections& sections, const QStringList& arguments = {});

    QString FilePath(const QString& name) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& name) const;
    bool FileExists(const QString& name) const;

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // No printer is installed unless a test says so.
    ScriptedPrinters printers;
    std::unique_ptr<Program> program;

private:
    QByteArray savedConfigHome;
    bool hadConfigHome = false;
};

} // namespace memoral::test
