// The Qt tests' entry: one application object for every case, on the offscreen platform unless
// the environment names another, with dialogs that never block.
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Settings (recent files, folders, window places) go to a configuration of the tests' own,
    // never into the user's.
    char config[] = "/tmp/velmora-qt-config-XXXXXX";
    if (mkdtemp(config))
        setenv("XDG_CONFIG_HOME", config, 1);
    if (!qt_backend_install(argc, argv))
        return 1;
    qt_test_never_block(true);
    return RUN_ALL_TESTS();
}
