// Printing on a real CUPS server of the test process's own, made before the application
// starts, so that Qt's print support and libcups see only its queues. Listing the tests
// needs no server.
#include "gui/widgets/look.h"
#include "tests/cups/privatecups.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    using namespace memoral::test::cups;
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    PrivateCups server;
    SetServer(&server);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        memoral::InstallFontSubstitutes();
        memoral::InstallRussianTranslation(application);
        result = RUN_ALL_TESTS();
    }
    SetServer(nullptr);
    return result;
}
