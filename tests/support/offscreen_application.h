// The one offscreen Qt application of the test process, made by the first
// window test that needs it. Only in this header: the test support library
// is also linked without Qt.
#pragma once
#include <QApplication>
#include <cstdlib>

inline QApplication& OffscreenApplication() {
    static QApplication* application = [] {
        // Another window test of the process may have made it already.
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "brenvolt_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *application;
}
